#!/usr/bin/env bash
# A Slurm array job: task K of N renders chunk K/N of the project with every core
# Slurm gives it; the last step joins the chunks into one file.
#   jid=$(sbatch --parsable --array=1-16 render-array.slurm PROJECT OUTPUT.mkv)
#   sbatch --dependency=afterok:$jid render-array.slurm --join PROJECT OUTPUT.mkv 16
# The project, its home folder, its media and the output's folder must be on a file
# system every node sees; mo3 must be on every node's PATH (or set MO3).
#SBATCH --job-name=mo3-render
#SBATCH --cpus-per-task=8
#SBATCH --output=mo3-render-%A_%a.log
set -euo pipefail
mo3=${MO3:-mo3}

if [ "${1:-}" = --join ]; then
  output=$3
  chunks=$4
  parts=()
  for ((k = 1; k <= chunks; ++k)); do parts+=("${output%.*}.part$k.${output##*.}"); done
  "$mo3" join "$output" "${parts[@]}"
  rm -f "${parts[@]}"
  exit 0
fi

project=$1
output=$2
k=$SLURM_ARRAY_TASK_ID
n=$SLURM_ARRAY_TASK_COUNT
"$mo3" render "$project" --chunk "$k/$n" --jobs "${SLURM_CPUS_PER_TASK:-1}" -o "${output%.*}.part$k.${output##*.}"
