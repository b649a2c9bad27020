#!/usr/bin/env bash
# Writes the man page mo3(1) from mo3's own help: `mo3 --help` gives the name,
# synopsis, options and the sections below them (each heading in capitals), and
# `mo3 COMMAND --help` each command's synopsis, arguments and options. The page
# therefore says exactly what the program says.
#   packaging/man_page.sh MO3 VERSION > mo3.1
set -euo pipefail
mo3=${1:?usage: man_page.sh MO3 VERSION}
version=${2:?usage: man_page.sh MO3 VERSION}

help_of() { "$mo3" "$@" --help | sed "s|$mo3|mo3|g"; }

# Turns help text into roff. PART is "head" for the program's help up to its first
# section, "command" for a command's help, "sections" for the program's sections.
to_roff() {
  awk -v part="$1" '
    function esc(s) { gsub(/\\/, "\\e", s); gsub(/-/, "\\-", s); sub(/^[.'"'"']/, "\\\\\\&&", s); return s }
    function item(term, text,   name, kind) {
      name = term; kind = ""
      if (match(term, / /)) { name = substr(term, 1, RSTART - 1); kind = substr(term, RSTART + 1) }
      print ".TP"
      print "\\fB" esc(name) "\\fR" (kind == "" ? "" : " \\fI" esc(kind) "\\fR")
      if (text != "") print esc(text)
    }
    function paragraph() { if (gap) print ".PP"; gap = 0 }
    NR == 1 && part == "head" { sub(/^mo3: /, ""); print ".SH NAME"; print "mo3 \\- " esc($0); next }
    NR == 1 && part == "command" { desc = $0; next }
    /^Usage: / {
      sub(/^Usage: /, "")
      if (part == "head") { print ".SH SYNOPSIS"; print "\\fB" esc($0) "\\fR"; print ".SH OPTIONS" }
      else { print ".SS \"" esc($0) "\""; print esc(desc) }
      next
    }
    /^(Positionals|Options|Subcommands):$/ { mode = $0; next }
    /^[A-Z][A-Z ]+$/ { if (pre) print ".fi"; pre = 0; gap = 0; mode = "text"; print ".SH " $0; next }
    /^$/ { if (pre) { print ".fi"; pre = 0 } gap = mode == "text"; listed = 0; next }
    mode == "Subcommands:" || (part == "command" && /^  -h,--help /) { next }
    mode == "text" {
      if (pre) { print esc(substr($0, 5)); next }
      if (listed && /^      +[^ ]/) { sub(/^ +/, ""); print esc($0); next }
      paragraph()
      if (/^    /) { print ".nf"; pre = 1; print esc(substr($0, 5)); next }
      if (match($0, /^  [^ ]+  +/)) {
        term = substr($0, 3); sub(/ .*/, "", term)
        item(term, substr($0, RLENGTH + 1)); listed = 1; next
      }
      sub(/^ +/, ""); print esc($0); next
    }
    /^      +[^ ]/ { sub(/^ +/, ""); print esc($0); next }  # a wrapped description
    {
      # an option or positional: its name and kind, then after two spaces its text
      line = substr($0, 3)
      if (match(line, /   +/)) item(substr(line, 1, RSTART - 1), substr(line, RSTART + RLENGTH))
      else item(line, "")
    }
    END { if (pre) print ".fi" }
  '
}

main=$(help_of)
first_section=$(printf '%s\n' "$main" | grep -n '^[A-Z][A-Z ]*$' | head -1 | cut -d: -f1)
commands=$(printf '%s\n' "$main" | awk '/^Subcommands:$/ { on = 1; next } on && /^$/ { exit } on { print $1 }')

echo ".TH MO3 1 \"\" \"montavo3 $version\" \"User Commands\""
printf '%s\n' "$main" | head -n $((first_section - 1)) | to_roff head
echo ".SH COMMANDS"
for c in $commands; do help_of "$c" | to_roff command; done
printf '%s\n' "$main" | tail -n +"$first_section" | to_roff sections
