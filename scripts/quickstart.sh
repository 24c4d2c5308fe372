#!/usr/bin/env bash
# Builds the program and its companion tools ladomat_crypt and ladomat_check, lays out a
# working tree in work/ as an installation has it, creates an embedded database with the
# stand-in schema and imports the sample files into it.
#
#   scripts/quickstart.sh [--new-db] [--no-build]
#
#   work/Files/Quarvelin.Ini          configuration file, values encrypted (mode 600)
#   work/Files/ladomat.key            key of the configuration values (mode 600)
#   work/Quarvelin_php/log/           ladomat.log and ladomat.old
#   work/Ladomat/bin/                 working directory of the program
#   work/gzsystem.db                  the embedded database (LADOMAT_DB=sqlite:...)
#
# A database that is there already is kept and the samples are imported into it again, as a
# second delivery: their rows are then updated, not inserted. --new-db deletes it first and
# creates it anew from schema/sqlite.sql. --no-build takes the programs as they are built.
# BUILD_DIR (default build/) and WORK_DIR (default work/) name other folders.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
work=${WORK_DIR:-$root/work}
new_db=no
compile=yes
for a in "$@"; do
  case $a in
    --new-db) new_db=yes ;;
    --no-build) compile=no ;;
    *) echo "usage: $0 [--new-db] [--no-build]" >&2; exit 2 ;;
  esac
done

if [ $compile = yes ]; then
  cmake -S "$root" -B "$build" >/dev/null
  cmake --build "$build" -j"$(nproc)" --target Ladomat_Oracle ladomat_crypt ladomat_check
fi

mkdir -p "$work/Files" "$work/Quarvelin_php/log" "$work/Ladomat/bin"
key_file="$work/Files/ladomat.key"
if [ ! -s "$key_file" ]; then
  # A key of seven upper-case letters, made for this working tree only.
  key=$(head -c 4096 /dev/urandom | LC_ALL=C tr -dc '[:upper:]' | cut -c1-7)
  (umask 077 && echo "$key" >"$key_file")
fi
chmod 600 "$key_file"
# The configuration file holds the login: its owner alone reads it, as the key. The tool
# keeps the permissions of a file that is there (and gives its .bak the same).
ini="$work/Files/Quarvelin.Ini"
[ ! -e "$ini" ] || chmod 600 "$ini"
# The tool takes the password from standard input only.
echo demo | env -u LADOMAT_KEY "$build/ladomat_crypt" --key-file "$key_file" \
  config "$ini" LOGIN=gzimport PASS DB_SYSTEM=ORACLE NET8=GZDEMO

# Paths under the repository are shown from its root, as the README gives them.
shown() { printf '%s' "${1#"$root"/}"; }
db="$work/gzsystem.db"
if [ $new_db = yes ]; then
  rm -f "$db"
fi
if [ -e "$db" ]; then
  echo "$(shown "$db"): kept, the samples are imported into it again (--new-db starts from an empty one)"
else
  sqlite3 "$db" <"$root/schema/sqlite.sql"
  sqlite3 "$db" "insert into GZS401ZLS (ZLSTRM,ZLSLES,ZLSZKO) values ('TERM01','01','00000');"
  echo "$(shown "$db"): created from schema/sqlite.sql"
fi

log="$work/Quarvelin_php/log/ladomat.log"
cd "$work/Ladomat/bin"
status=0
# Every sample there is, one per file type; after its exit code the counts of its run's
# summary line, the last line of the log.
for sample in "$root"/samples/sample.*; do
  type=${sample##*.}
  cp "$sample" "in.$type"
  rc=0
  LADOMAT_DB="sqlite:$db" LADOMAT_KEY='' "$build/Ladomat_Oracle" "in.$type" "$type" || rc=$?
  [ $rc = 0 ] || status=1
  counts=$(tail -n 1 "$log" | tr -d '\r' |
           grep -oE ' (gelesen|aktualisiert|eingefuegt|geloescht|zko)=[0-9]+' | tr -d '\n' || true)
  echo "$type: exit $rc$counts"
done
echo "--- rows"
for table in $(sqlite3 "$db" "select name from sqlite_master where type = 'table' order by name"); do
  echo "$table: $(sqlite3 "$db" "select count(*) from $table")"
done
echo "--- the log: $(shown "$log"); its runs: $(shown "$build")/ladomat_check --log $(shown "$log")"
if [ $status != 0 ]; then
  echo "A sample failed: the log names the cause. A database made from an older schema/sqlite.sql: $0 --new-db" >&2
fi
exit $status
