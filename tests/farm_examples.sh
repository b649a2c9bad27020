#!/usr/bin/env bash
# The farm examples on this machine: GNU parallel's form over --sshlogin ":" and the
# Slurm array script's tasks run by hand render an interlaced project in chunks and
# join them; each joined file decodes to the frames of one mo3 render, frame for frame.
#   tests/farm_examples.sh MO3
set -euo pipefail
mo3=$(realpath "${1:?usage: farm_examples.sh MO3}")
root=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/mo3-farm-XXXXXX")
trap 'rm -rf "$work"' EXIT

cp "$root/tests/frames/pal_interlaced/project.json" "$work/"
"$mo3" import "$work/project.json" "$root/tests/frames/pal_interlaced/composition.json" 2>/dev/null
"$mo3" render "$work/project.json" --jobs 1 -o "$work/one.mkv" 2>/dev/null
frames() { ffmpeg -v error -i "$1" -f framemd5 - | grep -v '^#' | cut -d, -f2,6; }
frames "$work/one.mkv" > "$work/one.md5"
[ "$(wc -l < "$work/one.md5")" -eq 20 ] || { echo "the single render holds $(wc -l < "$work/one.md5") frames" >&2; exit 1; }

status=0
check() {  # check NAME FILE
  frames "$2" > "$work/$1.md5"
  if cmp -s "$work/one.md5" "$work/$1.md5"; then
    echo "$1: 20 frames as one render"
  else
    echo "$1: the joined file differs from one render" >&2
    diff "$work/one.md5" "$work/$1.md5" | head >&2
    status=1
  fi
}

HOSTS=: MO3="$mo3" JOBS=2 bash "$root/examples/farm/render-parallel.sh" "$work/project.json" "$work/parallel.mkv" 3 2>"$work/parallel.log" ||
  { cat "$work/parallel.log" >&2; exit 1; }
check parallel "$work/parallel.mkv"
ls "$work"/parallel.part* >/dev/null 2>&1 && { echo "parallel: chunks left behind" >&2; status=1; }

for k in 1 2 3 4; do
  SLURM_ARRAY_TASK_ID=$k SLURM_ARRAY_TASK_COUNT=4 SLURM_CPUS_PER_TASK=2 MO3="$mo3" \
    bash "$root/examples/farm/render-array.slurm" "$work/project.json" "$work/array.mkv" 2>>"$work/array.log" ||
    { cat "$work/array.log" >&2; exit 1; }
done
MO3="$mo3" bash "$root/examples/farm/render-array.slurm" --join "$work/project.json" "$work/array.mkv" 4 2>>"$work/array.log"
check slurm-array "$work/array.mkv"
exit $status
