#!/usr/bin/env bash
# The whole `mo3 render` command on a 4-PiP project (bench/4pip): 1920 x 1080
# progressive, 250 frames, a clip background and four 640 x 360 clip layers moving
# along curves, each turning 0 to 90 degrees at 80 % opacity, all from built-in
# patterns. The output is raw words, so the figure is the render's, not an encoder's.
#   bench/render_4pip.sh [BUILD] [more mo3 render options, e.g. --to 49]
set -euo pipefail
build=${1:-build}
shift || true
root=$(cd "$(dirname "$0")/.." && pwd)
case $build in /*) ;; *) build="$root/$build" ;; esac
mo3="$build/mo3"
work=$(mktemp -d "${TMPDIR:-/tmp}/mo3-4pip-XXXXXX")
trap 'rm -rf "$work"' EXIT

cp "$root/bench/4pip/project.json" "$work/project.json"
"$mo3" import "$work/project.json" "$root/bench/4pip/composition.json" 2>/dev/null
out="$work/x.yuva"
start=$(date +%s.%N)
if ! "$mo3" render "$work/project.json" -o "$out" "$@" 2>"$work/log"; then
  cat "$work/log" >&2
  exit 1
fi
end=$(date +%s.%N)
frames=$(( $(stat -c %s "$out") / (1920 * 1080 * 4) ))
awk -v f="$frames" -v s="$start" -v e="$end" \
  'BEGIN { printf "render_4pip: %d frames of 1920x1080 in %.2f s: %.1f frames/s\n", f, e - s, f / (e - s) }'
