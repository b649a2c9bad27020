#!/usr/bin/env bash
# The whole `mo3 render` command on a 4-PiP project (bench/4pip's layout): 1920 x 1080
# progressive, a clip background and four 640 x 360 clip layers moving along curves,
# each turning 0 to 90 degrees at 80 % opacity. The sources are real files: 50 frames
# of FFmpeg's test sources, 4:2:0 tagged BT.709, uncompressed in Matroska, made once
# in the temporary folder and played in a loop over the 250 frames. The output is raw
# words into /dev/null, so the figure is the render's, not an encoder's or a disk's.
#   bench/render_4pip.sh [BUILD] [more mo3 render options, e.g. --to 49]
set -euo pipefail
build=${1:-build}
shift || true
root=$(cd "$(dirname "$0")/.." && pwd)
case $build in /*) ;; *) build="$root/$build" ;; esac
mo3="$build/mo3"
tmp=${TMPDIR:-/tmp}
work=$(mktemp -d "$tmp/mo3-4pip-XXXXXX")
trap 'rm -rf "$work"' EXIT

# The project's scenes in order, each given the next clip.
clips=()
for source in testsrc2 smptebars mandelbrot rgbtestsrc testsrc; do
  clip="$tmp/mo3-bench-$source-1080-bt709.mkv"
  if [ ! -s "$clip" ]; then
    ffmpeg -nostdin -v error -y -f lavfi -i "$source=size=1920x1080:rate=25" -frames:v 50 \
      -pix_fmt yuv420p -colorspace bt709 -color_range tv -c:v rawvideo "$clip.part.mkv"
    mv "$clip.part.mkv" "$clip"
  fi
  clips+=("$clip")
done
awk -v list="${clips[*]}" 'BEGIN { n = split(list, clip, " ") }
  /"source":/ { sub(/"source": "[^"]*"/, "\"source\": \"" clip[++i] "\"") } { print }' \
  "$root/bench/4pip/project.json" > "$work/project.json"
"$mo3" import "$work/project.json" "$root/bench/4pip/composition.json" >/dev/null 2>&1
# Before timing: frame 60 must be the reference, so that a change that skips work or
# draws something else cannot look faster. A change meant to alter these pixels
# updates the reference with them.
reference=47fff19c20aef298a85590897397170f
"$mo3" render "$work/project.json" --from 60 --to 60 -o "$work/60.yuva" 2>"$work/log" || {
  cat "$work/log" >&2
  exit 1
}
got=$(md5sum < "$work/60.yuva" | cut -d' ' -f1)
if [ "$got" != "$reference" ]; then
  echo "render_4pip: frame 60 has md5 $got, the reference is $reference; not timed" >&2
  exit 1
fi
# Raw words into /dev/null; mo3 says how many frames it wrote.
out="$work/x.yuva"
ln -s /dev/null "$out"
start=$(date +%s.%N)
if ! "$mo3" render "$work/project.json" -o "$out" "$@" 2>"$work/log"; then
  cat "$work/log" >&2
  exit 1
fi
end=$(date +%s.%N)
frames=$(tr '\r' '\n' < "$work/log" | sed -n 's/.*: \([0-9]*\) frames\{0,1\} in .*/\1/p' | tail -n 1)
awk -v f="$frames" -v s="$start" -v e="$end" \
  'BEGIN { printf "render_4pip: %d frames of 1920x1080 in %.2f s: %.1f frames/s\n", f, e - s, f / (e - s) }'
