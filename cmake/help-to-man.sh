#!/usr/bin/env bash
# Writes the manual page of tgrv from its own help texts, so that the page
# and --help never say different things:
#   help-to-man.sh TGRV VERSION OUT.1
# DESCRIPTION is 'tgrv --help'; COMMANDS holds 'tgrv NAME --help' of every
# command that text lists, word for word.
set -euo pipefail

tgrv=$1
version=$2
out=$3

# Help text as troff that shows it as it is: backslashes and hyphens made
# literal, a line that starts with a dot or an apostrophe protected.
literal() { sed -e 's/\\/\\e/g' -e 's/-/\\-/g' -e "s/^\([.']\)/\\\\\&\1/"; }

main_help=$("$tgrv" --help)
# The commands are the words at the start of the lines of the "Commands:" list.
commands=$(awk '/^Commands:/ { inside = 1; next } inside && /^$/ { exit } inside && /^  [a-z]/ { print $1 }' \
  <<<"$main_help")
[ -n "$commands" ] || { echo "help-to-man.sh: no commands in 'tgrv --help'" >&2; exit 1; }

{
  echo ".TH TGRV 1 \"\" \"Orbilume $version\" \"User Commands\""
  echo ".SH NAME"
  echo "tgrv \\- work on Orbilume scene files without the window"
  echo ".SH SYNOPSIS"
  echo ".B tgrv"
  echo ".I COMMAND"
  echo "[\\fIARGUMENTS\\fR]"
  echo ".SH DESCRIPTION"
  echo ".nf"
  literal <<<"$main_help"
  echo ".fi"
  echo ".SH COMMANDS"
  for command in $commands; do
    echo ".SS $command"
    echo ".nf"
    "$tgrv" "$command" --help | literal
    echo ".fi"
  done
  echo ".SH SEE ALSO"
  echo ".BR orbilume (1);"
  echo "the program's help, /usr/share/orbilume/help/HelpUK.html."
} >"$out"
