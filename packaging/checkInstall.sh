#!/usr/bin/env bash
# Installs the suite into a scratch folder (DESTDIR) and checks what an install holds: every file
# of the manifest, valid desktop entries whose programs and icons are there, programs that find
# their libraries in the install and none in the build tree. Then starts installed programs far
# from the source tree: one offscreen, and one under Xvfb that must show a picture from the
# installed samples, and report the picture once it is removed from them.
#   checkInstall.sh BUILD_DIR MANIFEST SOURCE_DIR PYTHON PROGRAMS_DIR (the programs' folder below the prefix)
set -euo pipefail
build=$1 manifest=$2 source=$3 python=$4 programs=$5
scratch=$(mktemp -d "${TMPDIR:-/tmp}/coursework-install.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
prefix=/opt/coursework
root="$scratch/root$prefix"
failures=0
fail() { echo "FAILED: $*"; failures=$((failures + 1)); }

DESTDIR="$scratch/root" cmake --install "$build" --prefix "$prefix" > "$scratch/install.log"

while IFS= read -r file; do
  [ -z "$file" ] || [ -e "$root/$file" ] || fail "not installed: $file"
done < "$manifest"

# Each entry starts an installed program by its full path, shows its own icon at every size, and
# names its windows' class after itself.
for entry in "$root"/share/applications/*.desktop; do
  name=${entry##*/}
  name=${name%.desktop}
  desktop-file-validate "$entry" || fail "invalid desktop entry: $name"
  exec=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$entry")
  icon=$(sed -n 's/^Icon=//p' "$entry")
  case $exec in
    "$prefix"/*) [ -x "$scratch/root$exec" ] || fail "$name starts $exec, which is not installed" ;;
    *) fail "$name starts $exec, not a program of the install by its full path" ;;
  esac
  [ "$icon" = "$name" ] || fail "$name shows the icon $icon"
  for size in 16 32 48 64 128 256; do
    file=$root/share/icons/hicolor/${size}x$size/apps/$icon.png
    [ "$(identify -format %wx%h "$file" 2> /dev/null)" = "${size}x$size" ] || fail "$name has no $size-pixel icon"
  done
  [ "$(sed -n 's/^StartupWMClass=//p' "$entry")" = "$name" ] || fail "$name names another window class"
  # The control library's entry starts its host as the table of deliverables says (registering first).
  host=$(awk -F '\t' -v name="${name#coursework-}" '$1 == name && NF > 5 { print $6 }' "$source/deliverables.tsv")
  if [ -n "$host" ] && [ "$(sed -n 's/^Exec=[^ ]*\/\([^/]*\)$/\1/p' "$entry")" != "$host" ]; then
    fail "$name starts \"$(sed -n 's/^Exec=//p' "$entry")\", not its host as \"$host\""
  fi
  grep -q '^Name\[zh_CN\]=' "$entry" || fail "$name has no Chinese name"
done

for program in "$root"/bin/* "$root/$programs"/*; do
  [ -f "$program" ] || continue
  [ "$(head -c 4 "$program" | tail -c 3)" = ELF ] || continue
  if ldd "$program" | grep -q 'not found'; then
    fail "${program##*/} does not find its libraries: $(ldd "$program" | grep 'not found' | tr -s ' \t' ' ')"
  fi
  if readelf -d "$program" | grep -E 'R(UN)?PATH' | grep -qF "$build"; then
    fail "${program##*/} looks for libraries in the build tree"
  fi
done
if ls "$root/$programs"/* > /dev/null 2>&1; then
  ldd "$root/$programs/prjWelcome" | grep -F "$root" > /dev/null || fail "prjWelcome does not take the installed runtime library"
fi

# The income query reads Jet files with the suite's own reader, in its own process: nothing
# installed loads libmdb, and no reader program sits beside the runtime library. The installed
# query tool reads the installed sample, from the root folder.
if [ -x "$root/$programs/prjPayQuery" ]; then
  ! readelf -d "$root/$programs/prjPayQuery" | grep NEEDED | grep -qE 'libmdb|libglib' || fail "prjPayQuery links libmdb or glib itself"
  for program in "$root/$programs"/* "$root/bin"/*; do
    [ -f "$program" ] && ldd "$program" 2>/dev/null | grep -q libmdb && fail "${program##*/} loads libmdb"
  done
  [ ! -e "$root/$programs/jetReader" ] || fail "a Jet reader program is still installed"
  # PostgreSQL's client library comes with its module alone, which lies beside the runtime library.
  [ -f "$root/$programs/libformsPostgres.so" ] || fail "no PostgreSQL provider module beside the installed runtime library"
  readelf -d "$root/$programs/libformsPostgres.so" | grep -q 'NEEDED.*libpq' || fail "the PostgreSQL module does not link libpq"
  for program in "$root/$programs/prjPayQuery" "$root/bin/coursework-query-database"; do
    ! ldd "$program" | grep -q libpq || fail "${program##*/} loads libpq without a PostgreSQL connection string"
  done
  ! ldd "$root/bin/coursework-query-database" | grep -qE 'libQt6(Widgets|Gui)' || fail "the query tool loads a widget library"
  sample=$(find "$root/share/coursework" -name '*.mdb' | head -n 1)
  rows=$(cd / && "$root/bin/coursework-query-database" "Provider=Microsoft.Jet.OLEDB.3.51;Data Source=$sample" \
         "select count(*) from 职工基本信息" 2>&1 | tail -n 1 | tr -d '\r') || true
  [ "$rows" = 13 ] || fail "the installed query tool did not read the installed sample: $rows"
fi

# Offscreen, from the root folder, with settings of its own: the program starts and keeps running.
config="$scratch/config"
mkdir -p "$config"
(cd / && QT_QPA_PLATFORM=offscreen XDG_CONFIG_HOME="$config" exec "$root/$programs/prjCountryFacts" > "$scratch/out.log" 2>&1) &
started=$!
sleep 3
if kill -0 "$started" 2> /dev/null; then
  kill -TERM "$started"
  wait "$started" && status=0 || status=$?
  # Ended by the signal (128 + 15), not crashed on its way out.
  [ $status -eq 143 ] || [ $status -eq 0 ] || fail "the installed prjCountryFacts ended with $status on SIGTERM"
else
  wait "$started" && status=0 || status=$?
  fail "the installed prjCountryFacts ended at once (exit code $status): $(cat "$scratch/out.log")"
fi

# Under Xvfb: the flag comes from the installed samples.
cd /
session=("$python" "$source/e2e/session.py" "$python")
set +e
"${session[@]}" "$source/e2e/scenarios/prjCountryFacts.py" "$root/$programs/prjCountryFacts"
shown=$?
set -e
[ $shown -eq 77 ] && { echo "SKIP: no accessibility bus, the installed samples were not checked"; exit 77; }
[ $shown -eq 0 ] || fail "the installed prjCountryFacts did not show its flag"

# The installed host registers the installed control library, not the build's, and shows it.
if [ -x "$root/$programs/flipHost" ]; then
  store="$scratch/flip-config"
  SESSION_CONFIG_HOME="$store" "${session[@]}" "$source/e2e/scenarios/FlipPicture.py" "$root/$programs/flipHost" --register \
    || fail "the installed flipHost did not show the control"
  grep -qF "$root/" "$store/coursework/registry.json" 2> /dev/null \
    || fail "the installed flipHost registered a control library outside the install"
fi
find "$root/share/coursework" -name '中国.gif' -delete
"${session[@]}" "$source/packaging/missingSample.py" "$root/$programs/prjCountryFacts" \
  || fail "with its sample removed from the install, prjCountryFacts still found it (from the source tree?)"

[ $failures -eq 0 ] && echo "install: all checks passed"
exit $((failures > 0))
