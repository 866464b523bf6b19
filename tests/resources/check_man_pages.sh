#!/usr/bin/env bash
# Checks the manual pages the build makes: each renders without a warning,
# and tgrv's names every command of 'tgrv --help' and every option of each
# command's own help, so that the page cannot fall behind the program.
#   check_man_pages.sh TGRV DOCS_DIR
# Exits 77 (skipped) when man is not installed.
set -euo pipefail

tgrv=$1
docs=$2

fail() { echo "FAIL: $*" >&2; exit 1; }
command -v man >/dev/null 2>&1 || { echo "SKIPPED: man is not installed"; exit 77; }

render() { MANWIDTH=100 man --warnings -l "$1" 2>"$docs/man-warnings.txt"; }
for page in "$docs"/*.1.gz; do
  render "$page" >/dev/null
  [ ! -s "$docs/man-warnings.txt" ] || fail "$(basename "$page"): $(cat "$docs/man-warnings.txt")"
done

page=$(render "$docs/tgrv.1.gz")
commands=$(awk '/^Commands:/ { inside = 1; next } inside && /^$/ { exit } inside && /^  [a-z]/ { print $1 }' \
  < <("$tgrv" --help))
[ "$(wc -w <<<"$commands")" -ge 7 ] || fail "too few commands in 'tgrv --help': $commands"
for command in $commands; do
  grep -q "^   $command\$" <<<"$page" || fail "the page has no section for $command"
  for option in $("$tgrv" "$command" --help | grep -o -- '--[a-z][a-z-]*' | sort -u); do
    grep -q -- "$option" <<<"$page" || fail "the page does not name $command $option"
  done
done
grep -q -- "--version" <<<"$page" || fail "the page does not name --version"
echo "OK: $(ls "$docs"/*.1.gz | wc -l) pages; tgrv's names $(wc -w <<<"$commands") commands and their options"
