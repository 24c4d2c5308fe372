#!/usr/bin/env bash
# Checks the first hour as the README gives it, with the programs of a build directory:
# - scripts/quickstart.sh lays out a working tree whose key and configuration file only their
#   owner reads;
# - the commands of "Run one file by hand", run from a root whose build/, samples/ and work/
#   are the test's, print what the README shows after them (time stamps, process ids and
#   seconds aside);
# - a second quick start keeps the database and prints the lines the README shows for it,
#   with the configuration file and its .bak still private; --new-db starts anew.
#   check-quickstart.sh <build dir>
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
[ $# = 1 ] || { echo "usage: $0 <build dir>" >&2; exit 2; }
build=$(cd "$1" && pwd)
if ! command -v sqlite3 >/dev/null; then
  echo "check-quickstart: skipped: the quick start needs the sqlite3 program (apt-get install sqlite3)"
  exit 77
fi
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "check-quickstart: $*" >&2; exit 1; }

# The repository's root as the README's commands see it.
top="$tmp/root"
work="$top/work"
mkdir "$top"
ln -s "$build" "$top/build"
ln -s "$root/samples" "$top/samples"

# The lines of the first fenced block of the given kind after the README line that starts
# with the given text.
readme_block() {  # <start of the line before the block> <opening fence>
  awk -v from="$1" -v fence="$2" '
    !seen && index($0, from) == 1 { seen = 1; next }
    seen && !inside && $0 == fence { inside = 1; next }
    inside && $0 == "```" { found = 1; exit }
    inside { print }
    END { exit !found }' "$root/README.md" || fail "README.md: no $2 block after '$1'"
}
# What differs from run to run: time stamps, process ids, seconds; and the width of the
# report's columns that hold them.
normalized() {
  awk '{
    gsub(/[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9] [0-9][0-9]:[0-9][0-9]:[0-9][0-9]/, "<Zeit>")
    gsub(/Prozess=[0-9]+/, "Prozess=<pid>")
    gsub(/Sekunden=[0-9]+/, "Sekunden=<s>")
    if ($1 == "<Zeit>" && $3 ~ /^[0-9]+$/ && NF >= 13) { $3 = "<pid>"; $12 = "<s>" }
    $1 = $1
    print
  }'
}
mode() { stat -c %a "$1"; }
quickstart() {  # <options...>: output in $tmp/out, the paths under the test's root as from it
  env -u LADOMAT_KEY -u LADOMAT_DB -u LADOMAT_LOG_TAG -u LADOMAT_WAIT_SCALE \
    BUILD_DIR="$build" WORK_DIR="$work" bash "$root/scripts/quickstart.sh" --no-build "$@" \
    >"$tmp/raw" 2>&1 || fail "quickstart $*: exit $?: $(cat "$tmp/raw")"
  sed "s|$top/||g" "$tmp/raw" >"$tmp/out"
}
prints() {  # <line>
  grep -qxF -- "$1" "$tmp/out" || fail "$step: expected the line '$1' in: $(cat "$tmp/out")"
}

step="the first quick start"
quickstart
prints "work/gzsystem.db: created from schema/sqlite.sql"
prints "20p: exit 0 gelesen=4 aktualisiert=0 eingefuegt=4 geloescht=0 zko=0"
for f in Files/ladomat.key Files/Quarvelin.Ini; do
  [ "$(mode "$work/$f")" = 600 ] || fail "$step: $f has mode $(mode "$work/$f"), expected 600"
done
[ ! -e "$work/Files/Quarvelin.Ini.bak" ] || fail "$step: a Quarvelin.Ini.bak without an earlier file"

step="Run one file by hand"
readme_block "### Run one file by hand" '```sh' >"$tmp/commands"
readme_block "After a first quick start it prints:" '```text' | normalized >"$tmp/expected"
(cd "$top" && env -u LADOMAT_KEY -u LADOMAT_DB -u LADOMAT_LOG_TAG -u LADOMAT_WAIT_SCALE \
  bash "$tmp/commands") >"$tmp/by-hand" 2>&1 || true
normalized <"$tmp/by-hand" >"$tmp/got"
diff -u "$tmp/expected" "$tmp/got" >"$tmp/diff" ||
  fail "$step: the commands print other lines than README.md shows (- README, + now):
$(cat "$tmp/diff")"

step="the second quick start"
# A configuration file of an earlier quick start that every account could read, and a table
# that only the database kept would still hold.
chmod 644 "$work/Files/Quarvelin.Ini"
sqlite3 "$work/gzsystem.db" "create table KEPT (X integer); insert into KEPT values (1);"
quickstart
# shellcheck disable=SC2016  # the README's text, backquotes and all
readme_block 'A second run of `scripts/quickstart.sh`' '```text' >"$tmp/expected"
while IFS= read -r line; do prints "$line"; done <"$tmp/expected"
# And the block has the line of every sample the quick start imports (a new file type's too).
while IFS= read -r line; do
  grep -qxF -- "$line" "$tmp/expected" ||
    fail "$step: README.md does not show the line '$line' in the block of the second run"
done < <(grep -E '^[a-z0-9]+: exit ' "$tmp/out")
[ "$(sqlite3 "$work/gzsystem.db" "select count(*) from KEPT")" = 1 ] ||
  fail "$step: the database was not kept"
for f in Files/Quarvelin.Ini Files/Quarvelin.Ini.bak; do
  [ "$(mode "$work/$f")" = 600 ] || fail "$step: $f has mode $(mode "$work/$f"), expected 600"
done

step="a quick start with --new-db"
quickstart --new-db
prints "work/gzsystem.db: created from schema/sqlite.sql"
prints "20p: exit 0 gelesen=4 aktualisiert=0 eingefuegt=4 geloescht=0 zko=0"
[ -z "$(sqlite3 "$work/gzsystem.db" "select name from sqlite_master where name = 'KEPT'")" ] ||
  fail "$step: the database of the run before is still there"
echo "the quick start and the commands of \"Run one file by hand\" do what README.md shows"
