#!/bin/sh
# Fuzzes the code that reads outside input, each libFuzzer target for the given number of seconds
# (default 60): tools/dev/fuzz.sh [seconds] [target...]. Builds with clang into build-fuzz/, keeps each
# target's corpus there, and reports executions and findings (inputs that crash, disagree with the
# documented behaviour, or take over a second) under build-fuzz/findings/<target>/.
set -eu
seconds=${1:-60}
[ $# -gt 0 ] && shift
targets=${*:-fuzzConversions fuzzDriveMap fuzzSettings fuzzPicture fuzzElfSections fuzzResources fuzzVersionRecord fuzzTypeLibrary fuzzJetReader}
root=$(cd "$(dirname "$0")/../.." && pwd)
build="$root/build-fuzz"

# The tests' targets give seeds; the check in scripts/test.sh configures this folder without them.
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
      -DFORMS_FUZZ=ON -DFORMS_TESTS=ON >/dev/null
# shellcheck disable=SC2086
# The resource readers' seeds come from a control library and a program of this build.
cmake --build "$build" -j4 --target $targets FlipPicture prjWelcome formsEmptyHandedLibrary writeJetFiles

# The version records (type 16) of a packed resource file, one seed each.
versionRecords() {
    python3 - "$1" "$2" <<'PYTHON'
import struct, sys
data, at = open(sys.argv[1], 'rb').read(), 0
while at + 8 <= len(data):
    size, header = struct.unpack_from('<II', data, at)
    kind = struct.unpack_from('<HH', data, at + 8)
    if kind == (0xFFFF, 16) and size:
        open('%s-%d.version' % (sys.argv[2], at), 'wb').write(data[at + header:at + header + size])
    at += (header + size + 3) & ~3
PYTHON
}

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
status=0
for target in $targets; do
    corpus="$build/corpus/$target"
    findings="$build/findings/$target"
    mkdir -p "$corpus" "$findings"
    case $target in
        fuzzPicture) cp -n "$root"/samples/coursework/*/*/* "$root"/*/res/*.ico "$root"/*/res/*.gif "$corpus"/ 2>/dev/null || true ;;
        fuzzConversions) for seed in "2457" " 2 45 7" "-12.5x" "1.5E2" "1e308" "1D-3" "0.05"; do
                             printf '%s' "$seed" > "$corpus/seed-$(printf '%s' "$seed" | md5sum | cut -c1-8)"; done ;;
        fuzzDriveMap) printf '+/\ne:\\coursework\\flag.gif' > "$corpus/seed-root"
                      printf '/\ne:\\tmp' > "$corpus/seed-top" ;;
        fuzzJetReader) cp -n "$root"/../shared/fixtures/jet/*.mdb "$root"/samples/coursework/*/*/*.mdb \
                              "$root"/common/tests/data/fixtures/*.mdb "$corpus"/ 2>/dev/null || true
                       # Random files of every column type; the largest would only slow each run.
                       "$build"/tools/writeJetFiles "$corpus" 10
                       find "$corpus" -name 'jet?-seed*.mdb' -size +1M -delete ;;
        fuzzElfSections) cp -n "$build"/common/libformsEmptyHandedLibrary.so "$corpus"/ 2>/dev/null || true ;;
        fuzzResources) for packed in "$build"/*/*_resources/resources.res; do
                           cp -n "$packed" "$corpus/$(basename "$(dirname "$packed")").res"; done ;;
        fuzzVersionRecord) for packed in "$build"/*/*_resources/resources.res; do
                               versionRecords "$packed" "$corpus/$(basename "$(dirname "$packed")")"; done ;;
        fuzzTypeLibrary) cp -n "$build"/FlipPicture/generated/*.ftlb "$corpus"/ 2>/dev/null || true ;;
        fuzzSettings) printf '[General]\nLoginPassword="$argon2id$v=19$m=65536,t=2,p=1$x$y"\n[drives]\nE=/a,b\n' > "$corpus/seed" ;;
    esac
    log="$build/$target.log"
    if ! "$build/tools/fuzz/$target" -max_total_time="$seconds" -timeout=1 -rss_limit_mb=4096 \
           -artifact_prefix="$findings/" -print_final_stats=1 "$corpus" >"$log" 2>&1; then
        status=1
    fi
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
    took=$(sed -n 's/^Done [0-9]* runs in \([0-9]*\) second.*/\1 s/p' "$log" | tail -n 1)
    found=$(find "$findings" -type f | wc -l)
    echo "$target: ${runs:-?} executions in ${took:-less than $seconds s (stopped at a finding)}, $found findings" \
         "(log: build-fuzz/$target.log)"
done
exit $status
