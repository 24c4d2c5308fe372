#!/usr/bin/env bash
# Builds the program and its companion tools ladomat_crypt and ladomat_check, lays out a
# working tree in work/ as an installation has it, creates an embedded database with the
# stand-in schema and imports the sample files into it.
#
#   work/Files/Quarvelin.Ini          configuration file, values encrypted
#   work/Files/ladomat.key            key of the configuration values (mode 600)
#   work/Quarvelin_php/log/           ladomat.log and ladomat.old
#   work/Ladomat/bin/                 working directory of the program
#   work/gzsystem.db                  the embedded database (LADOMAT_DB=sqlite:...)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
work=${WORK_DIR:-$root/work}

cmake -S "$root" -B "$build" >/dev/null
cmake --build "$build" -j"$(nproc)" --target Ladomat_Oracle ladomat_crypt ladomat_check

mkdir -p "$work/Files" "$work/Quarvelin_php/log" "$work/Ladomat/bin"
key_file="$work/Files/ladomat.key"
if [ ! -s "$key_file" ]; then
  # A key of seven upper-case letters, made for this working tree only.
  key=$(head -c 4096 /dev/urandom | LC_ALL=C tr -dc 'A-Z' | cut -c1-7)
  (umask 077 && echo "$key" >"$key_file")
fi
chmod 600 "$key_file"
# The tool takes the password from standard input only.
echo demo | env -u LADOMAT_KEY "$build/ladomat_crypt" --key-file "$key_file" \
  config "$work/Files/Quarvelin.Ini" LOGIN=gzimport PASS DB_SYSTEM=ORACLE NET8=GZDEMO

db="$work/gzsystem.db"
rm -f "$db"
sqlite3 "$db" <"$root/schema/sqlite.sql"
sqlite3 "$db" "insert into GZS401ZLS (ZLSTRM,ZLSLES,ZLSZKO) values ('TERM01','01','00000');"

cd "$work/Ladomat/bin"
status=0
# Every sample there is, one per file type.
for sample in "$root"/samples/sample.*; do
  type=${sample##*.}
  cp "$sample" "in.$type"
  if LADOMAT_DB="sqlite:$db" LADOMAT_KEY= "$build/Ladomat_Oracle" "in.$type" "$type"; then
    echo "$type: exit 0"
  else
    rc=$?; status=1; echo "$type: exit $rc"
  fi
done
echo "--- $work/Quarvelin_php/log/ladomat.log"
tail -n 25 "$work/Quarvelin_php/log/ladomat.log"
echo "--- rows"
for table in $(sqlite3 "$db" "select name from sqlite_master where type = 'table' order by name"); do
  echo "$table: $(sqlite3 "$db" "select count(*) from $table")"
done
exit $status
