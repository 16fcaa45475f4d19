#!/usr/bin/env bash
# Installs what is missing, builds the suite (a second start builds only what changed), and
# starts its launcher, which needs a graphical session.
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
bash scripts/install-deps.sh
if [ ! -f build/CMakeCache.txt ] || [ ! -f build/build.ninja ]; then
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release
fi
cmake --build build
exec build/tools/coursework
