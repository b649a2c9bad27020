#!/usr/bin/env bash
# Writes mo3's bash completion: the commands and each command's options are read
# from mo3's own help, so the completion offers exactly what the program takes.
#   packaging/bash_completion.sh MO3 > mo3
set -euo pipefail
mo3=${1:?usage: bash_completion.sh MO3}

# The option names of one help text ("-o,--output TEXT" gives -o and --output).
options_of() {
  "$mo3" "$@" --help | awk '/^(Options|Positionals|Subcommands):$/ { mode = $0; next }
    /^$/ { mode = "" } mode == "Options:" && /^  -/ { n = split($1, names, ","); for (i = 1; i <= n; i++) print names[i] }' |
    tr '\n' ' ' | sed 's/ $//'
}
commands=$("$mo3" --help | awk '/^Subcommands:$/ { on = 1; next } on && /^$/ { exit } on { print $1 }' | tr '\n' ' ' | sed 's/ $//')

cat <<'HEAD'
# bash completion for mo3: commands, options, and files of the kind each option takes.

# Files whose names match the regular expression (any file when it is empty), and
# directories to go on into.
_mo3_files() {
  local IFS=$'\n' f
  COMPREPLY=($(compgen -d -- "$cur"))
  for f in $(compgen -f -- "$cur"); do
    [ -d "$f" ] || { [ -n "$1" ] && ! [[ $f =~ $1 ]]; } || COMPREPLY+=("$f")
  done
  compopt -o filenames 2>/dev/null
}

_mo3() {
  local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]} command="" words i
  for ((i = 1; i < COMP_CWORD; i++)); do
    case ${COMP_WORDS[i]} in
      --module) ((i++)) ;;
      -*) ;;
      *) command=${COMP_WORDS[i]}; break ;;
    esac
  done
  case $prev in
    --module) _mo3_files '\.so$'; return ;;
    -o|--output) _mo3_files '\.(mp4|mkv|yuva|png)$'; return ;;
    --screenshot) _mo3_files '\.png$'; return ;;
    --script) _mo3_files ''; return ;;
    --from|--to) COMPREPLY=(); return ;;
    --audio) COMPREPLY=($(compgen -W "none" -- "$cur")); return ;;  # or a scene id
  esac
  case $command in
HEAD
echo "    '') words=\"$(options_of) $commands\" ;;"
for c in $commands; do
  echo "    $c) words=\"$(options_of "$c")\" ;;"
done
cat <<'TAIL'
    *) words="" ;;
  esac
  if [ -z "$command" ] || [[ $cur == -* ]]; then
    COMPREPLY=($(compgen -W "$words" -- "$cur"))
  else
    _mo3_files '\.json$'  # projects and compositions
  fi
}
complete -F _mo3 mo3
TAIL
