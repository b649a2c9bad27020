#!/usr/bin/env bash
# Renders a project in chunks over several machines with GNU parallel, then joins
# the chunks into one file.
#   render-parallel.sh PROJECT OUTPUT.mkv [CHUNKS]
# Environment:
#   HOSTS  GNU parallel's --sshlogin list, comma-separated ("4/alice@render1,render2";
#          ":" is this machine, the default). Every host needs mo3 and the same paths:
#          the project, its home folder, its media and the output's folder on a shared
#          file system.
#   MO3    the mo3 to run on every host (default: mo3 on PATH).
#   JOBS   mo3 render --jobs on each host (default: mo3's, every core of the host).
# CHUNKS defaults to four a host. Chunks go to OUTPUT's folder as NAME.partK.mkv and
# are removed once joined. .yuva and .mp4 outputs work the same way (see mo3 join).
set -euo pipefail
project=$(realpath "$1")
output=$(realpath "$2")
hosts=${HOSTS:-:}
mo3=${MO3:-mo3}
IFS=, read -ra logins <<< "$hosts"
chunks=${3:-$((4 * ${#logins[@]}))}
ext=${output##*.}
stem=${output%.*}
jobs=()
[ -n "${JOBS:-}" ] && jobs=(--jobs "$JOBS")

# Each chunk is one job: mo3 render --chunk K/N, on whichever host is free.
seq 1 "$chunks" | parallel --will-cite --halt now,fail=1 --sshlogin "$hosts" \
  "$mo3" render "$project" --chunk "{}/$chunks" "${jobs[@]}" -o "$stem.part{}.$ext"

parts=()
for ((k = 1; k <= chunks; ++k)); do parts+=("$stem.part$k.$ext"); done
"$mo3" join "$output" "${parts[@]}"
rm -f "${parts[@]}"
