#!/usr/bin/env bash
# Builds the Debian package (cpack -G DEB) from the build folder and checks it as Debian's tools
# and a desktop do: its files, lintian (no errors; the warnings are printed), the AppStream
# metainfo (appstreamcli), the desktop entries (desktop-file-validate), a man page for every
# executable, every executable's --help and --version without a display, and that each entry's
# program shows windows whose class is the entry's name.
#   checkPackage.sh BUILD_DIR ENTRIES SOURCE_DIR PYTHON
# ENTRIES: lines "entry<TAB>program below the prefix<TAB>arguments" (packaging/CMakeLists.txt).
set -euo pipefail
build=$1 entries=$2 source=$3 python=$4
for tool in cpack dpkg-deb lintian appstreamcli desktop-file-validate; do
  command -v "$tool" > /dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
scratch=$(mktemp -d "${TMPDIR:-/tmp}/coursework-package.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
failures=0
fail() { echo "FAILED: $*"; failures=$((failures + 1)); }

(cd "$build" && cpack -G DEB -B "$scratch/out" > "$scratch/cpack.log" 2>&1) \
  || { cat "$scratch/cpack.log"; echo "FAILED: cpack -G DEB"; exit 1; }
package=$(ls "$scratch"/out/*.deb)
echo "package: ${package##*/}"
dpkg-deb -c "$package" | awk '{ print $6 }' | sed 's|^\./|/|' > "$scratch/files"
root=$scratch/root
dpkg-deb -x "$package" "$root"

# Its control data: the version of project(), dependencies computed from the binaries.
version=$(dpkg-deb -f "$package" Version)
expected=$(grep -o 'project(CourseworkForms VERSION [0-9.]*' "$source/CMakeLists.txt" | awk '{ print $3 }')
[ "$version" = "$expected" ] || fail "the package's version $version is not the one of project(), $expected"
depends=$(dpkg-deb -f "$package" Depends)
for library in libqt6widgets6 libsodium23 libc6; do
  grep -q "$library" <<< "$depends" || fail "the package does not depend on $library (Depends: $depends)"
done

# What goes on the path says whose it is; the rest is in the suite's own folders.
while read -r file; do
  case $file in
    /usr/bin/) ;;
    /usr/bin/coursework | /usr/bin/coursework-*) ;;
    /usr/bin/*) fail "$file on the path does not say it is the suite's" ;;
  esac
done < "$scratch/files"
for file in /usr/share/doc/coursework/copyright /usr/share/doc/coursework/changelog.gz \
            /usr/share/metainfo/coursework.metainfo.xml /usr/share/applications/coursework.desktop; do
  grep -qx "$file" "$scratch/files" || fail "the package lacks $file"
done

# lintian: no errors. What it warns of is printed for the record.
lintian --tag-display-limit 0 "$package" > "$scratch/lintian" 2>&1 || true
grep -v -e "^N:" -e "root privileges" "$scratch/lintian" | sed 's/^/lintian: /' || true
if grep -q '^E:' "$scratch/lintian"; then
  fail "lintian reports errors"
fi

appstreamcli validate --no-net "$root/usr/share/metainfo/coursework.metainfo.xml" || fail "the metainfo does not validate"
for entry in "$root"/usr/share/applications/*.desktop; do
  desktop-file-validate "$entry" || fail "invalid desktop entry: ${entry##*/}"
done

# Every executable: a man page, and --help and --version on standard output with exit code 0,
# without a display (none is named, and no toolkit platform); an unknown option is one line on
# standard error and exit code 2.
pages=$(sed -n 's|^/usr/share/man/man1/\(.*\)\.1\.gz$|\1|p' "$scratch/files")
executables=0
while read -r file; do
  path=$root$file
  [ -f "$path" ] && [ -x "$path" ] && [ "$(head -c 4 "$path" | tail -c 3)" = ELF ] || continue
  name=${file##*/}
  executables=$((executables + 1))
  case $file in
    /usr/bin/*) page=$name ;;
    *) page=coursework-$name ;;
  esac
  grep -qx "$page" <<< "$pages" || fail "$file has no man page $page(1)"
  quiet=(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM HOME="$scratch" XDG_CONFIG_HOME="$scratch/config")
  if ! "${quiet[@]}" "$path" --help > "$scratch/help" 2> "$scratch/help.err"; then
    fail "$file --help ended with $?: $(head -c 300 "$scratch/help.err")"
  elif [ ! -s "$scratch/help" ] || [ -s "$scratch/help.err" ] || ! head -1 "$scratch/help" | grep -q '^用法：'; then
    fail "$file --help gives no usage on standard output alone"
  fi
  if ! "${quiet[@]}" "$path" --version > "$scratch/version" 2>&1; then
    fail "$file --version ended with $?"
  else
    grep -q " $version\$" "$scratch/version" || fail "$file --version says \"$(head -1 "$scratch/version")\", not version $version"
  fi
  "${quiet[@]}" "$path" --no-such-option > "$scratch/unknown.out" 2> "$scratch/unknown.err" && status=0 || status=$?
  [ $status -eq 2 ] || fail "$file --no-such-option ended with $status, not 2"
  [ "$(wc -l < "$scratch/unknown.err")" -eq 1 ] && [ ! -s "$scratch/unknown.out" ] || fail "$file --no-such-option: not one line on standard error"
done < "$scratch/files"
[ $executables -ge 14 ] || fail "only $executables executables in the package"

# The windows of each entry's program carry the entry's name as their class.
set +e
"$python" "$source/e2e/session.py" "$python" "$source/packaging/windowClasses.py" "$root/usr" "$entries"
classes=$?
set -e
[ $classes -eq 77 ] && { echo "SKIP: no graphical session for the window classes"; }
[ $classes -eq 0 ] || [ $classes -eq 77 ] || fail "a program's windows are not of its entry's class"

[ $failures -eq 0 ] && echo "package: all checks passed"
exit $((failures > 0))
