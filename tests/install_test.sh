#!/usr/bin/env bash
# The Debian package as a user gets it: built with CPack from the build tree,
# unpacked with dpkg -x into a scratch root that is then moved elsewhere (a prefix
# must keep working wherever it lands), and tried from there: the version, the tag
# list, a render that must equal the build tree's byte for byte, the headless GUI
# with the installed resources, the man page, the bash completion, and mo3 without
# its module.
#   tests/install_test.sh BUILD_DIR
set -euo pipefail
build=$(cd "${1:?usage: install_test.sh BUILD_DIR}" && pwd)
root=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/mo3-install-XXXXXX")
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/package" > "$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log" >&2; exit 1; }
deb=$(ls "$work"/package/*.deb)
dpkg -x "$deb" "$work/unpacked"
mv "$work/unpacked" "$work/moved"
prefix="$work/moved/usr"
mo3="$prefix/bin/mo3"

# Dependencies come from the libraries linked, one package for each of them.
depends=$(dpkg-deb -f "$deb" Depends)
for library in libavcodec libavformat libavutil libswscale libsdl2 libfreetype6 libharfbuzz libfontconfig1 libc6 fonts-dejavu-core; do
  [[ $depends == *"$library"* ]] || fail "Depends lacks $library: $depends"
done

# Every file in its place.
for file in bin/mo3 lib/montavo3/montavo3.so lib/montavo3/libmo3host.so share/montavo3/resources/montavo3/strings.txt \
  share/montavo3/examples/demo/project.json share/man/man1/mo3.1.gz share/bash-completion/completions/mo3; do
  [ -e "$prefix/$file" ] || fail "the package has no $file"
done

# The version names the module the installed mo3 found in its own prefix.
version=$("$mo3" --version) || fail "mo3 --version exits $?"
[[ $version =~ ^mo3\ [0-9]+\.[0-9]+\.[0-9]+$'\n'.*\ \($prefix/lib/montavo3/montavo3.so\)$ ]] ||
  fail "mo3 --version says: $version"
diff <("$build/mo3" info) <("$mo3" info) > "$work/info.diff" || fail "mo3 info differs from the build tree's: $(cat "$work/info.diff")"

# A short render from the installed prefix equals the build tree's, and plays.
project="$work/project"
mkdir -p "$project"
cp "$root/tests/frames/looks_small/project.json" "$project/"
"$mo3" import "$project/project.json" "$root/tests/frames/looks_small/composition.json" 2> "$work/import.log" ||
  fail "installed mo3 import: $(cat "$work/import.log")"
"$mo3" render "$project/project.json" --to 3 -o "$work/installed.yuva" 2> "$work/render.log" ||
  fail "installed mo3 render: $(cat "$work/render.log")"
"$build/mo3" render "$project/project.json" --to 3 -o "$work/built.yuva" 2> /dev/null
cmp -s "$work/installed.yuva" "$work/built.yuva" || fail "the installed render differs from the build tree's"
"$mo3" render "$project/project.json" --to 3 -o "$work/installed.mp4" 2> /dev/null || fail "installed mo3 render to .mp4"
frames=$(ffprobe -v error -count_frames -select_streams v:0 -show_entries stream=nb_read_frames -of csv=p=0 "$work/installed.mp4")
[ "$frames" = 4 ] || fail "the installed render's .mp4 holds $frames frames, not 4"

# The headless GUI draws with the installed resources (icons, help texts): the same
# screen as the build tree's, and no screen at all once those resources are gone.
printf 'click One\nclick "Layer"\n' > "$work/script.txt"
"$mo3" gui-sample --headless --script "$work/script.txt" --screenshot "$work/installed.png" > /dev/null 2>&1 ||
  fail "installed mo3 gui-sample exits $?"
"$build/mo3" gui-sample --headless --script "$work/script.txt" --screenshot "$work/built.png" > /dev/null 2>&1
cmp -s "$work/installed.png" "$work/built.png" || fail "the installed GUI sample looks different"
mv "$prefix/share/montavo3/resources" "$prefix/share/montavo3/resources.away"
"$mo3" edit --headless "$project/project.json" > /dev/null 2> "$work/edit.log" && fail "mo3 edit without resources exits 0"
grep -q "cannot load the editor's resources" "$work/edit.log" || fail "mo3 edit without resources says: $(cat "$work/edit.log")"
mv "$prefix/share/montavo3/resources.away" "$prefix/share/montavo3/resources"

# The man page renders without a warning and holds every command and section.
man_text=$(MANWIDTH=80 man --warnings -l "$prefix/share/man/man1/mo3.1.gz" 2> "$work/man.log") || fail "man exits $?"
[ -s "$work/man.log" ] && fail "man warns: $(cat "$work/man.log")"
for part in NAME SYNOPSIS OPTIONS COMMANDS "PROJECT FILE" FILES "EXIT STATUS" --version "mo3 info" "mo3 export" \
  "mo3 import" "mo3 delete" "mo3 render" "mo3 gui-sample" "mo3 edit" --preview --headless; do
  [[ $man_text == *"$part"* ]] || fail "the man page lacks \"$part\""
done

# Bash completion: WORDS (the last one being completed) and what it must offer
# exactly, in a folder holding a.mp4, b.json, c.png, d.txt and the folder e.
mkdir -p "$work/files/e"
touch "$work/files/a.mp4" "$work/files/b.json" "$work/files/c.png" "$work/files/d.txt"
completions=(
  "mo3 re|render"
  "mo3 --module x.so i|import info"
  "mo3 render --p|--preview"
  "mo3 gui-sample --|--headless --help --places --screenshot --script"
  "mo3 render b.json -o |a.mp4 c.png e"
  "mo3 edit b.json --screenshot |c.png e"
  "mo3 render b.json --audio |none"
  "mo3 export |b.json e"
  "mo3 --module |e"
)
for entry in "${completions[@]}"; do
  words=${entry%%|*} expected=${entry#*|}
  offered=$(cd "$work/files" && bash -c '
    source "$1"; read -ra COMP_WORDS <<< "$2"
    [[ $2 == *" " ]] && COMP_WORDS+=("")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1)); _mo3
    printf "%s\n" "${COMPREPLY[@]}" | sort | tr "\n" " "' _ "$prefix/share/bash-completion/completions/mo3" "$words")
  [ "${offered% }" = "$expected" ] || fail "completing \"$words\" offers \"${offered% }\", not \"$expected\""
done

# Without its module, mo3 says in one line where it looked.
rm "$prefix/lib/montavo3/montavo3.so"
"$mo3" info > /dev/null 2> "$work/nomodule.log" && fail "mo3 info without its module exits 0"
[ "$(wc -l < "$work/nomodule.log")" = 1 ] && grep -qF "$prefix/lib/montavo3/montavo3.so" "$work/nomodule.log" &&
  grep -qF "$prefix/bin/montavo3.so" "$work/nomodule.log" || fail "mo3 without its module says: $(cat "$work/nomodule.log")"

[ "$failures" -eq 0 ] || exit 1
echo "install test: $deb unpacked, moved and run"
