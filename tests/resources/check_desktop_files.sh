#!/usr/bin/env bash
# Checks one of the files that put the program on the desktop, with the tool
# the desktop itself trusts, and that the files agree on the names they share.
#   check_desktop_files.sh desktop  ID.desktop  ID.mime.xml
#   check_desktop_files.sh metainfo ID.metainfo.xml ID.desktop
#   check_desktop_files.sh mime     ID.mime.xml
# Exits 77 (skipped) when the checking tool is not installed.
set -euo pipefail

mode=$1
file=$2
other=${3:-}

fail() { echo "FAIL: $*" >&2; exit 1; }
need() {
  if ! command -v "$1" >/dev/null 2>&1; then
    echo "SKIPPED: $1 is not installed (scripts/install-deps.sh installs it)"
    exit 77
  fi
}
# The value of KEY in the desktop entry DESKTOP.
desktop_value() { sed -n "s/^$2=//p" "$1"; }
# The MIME types the shared-mime-info file MIME declares, one per line.
declared_types() { grep -o '<mime-type type="[^"]*"' "$1" | sed 's/.*type="\(.*\)"/\1/'; }

case $mode in
  desktop)
    need desktop-file-validate
    # Hints do not change the exit status, so any output counts as a failure.
    report=$(desktop-file-validate "$file" 2>&1) || fail "desktop-file-validate: $report"
    [ -z "$report" ] || fail "desktop-file-validate has remarks: $report"
    exec_line=$(desktop_value "$file" Exec)
    [[ $exec_line == *%f* || $exec_line == *%F* ]] || fail "Exec passes no file: $exec_line"
    mime_types=$(desktop_value "$file" MimeType)
    for type in $(declared_types "$other"); do
      [[ ";$mime_types" == *";$type;"* ]] || fail "MimeType lacks $type: $mime_types"
    done
    ;;
  metainfo)
    need appstreamcli
    report=$(appstreamcli validate --no-net "$file" 2>&1) || fail "appstreamcli: $report"
    # Errors, warnings and infos all fail; only pedantic notes may remain.
    if grep -E '^[EWI]: ' <<<"$report"; then fail "appstreamcli has remarks"; fi
    desktop_name=$(basename "$other")
    grep -q "<id>${desktop_name%.desktop}</id>" "$file" || fail "the id is not the desktop file's name ${desktop_name%.desktop}"
    grep -q "<launchable type=\"desktop-id\">$desktop_name</launchable>" "$file" || fail "no launchable $desktop_name"
    ;;
  mime)
    need xmllint
    need update-mime-database
    xmllint --noout "$file" || fail "not well-formed XML"
    data=$(mktemp -d)
    trap 'rm -rf "$data"' EXIT
    db=$data/mime
    mkdir -p "$db/packages"
    cp "$file" "$db/packages/"
    # The database compiler reports unknown elements and bad patterns as
    # warnings; with the folder on the search path it has nothing else to say.
    report=$(XDG_DATA_HOME=$data XDG_DATA_DIRS=$data update-mime-database "$db" 2>&1) ||
      fail "update-mime-database: $report"
    [ -z "$report" ] || fail "update-mime-database has remarks: $report"
    for type in $(declared_types "$file"); do
      grep -qx "50:$type:\*\.tgrv" "$db/globs2" || fail "$type is not matched by *.tgrv: $(cat "$db/globs2")"
      # A scene has no header, so no content rule may claim other files for it.
      if grep -q "$type" "$db/magic"; then fail "$type has a content rule"; fi
    done
    ;;
  *)
    fail "unknown mode $mode"
    ;;
esac
echo "OK: $mode $(basename "$file")"
