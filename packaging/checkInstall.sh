#!/usr/bin/env bash
# Installs the suite into a scratch folder (DESTDIR) and checks what an install holds: every file
# of the manifest, valid desktop entries whose programs and icons are there, programs that find
# their libraries in the install and none in the build tree. Then starts installed programs far
# from the source tree: one offscreen, and one under Xvfb that must show a picture from the
# installed samples, and report the picture once it is removed from them.
#   checkInstall.sh BUILD_DIR MANIFEST SOURCE_DIR PYTHON LOOKS_FOR_INSTALLED_SAMPLES
set -euo pipefail
build=$1 manifest=$2 source=$3 python=$4 installedSamples=$5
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

for entry in "$root"/share/applications/*.desktop; do
  desktop-file-validate "$entry" || fail "invalid desktop entry: ${entry##*/}"
  exec=$(sed -n 's/^Exec=//p' "$entry")
  icon=$(sed -n 's/^Icon=//p' "$entry")
  [ -x "$root/bin/$exec" ] || fail "${entry##*/} starts $exec, which is not installed"
  [ -f "$root/share/icons/hicolor/64x64/apps/$icon.png" ] || fail "${entry##*/} shows the icon $icon, which is not installed"
  grep -q '^Name\[zh_CN\]=' "$entry" || fail "${entry##*/} has no Chinese name"
done

for program in "$root"/bin/* "$root"/lib*/coursework/*; do
  [ -f "$program" ] || continue
  [ "$(head -c 4 "$program" | tail -c 3)" = ELF ] || continue
  if ldd "$program" | grep -q 'not found'; then
    fail "${program##*/} does not find its libraries: $(ldd "$program" | grep 'not found' | tr -s ' \t' ' ')"
  fi
  if readelf -d "$program" | grep -E 'R(UN)?PATH' | grep -qF "$build"; then
    fail "${program##*/} looks for libraries in the build tree"
  fi
done
if ls "$root"/lib*/coursework/* > /dev/null 2>&1; then
  ldd "$root/bin/prjWelcome" | grep -F "$root" > /dev/null || fail "prjWelcome does not take the installed runtime library"
fi

# The income query reads Jet files through the installed reader beside the runtime library; the
# window's program links no libmdb of its own.
if [ -x "$root/bin/prjPayQuery" ]; then
  ! readelf -d "$root/bin/prjPayQuery" | grep NEEDED | grep -qE 'libmdb|libglib' || fail "prjPayQuery links libmdb or glib itself"
  reader=$(ls "$root"/lib*/coursework/jetReader 2> /dev/null | head -n 1)
  sample=$(find "$root/share/coursework/samples" -name '*.mdb' | head -n 1)
  if [ -z "$reader" ]; then
    fail "no Jet reader beside the installed runtime library"
  elif ! "$reader" < "$sample" > /dev/null; then
    fail "the installed Jet reader does not read the installed sample database"
  fi
fi

# Offscreen, from the root folder, with settings of its own: the program starts and keeps running.
config="$scratch/config"
mkdir -p "$config"
(cd / && QT_QPA_PLATFORM=offscreen XDG_CONFIG_HOME="$config" exec "$root/bin/prjCountryFacts" > "$scratch/out.log" 2>&1) &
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
"${session[@]}" "$source/e2e/scenarios/prjCountryFacts.py" "$root/bin/prjCountryFacts"
shown=$?
set -e
[ $shown -eq 77 ] && { echo "SKIP: no accessibility bus, the installed samples were not checked"; exit 77; }
[ $shown -eq 0 ] || fail "the installed prjCountryFacts did not show its flag"

# The installed host registers the installed control library, not the build's, and shows it.
if [ -x "$root/bin/flipHost" ]; then
  store="$scratch/flip-config"
  SESSION_CONFIG_HOME="$store" "${session[@]}" "$source/e2e/scenarios/FlipPicture.py" "$root/bin/flipHost" --register \
    || fail "the installed flipHost did not show the control"
  grep -qF "$root/" "$store/coursework/registry.json" 2> /dev/null \
    || fail "the installed flipHost registered a control library outside the install"
fi
if [ "$installedSamples" = ON ]; then
  find "$root/share/coursework/samples" -name '中国.gif' -delete
  "${session[@]}" "$source/packaging/missingSample.py" "$root/bin/prjCountryFacts" \
    || fail "with its sample removed from the install, prjCountryFacts still found it (from the source tree?)"
else
  echo "note: this runtime does not look for installed samples yet; the removed-sample check is left out"
fi

[ $failures -eq 0 ] && echo "install: all checks passed"
exit $((failures > 0))
