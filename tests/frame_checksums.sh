#!/usr/bin/env bash
# Frame checksums as a regression reference: renders a fixed set of frames of the demo
# project and of small projects to raw words and compares one MD5 per frame with
# tests/frame_checksums.txt. A change that is meant to alter pixels updates that file
# in the same commit (run with --update) and says why in the commit message.
#   tests/frame_checksums.sh MO3 [--update]
set -euo pipefail
mo3=${1:?usage: frame_checksums.sh MO3 [--update]}
update=${2:-}
root=$(cd "$(dirname "$0")/.." && pwd)
reference="$root/tests/frame_checksums.txt"
work=$(mktemp -d "${TMPDIR:-/tmp}/mo3-checksums-XXXXXX")
trap 'rm -rf "$work"' EXIT

# name, project folder, frame ranges (FROM-TO)
cases=(
  "demo examples/demo 0-0 40-40 125-125 200-200 249-249"
  "4pip bench/4pip 0-60"
  "pal_interlaced tests/frames/pal_interlaced 0-19"
  "looks_small tests/frames/looks_small 0-9"
  "anim_layers tests/frames/anim_layers 0-11 6-9"
  "anim_background tests/frames/anim_background 0-5 3-5"
)

actual="$work/actual.txt"
: > "$actual"
for entry in "${cases[@]}"; do
  read -r name folder ranges <<< "$entry"
  project="$work/$name"
  mkdir -p "$project"
  cp "$root/$folder/project.json" "$project/"
  case $name in
    demo) bash "$root/scripts/demo-media" "$project" ;;
    # Seven images against two fields a frame: an animation that takes one image too
    # many or too few per frame shows another image from then on.
    anim_*)
      mkdir -p "$project/home/anim"
      ffmpeg -nostdin -v error -y -f lavfi -i testsrc=size=32x18:rate=25 -frames:v 7 "$project/home/anim/count.gif" ;;
  esac
  "$mo3" import "$project/project.json" "$root/$folder/composition.json"
  for range in $ranges; do
    from=${range%-*} to=${range#*-}
    out="$project/frames.yuva"
    "$mo3" render "$project/project.json" --from "$from" --to "$to" -o "$out" 2>"$project/log" || {
      cat "$project/log" >&2
      exit 1
    }
    count=$((to - from + 1))
    size=$(stat -c %s "$out")
    [ $((size % count)) -eq 0 ] || { echo "$name: $size bytes do not hold $count frames" >&2; exit 1; }
    frame=$from
    while read -r sum _; do
      echo "$name $frame $sum" >> "$actual"
      frame=$((frame + 1))
    done < <(split -b $((size / count)) --filter='md5sum' "$out")
    rm -f "$out"
  done
done

if [ "$update" = --update ]; then
  { echo "# project frame md5 of the frame's raw words (tests/frame_checksums.sh --update)"
    cat "$actual"; } > "$reference"
  echo "updated $reference ($(wc -l < "$actual") frames)"
  exit 0
fi
if diff <(grep -v '^#' "$reference") "$actual" > "$work/diff"; then
  echo "frame checksums: $(wc -l < "$actual") frames match"
  exit 0
fi
echo "frame checksums differ from $reference (< reference, > this build):" >&2
cat "$work/diff" >&2
exit 1
