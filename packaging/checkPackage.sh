#!/usr/bin/env bash
# Builds the Debian package (cpack -G DEB) from the build folder and checks it as Debian's tools
# and a desktop do: its files, its dependencies, each binary's run path, lintian (no errors, and
# none of the hardening, stripping and path tags; what it reports is printed), the AppStream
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
recommends=$(dpkg-deb -f "$package" Recommends)
echo "Depends: $depends"
echo "Recommends: $recommends"
# What the programs load by name is a dependency too: the platform plugins, and the toolkit's
# Chinese texts, without which the save dialog's columns and sidebar are English.
for library in libqt6widgets6 libsodium23 libc6 qt6-qpa-plugins qt6-translations-l10n; do
  grep -qw -- "$library" <<< "$depends" || fail "the package does not depend on $library (Depends: $depends)"
done
# Nothing of the suite loads a driver of the toolkit's SQL module: the providers speak to their
# servers themselves.
if grep -q 'libqt6sql6' <<< "$depends, $recommends"; then
  fail "the package asks for a toolkit SQL driver it never loads"
fi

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

# lintian, with its informational and pedantic tags: no errors. What it reports is printed for the
# record.
lintian --display-info --pedantic --tag-display-limit 0 "$package" > "$scratch/lintian" 2>&1 || true
grep -v -e "^N:" -e "root privileges" "$scratch/lintian" | sed 's/^/lintian: /' || true
if grep -q '^E:' "$scratch/lintian"; then
  fail "lintian reports errors"
fi
# Built with Debian's hardening flags, stripped as Debian strips, the samples at a path that names
# the package once: none of these tags. (hardening-no-fortify-functions is left out: lintian also
# gives it to a file built fortified whose calls have no size the compiler can check.) A build
# made without the flags (the sanitizers' build) is held only to the stripping and the path.
tags="binary-has-unneeded-section repeated-path-segment"
if [ "${FORMS_HARDENED:-ON}" = ON ]; then
  tags="hardening-no-relro hardening-no-bindnow hardening-no-stackprotector $tags"
fi
for tag in $tags; do
  if grep -q ": $tag" "$scratch/lintian"; then
    fail "lintian reports $tag: $(grep -m1 ": $tag" "$scratch/lintian")"
  fi
done

appstreamcli validate --no-net "$root/usr/share/metainfo/coursework.metainfo.xml" || fail "the metainfo does not validate"
for entry in "$root"/usr/share/applications/*.desktop; do
  desktop-file-validate "$entry" || fail "invalid desktop entry: ${entry##*/}"
done

# Each binary's run path names only where its libraries are: the library folder from bin/, the
# file's own folder inside it (or nothing, for a file that needs none).
libdir=$(dpkg-deb -c "$package" | awk '{ print $6 }' | sed -n 's|^\./usr/\(lib/[^/]*/coursework\)/$|\1|p')
while read -r file; do
  path=$root$file
  [ -f "$path" ] && [ "$(head -c 4 "$path" | tail -c 3)" = ELF ] || continue
  runpath=$(readelf -d "$path" | sed -n 's/.*(RUNPATH).*\[\(.*\)\]$/\1/p')
  case $file in
    /usr/bin/*) expected="\$ORIGIN/../$libdir" ;;
    *) expected=$([ -z "$runpath" ] && echo "" || echo '$ORIGIN') ;;
  esac
  [ "$runpath" = "$expected" ] || fail "$file has the run path \"$runpath\", not \"$expected\""
done < "$scratch/files"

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
