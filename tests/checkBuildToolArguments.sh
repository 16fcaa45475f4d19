#!/usr/bin/env bash
# The build's generators refuse what they cannot use, with one line on standard error and exit
# code 2, at once and without writing anything: writeSampleDatabase a FIFO (it would wait for a
# writer), a device that never ends, a folder or an empty name; drawPictures an empty folder name
# (the current folder), a folder that is not there or a file.
#   checkBuildToolArguments.sh WRITE_SAMPLE_DATABASE DRAW_PICTURES
set -euo pipefail
writeSampleDatabase=$1 drawPictures=$2
scratch=$(mktemp -d "${TMPDIR:-/tmp}/coursework-buildtools.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
mkfifo "$scratch/fifo"
mkdir "$scratch/folder" "$scratch/here"
: > "$scratch/file"

failures=0
refused() {
  local what=$1
  shift
  local status=0
  (cd "$scratch/here" && timeout 20 "$@" > "$scratch/out" 2> "$scratch/err") || status=$?
  if [ $status -ne 2 ] || [ "$(wc -l < "$scratch/err")" -ne 1 ] || [ -s "$scratch/out" ]; then
    echo "FAILED: $what: exit $status (124: did not end), standard error: $(head -c 300 "$scratch/err")"
    failures=$((failures + 1))
  else
    echo "$what: $(cat "$scratch/err")"
  fi
  if [ -n "$(ls -A "$scratch/here")" ]; then
    echo "FAILED: $what wrote into the folder it ran in: $(ls -A "$scratch/here")"
    failures=$((failures + 1))
    rm -rf "${scratch:?}/here" && mkdir "$scratch/here"
  fi
}
refused "writeSampleDatabase a FIFO" "$writeSampleDatabase" "$scratch/fifo"
refused "writeSampleDatabase /dev/zero" "$writeSampleDatabase" /dev/zero
refused "writeSampleDatabase a folder" "$writeSampleDatabase" "$scratch/folder"
refused "writeSampleDatabase an empty name" "$writeSampleDatabase" ""
refused "drawPictures an empty folder name" "$drawPictures" ""
refused "drawPictures a folder that is not there" "$drawPictures" "$scratch/none"
refused "drawPictures a file" "$drawPictures" "$scratch/file"
[ -z "$(ls -A "$scratch/folder")" ] || { echo "FAILED: written into the folder given"; failures=$((failures + 1)); }
exit $((failures > 0))
