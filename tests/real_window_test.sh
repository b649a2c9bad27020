#!/usr/bin/env bash
# mo3's window on a real X server, driven by real input. The test starts its own
# Xvfb (the server picks a free display number), then runs each case of the table
# below twice: headless, with the case's steps as a script, and in a window, with
# the same steps sent as X pointer and key events by xdotool. Both runs must print
# the same and exit the same, the lines the case names must be there, the window
# must have been mapped, and every screenshot of the X screen must equal, pixel
# for pixel, the headless screen at that step.
#   tests/real_window_test.sh MO3 X_CLOSE_WINDOW
# With MO3_KEEP_SCREENSHOTS=DIR the screenshots are kept there for looking at.
set -Eeuo pipefail
mo3=$(realpath "${1:?usage: real_window_test.sh MO3 X_CLOSE_WINDOW}")
close_window=$(realpath "${2:?usage: real_window_test.sh MO3 X_CLOSE_WINDOW}")
root=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/mo3-window-XXXXXX")
xvfb="" media=""
# Every step may fail (the media made already, a case that failed halfway) without
# ending the cleanup early, which would leave the X server running.
cleanup() {
  if [ -n "$media" ]; then kill "$media" 2> /dev/null || true; fi
  if [ -n "$xvfb" ]; then
    kill "$xvfb" 2> /dev/null || true
    wait "$xvfb" 2> /dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT
trap 'echo "FAIL: line $LINENO: $BASH_COMMAND exits $?" >&2' ERR
failures=0
fail() { echo "FAIL: $case_name: $*" >&2; failures=$((failures + 1)); }
case_name=setup

# The file requester lists the current folder: the same few files in every run.
mkdir -p "$work/folder"
touch "$work/folder/clip.mkv" "$work/folder/notes.txt"
cd "$work/folder"

# The demo project's media is made while the sample's cases run.
demo="$work/demo"
mkdir -p "$demo"
cp "$root/examples/demo/project.json" "$demo/"
bash "$root/scripts/demo-media" "$demo" > "$work/media.log" 2>&1 &
media=$!

# A screen larger than the headless one, so that the window gets the headless
# screen's size, 1920 x 1080, and both runs lay their panels out alike.
Xvfb -displayfd 3 -screen 0 2200x1300x24 -nolisten tcp 3> "$work/display" 2> "$work/xvfb.log" &
xvfb=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { cat "$work/xvfb.log" >&2; echo "FAIL: Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(cat "$work/display")" SDL_VIDEODRIVER=x11
unset WAYLAND_DISPLAY

# "X Y" of the middle of a gadget, from the "place X Y W H NAME" lines of a run: the
# first of that name in the last block (a line "places" begins each block of a run
# that prints them anew whenever its gadgets change).
places=""
centre() {
  awk -v want="$1" '$1 == "places" { found = 0; next }
    $1 == "place" && !found { name = $6; for (i = 7; i <= NF; i++) name = name " " $i
      if (name == want) { at = ($2 + int($4 / 2)) " " ($3 + int($5 / 2)); found = 1 } }
    END { if (!found) exit 1; print at }' "$places" || { fail "no gadget \"$1\" on the screen"; echo "0 0"; }
}

# The steps of a case as a headless script: by screen positions from the places, or,
# for the editor (by_label=1), by the gadgets' texts as the script steps name them.
by_label=0
script_of() {
  local step x y
  while read -r step; do
    [ -n "$step" ] || continue
    eval "set -- $step"
    if [ "$by_label" = 1 ]; then
      case $1 in
        click) echo "click \"$2\"" ;;
        drag) echo "drag \"${2% knob}\" $3 $4 8" ;;
        key) echo "key $2" ;;
        shot) echo "screenshot $work/$2-headless.png" ;;
        close) echo close ;;
        *) fail "step $1 by label" ;;
      esac
      continue
    fi
    case $1 in
      click | press) read -r x y < <(centre "$2"); echo "$1 $x $y" ;;
      move | release) read -r x y < <(centre "$2"); echo "$1 $((x + $3)) $((y + $4))" ;;
      drag) read -r x y < <(centre "$2"); echo "drag $x $y $((x + $3)) $((y + $4)) 8" ;;
      key) echo "key $2" ;;
      click-key) read -r x y < <(centre "$2"); echo "click $x $y"; echo "key $3" ;;
      shot) echo "screenshot $work/$2-headless.png" ;;
      close) echo close ;;
      *) fail "unknown step $1" ;;
    esac
  done <<< "${steps//;/$'\n'}"
}

# The X screen within the window equals the headless screenshot; the screen may
# still be drawing, so it is taken again for a while until it does.
x_shot() {
  local name=$1 differ=""
  for _ in $(seq 50); do
    import -window root -crop "${width}x${height}+${wx}+${wy}" +repage "$work/$name-x.png"
    differ=$(compare -metric AE "$work/$name-x.png" "$work/$name-headless.png" null: 2>&1 || true)
    [ "$differ" = 0 ] && break
    sleep 0.1
  done
  [ -n "${MO3_KEEP_SCREENSHOTS:-}" ] && mkdir -p "$MO3_KEEP_SCREENSHOTS" &&
    cp "$work/$name-x.png" "$work/$name-headless.png" "$MO3_KEEP_SCREENSHOTS/"
  [ "$differ" = 0 ] || fail "the X screen at \"$name\" differs from the headless one in $differ pixels"
}

# The same steps as real input to the window.
x_steps() {
  local step x y i
  while read -r step; do
    [ -n "$step" ] || continue
    eval "set -- $step"
    case $1 in
      click) read -r x y < <(centre "$2"); xdotool mousemove $((wx + x)) $((wy + y)) click 1 ;;
      press) read -r x y < <(centre "$2"); xdotool mousemove $((wx + x)) $((wy + y)) mousedown 1 ;;
      move) read -r x y < <(centre "$2"); xdotool mousemove $((wx + x + $3)) $((wy + y + $4)) ;;
      release) read -r x y < <(centre "$2"); xdotool mousemove $((wx + x + $3)) $((wy + y + $4)) mouseup 1 ;;
      drag)
        read -r x y < <(centre "$2")
        xdotool mousemove $((wx + x)) $((wy + y)) mousedown 1
        for i in 1 2 3 4 5 6 7 8; do xdotool mousemove $((wx + x + $3 * i / 8)) $((wy + y + $4 * i / 8)); done
        xdotool mouseup 1 ;;
      key) xdotool key "$2" ;;
      # The key right behind the click, typed while what the click opens is opening.
      click-key) read -r x y < <(centre "$2"); xdotool mousemove $((wx + x)) $((wy + y)) click 1 key "$3" ;;
      shot) x_shot "$2" ;;
      close) "$close_window" "$window" ;;
    esac
  done <<< "${steps//;/$'\n'}"
}

# Waits up to ten seconds for the process to end; its exit code in `code`, or "hung".
wait_for() {
  for _ in $(seq 100); do
    if ! kill -0 "$1" 2> /dev/null; then
      wait "$1" && code=0 || code=$?
      return
    fi
    sleep 0.1
  done
  kill "$1"
  wait "$1" 2> /dev/null || true
  code=hung
}

# One case: NAME, the mo3 command line, the lines both runs must print, and the
# steps (";" between them). Gadgets are named as the command's --places lists them.
# `before_run` is run before each run of the command, and what `after_run` prints
# afterwards counts as the run's output (for the editor: the composition it saved).
before_run=true after_run=true
window_case() {
  case_name=$1
  local command=$2 expected=$3 headless_code code pid line
  steps=$4
  places="$work/places.txt"
  $before_run
  # shellcheck disable=SC2086  # the command line is split into its words
  "$mo3" $command --headless > "$places" 2> /dev/null || true
  script_of > "$work/script.txt"
  $before_run
  # shellcheck disable=SC2086
  "$mo3" $command --headless --script "$work/script.txt" > "$work/headless.out" 2> "$work/headless.err" &&
    headless_code=0 || headless_code=$?
  $after_run >> "$work/headless.out"

  # xev reports the windows mapped on the screen; a property set on the root window
  # shows when it has started listening. On a loaded machine xev now and then cannot
  # open the display at its first try: it is started again while it is not running.
  local watcher=""
  for _ in $(seq 100); do
    if [ -z "$watcher" ] || ! kill -0 "$watcher" 2> /dev/null; then
      xev -root -event substructure -event property > "$work/xev.log" 2>&1 &
      watcher=$!
    fi
    xprop -root -f MO3_TEST 8s -set MO3_TEST listening
    grep -q PropertyNotify "$work/xev.log" && break
    sleep 0.1
  done
  $before_run
  # shellcheck disable=SC2086
  "$mo3" $command > "$work/window.out" 2> "$work/window.err" &
  pid=$!
  window=""
  if [ -n "$steps" ]; then
    for _ in $(seq 100); do
      window=$(xdotool search --pid "$pid" 2> /dev/null | head -1 || true)
      [ -n "$window" ] && grep -q '^place ' "$work/window.out" && break
      sleep 0.1
    done
    if [ -z "$window" ]; then
      fail "no window: $(cat "$work/window.err")"
    else
      local wx wy width height
      read -r wx wy width height < <(xdotool getwindowgeometry --shell "$window" |
        awk -F= '{ v[$1] = $2 } END { print v["X"], v["Y"], v["WIDTH"], v["HEIGHT"] }')
      [ "${width}x${height}" = 1920x1080 ] || fail "the window is ${width}x${height}, not the headless 1920x1080"
      diff <(grep '^place ' "$work/window.out") <(grep '^place ' "$places") > /dev/null ||
        fail "the window's gadgets lie elsewhere than headless"
      places="$work/window.out"
      x_steps
    fi
  fi
  wait_for "$pid"
  kill "$watcher" 2> /dev/null || true
  wait "$watcher" 2> /dev/null || true
  $after_run >> "$work/window.out"

  grep -q MapNotify "$work/xev.log" || fail "mo3 $command mapped no window (xev: $(head -3 "$work/xev.log"))"
  [ "$code" = "$headless_code" ] || fail "the window run exits $code, headless $headless_code: $(cat "$work/window.err")"
  diff <(grep -v '^places\?\b' "$work/headless.out") <(grep -v '^places\?\b' "$work/window.out") > "$work/out.diff" ||
    fail "the window run printed otherwise than headless: $(cat "$work/out.diff")"
  diff "$work/headless.err" "$work/window.err" > "$work/err.diff" ||
    fail "the window run said otherwise than headless: $(cat "$work/err.diff")"
  while IFS= read -r line; do
    [ -n "$line" ] || continue
    grep -qF -- "$line" "$work/window.out" "$work/window.err" || fail "no line \"$line\""
  done <<< "${expected//;/$'\n'}"
}

# name | mo3 command | lines both runs print | steps
window_case "a tab, a slider dragged, the close button" "gui-sample --places" \
  "gadget tab 1 event 2 value 1;gadget size event 1 value 350;gadget size event 3 value 500" \
  'click "tab 1"; drag "size knob" 120 0; shot sample; close'
window_case "Escape during a drag puts the slider back" "gui-sample --places" \
  "gadget soft edge event 1 value 10;gadget soft edge event 4 value 10" \
  'press "soft edge knob"; move "soft edge knob" 60 0; key Escape; release "soft edge knob" 60 0; close'
window_case "a requester opened and cancelled" "gui-sample --places" \
  'text requester: 0, answer 2;file requester: 0, result 2, name ""' \
  'click "text requester"; shot text-requester; key Escape; click "file requester"; shot file-requester; key Escape; close'
window_case "keys typed while a requester opens reach the requester" "gui-sample --places" \
  'text requester: 0, answer 2;file requester: 0, result 2, name ""' \
  'click-key "text requester" Escape; click-key "file requester" Escape; close'
window_case "Escape closes the sample" "gui-sample --places" \
  "gadget choice 2 event 2 value 1" \
  'click "choice 2"; key Escape'

case_name="demo media"
wait "$media" || { cat "$work/media.log" >&2; echo "FAIL: the demo media cannot be made" >&2; exit 1; }
media=""
"$mo3" import "$demo/project.json" "$root/examples/demo/composition.json" 2> "$work/import.log" ||
  { cat "$work/import.log" >&2; exit 1; }
# The editor on the demo project, each run from the same composition: both runs must
# leave the same composition behind (but for the identities each import makes anew),
# and a changed one.
reset_demo() { "$mo3" import "$demo/project.json" "$root/examples/demo/composition.json" 2> /dev/null; }
export_demo() { "$mo3" export "$demo/project.json" | grep -v '"compositionId"\|"layerId"'; }
before_run=reset_demo after_run=export_demo by_label=1
edit="edit $demo/project.json --screen 1920x1080 --places"
window_case "the editor: tabs, a requester cancelled, a slider dragged, Escape" "$edit" "" \
  'click "Layer"; shot layer; key Insert; shot new-layer; key Escape; click "Look"; shot look; drag "Soft edge knob" 60 0; shot soft-edge; key Escape'
diff -q <(grep '"softEdge"' "$work/window.out") <(reset_demo && export_demo | grep '"softEdge"') > /dev/null &&
  fail "the slider changed nothing"
window_case "the editor closes with the window" "$edit" "" 'click "Timing"; shot timing; close'
before_run=true after_run=true by_label=0

[ "$failures" -eq 0 ] || exit 1
echo "real window test: every case alike in the window and headless"
