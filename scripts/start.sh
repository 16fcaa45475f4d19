#!/usr/bin/env bash
# Installs what building and running need and is missing, builds the programs and tools (a second
# start builds only what changed), and starts the launcher, which needs a graphical session.
set -euo pipefail
cd "$(dirname "$0")/.."
case "${QT_QPA_PLATFORM:-}" in
  offscreen* | minimal* | vnc* | linuxfb* | eglfs* | vkkhrdisplay*) ;;  # these need no display
  *)
    if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
      echo "scripts/start.sh: 没有图形界面（DISPLAY 未设置），请在桌面会话中运行 / no graphical session (DISPLAY is not set): run it from a desktop session" >&2
      exit 1
    fi
    ;;
esac
bash scripts/install-deps.sh --run
# Only the programs and tools: no tests or benchmarks (a build folder that scripts/test.sh made
# keeps its settings, and builds only these too).
if [ ! -f build/CMakeCache.txt ] || [ ! -f build/build.ninja ]; then
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DFORMS_TESTS=OFF -DFORMS_BENCH=OFF
fi
cmake --build build --target suite
exec build/tools/coursework
