#!/usr/bin/env bash
# Every program and library of the build tree, and of an install of it, looks for libraries only
# in absolute folders or folders named from its own ($ORIGIN): an empty entry or a relative one
# is read from the current folder, where anyone may have put a library.
#   checkRunPaths.sh BUILD_DIR
set -euo pipefail
build=$1
scratch=$(mktemp -d "${TMPDIR:-/tmp}/coursework-runpaths.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
DESTDIR="$scratch/root" cmake --install "$build" --prefix /opt/coursework > "$scratch/install.log"

checked=0 failures=0
while IFS= read -r -d '' file; do
  [ "$(head -c 4 "$file" | tail -c 3)" = ELF ] || continue
  checked=$((checked + 1))
  paths=$(readelf -d "$file" | sed -n 's/.*(R\(UN\)\{0,1\}PATH).*\[\(.*\)\]$/\2/p')
  while IFS= read -r path; do
    [ -n "$path" ] || continue
    IFS=: read -r -a entries <<< "$path:"
    # The trailing colon above keeps an empty last entry as an entry.
    for entry in "${entries[@]}"; do
      case $entry in
        /*|'$ORIGIN'|'$ORIGIN'/*) ;;
        *) echo "FAILED: ${file#"$scratch"/} looks for libraries in '$entry' (run path $path)"
           failures=$((failures + 1))
           break ;;
      esac
    done
  done <<< "$paths"
done < <(find "$build" "$scratch/root" -path '*/CMakeFiles' -prune -o -type f \( -perm -u+x -o -name '*.so*' -o -name '*.ocx' \) -print0)
[ $checked -gt 0 ] || { echo "FAILED: no program found in $build"; exit 1; }
echo "$checked files checked"
exit $((failures > 0))
