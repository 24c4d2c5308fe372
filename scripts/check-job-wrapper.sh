#!/usr/bin/env bash
# Checks what scripts/ladomat-job.sh says and returns for each ending of a run: its own exit
# code, the file it names as holding the delivery still to be imported, and the command it
# offers, which is run here and must reach the program with the arguments and settings
# expected. The runs are those of a stand-in program that ends with STUB_EXIT, takes the
# source over as its work file when STUB_TAKE is set, and writes a start and a summary line
# into the log as the program does (STUB_SUMMARY: the summary's Lieferung value, "plain" for
# a summary without that field, unset for no lines). Given the path of the real program, the
# endings before the rename are checked with it too.
#   check-job-wrapper.sh [<Ladomat_Oracle>]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
real_program=${1:+$(cd "$(dirname "$1")" && pwd)/$(basename "$1")}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
job="$root/scripts/ladomat-job.sh"
gz="$tmp/gz"
bin="$gz/Ladomat/bin"
in="$tmp/in box"  # a blank in the path: the offered command must quote it
mkdir -p "$bin" "$gz/Quarvelin_php/log" "$in"
cat > "$bin/Ladomat_Oracle" <<'STUB'
#!/bin/sh
[ -z "${STUB_RECORD:-}" ] || {
  printf '%s\n' "$@" > "$STUB_RECORD.args"
  env | grep -E '^(LADOMAT_[A-Z_]*|NLS_LANG)=' | sort > "$STUB_RECORD.env"
}
[ -z "${STUB_TAKE:-}" ] || mv -f "$1" "${1%.*}.wrk"
[ -z "${STUB_NEW:-}" ] || : > "$1"   # a new delivery arrives while the run goes on
log=../../Quarvelin_php/log/ladomat.log
tag=
[ "${LADOMAT_LOG_TAG:-0}" = 0 ] || tag="[20P $$] "
line() { printf '2026-12-14 03:00:00 %s%s\n' "$tag" "$1" >> "$log"; }
if [ -n "${STUB_SUMMARY:-}" ]; then
  line "Ladomat: Start Dateityp=20P Prozess=$$ Version=1 Optionen='keine' Quelldatei='$1' Arbeitsdatei='x'"
  field=" Lieferung=$STUB_SUMMARY"
  [ "$STUB_SUMMARY" != plain ] || field=
  line "Ladomat: Ende Dateityp=20P Ergebnis=x Exitcode=${STUB_EXIT:-0}$field gelesen=0 aktualisiert=0 Versuche=1 Sekunden=0 Prozess=$$"
  # Another run that shares the log ends after it (a Windows build's line, with CR LF),
  # after rotating the log.
  [ -z "${STUB_ROTATE:-}" ] || mv "$log" ../../Quarvelin_php/log/ladomat.old
  [ -z "${STUB_OTHER:-}" ] || printf '2026-12-14 03:00:00 Ladomat: Ende Dateityp=IDN Ergebnis=zurueckgerollt Exitcode=99 Lieferung=%s gelesen=0 Prozess=1\r\n' "$STUB_OTHER" >> "$log"
fi
exit "${STUB_EXIT:-0}"
STUB
chmod +x "$bin/Ladomat_Oracle"

fail() { echo "check-job-wrapper: $*" >&2; exit 1; }
case_name=""
# Runs the wrapper without deployment settings of the caller; stdout in $tmp/out, stderr in
# $tmp/err.
run() {  # <expected exit> <wrapper arguments...>
  local want=$1 got=0; shift
  env -u LADOMAT_DB -u LADOMAT_KEY -u LADOMAT_LOG_TAG -u LADOMAT_WAIT_SCALE -u NLS_LANG \
    ${SETTINGS[@]+"${SETTINGS[@]}"} bash "$job" "$@" >"$tmp/out" 2>"$tmp/err" || got=$?
  [ "$got" = "$want" ] || fail "$case_name: exit $got, expected $want: $(cat "$tmp/err")"
}
SETTINGS=()
says() { grep -qF -- "$1" "$tmp/err" || fail "$case_name: expected '$1' in: $(cat "$tmp/err")"; }
never_says() { ! grep -qF -- "$1" "$tmp/err" || fail "$case_name: '$1' in: $(cat "$tmp/err")"; }
# Runs the offered command as an operator would paste it (into a shell with LADOMAT_KEY set)
# and compares what reached the program.
rerun_gives() {  # <expected arguments...>
  local cmd
  cmd=$(sed -n 's/^ladomat: to run it again: //p' "$tmp/err")
  [ -n "$cmd" ] || fail "$case_name: no command offered: $(cat "$tmp/err")"
  env -i PATH="$PATH" LADOMAT_KEY=s3cret STUB_RECORD="$tmp/rerun" bash -c "$cmd" ||
    fail "$case_name: the command failed: $cmd"
  [ "$(cat "$tmp/rerun.args")" = "$(printf '%s\n' "$@")" ] ||
    fail "$case_name: the command passed [$(tr '\n' ' ' <"$tmp/rerun.args")], expected [$*]: $cmd"
}
rerun_env_is() {  # <expected settings, one NAME=value each>
  [ "$(cat "$tmp/rerun.env")" = "$(printf '%s\n' "$@")" ] ||
    fail "$case_name: the command set [$(tr '\n' ' ' <"$tmp/rerun.env")], expected [$*]"
}
src="$in/mgsst20p.20p"
work="$in/mgsst20p.wrk"
fresh() {  # <case name> <files there before the run: source, work>
  case_name=$1; shift
  rm -f "$src" "$work" "$gz/Quarvelin_php/log/"*
  # Earlier runs' lines: the log is longer than what a run writes after a rotation.
  printf '2026-12-13 03:00:00 Ladomat: Ende Dateityp=20P Ergebnis=importiert Exitcode=0 Lieferung=keine Prozess=%s\n' \
    $(seq 1 40) > "$gz/Quarvelin_php/log/ladomat.log"
  local f
  for f in "$@"; do
    case $f in source) echo new > "$src" ;; work) echo imported > "$work" ;; esac
  done
}

# The wrapper's own ending.
fresh "too few arguments"
run 91 "$gz" only-two
says "usage:"
fresh "no installation folder"
run 91 "$tmp/nowhere" "$src" 20P
says "no installation folder $tmp/nowhere/Ladomat/bin"

fresh "success" source
STUB_EXIT=0 STUB_TAKE=1 STUB_SUMMARY=keine run 0 "$gz" "$src" 20P
grep -qF "succeeded" "$tmp/out" || fail "$case_name: no success line"

# The run took the delivery over and failed on it: the work file is offered, from the
# summary line and, where the line lacks the field, from the files.
for summary in Arbeitsdatei plain ""; do
  fresh "99 after the rename (summary: '$summary')" source work
  STUB_EXIT=99 STUB_TAKE=1 STUB_SUMMARY=$summary run 99 "$gz" "$src" 20P UPD
  says "work file left for repair: $work"
  rerun_gives "$work" 20P UPD
  fresh "95 (summary: '$summary')" source
  STUB_EXIT=95 STUB_TAKE=1 STUB_SUMMARY=$summary run 95 "$gz" "$src" 20P /MAXDEL:10%
  says "check the file (ladomat_check --db)"
  rerun_gives "$work" 20P
  fresh "unknown type (summary: '$summary')" source
  STUB_EXIT=90 STUB_TAKE=1 STUB_SUMMARY=$summary run 90 "$gz" "$src" 2XP
  says "work file left for repair: $work"
  says "the file type '2XP' is not known to the program"
done

# A 99 before the rename (database down, no key): the delivery is still the source, and the
# earlier work file, imported the night before, is not offered.
for summary in Quelldatei plain ""; do
  fresh "99 before the rename (summary: '$summary')" source work
  STUB_EXIT=99 STUB_SUMMARY=$summary run 99 "$gz" "$src" 20P UPD
  says "the delivery was not taken over: it is still $src"
  says "the work file $work is an earlier run's, not this delivery"
  never_says "left for repair"
  rerun_gives "$src" 20P UPD
done

# No new delivery: an earlier work file is never offered for a run.
for summary in keine plain ""; do
  fresh "no source, earlier work file (summary: '$summary')" work
  STUB_EXIT=90 STUB_SUMMARY=$summary run 90 "$gz" "$src" 20P
  says "no new delivery: $src is not there"
  says "the work file $work is an earlier run's and may have been imported already"
  never_says "to run it again"
  fresh "no source, no work file (summary: '$summary')"
  STUB_EXIT=99 STUB_SUMMARY=$summary run 99 "$gz" "$src" 20P
  says "no work file $work"
  never_says "to run it again"
done

# A file the summary line names that is gone by now is not offered.
fresh "the source named by the summary line is gone"
STUB_EXIT=99 STUB_SUMMARY=Quelldatei run 99 "$gz" "$src" 20P
says "$src is no longer there: no command is offered"
never_says "to run it again"

# A source that cannot be read (a dangling link) is still the delivery.
fresh "dangling link as source" work
ln -s "$in/gone.20p" "$src"
STUB_EXIT=90 run 90 "$gz" "$src" 20P
says "the delivery was not taken over: it is still $src"
says "$src cannot be read"
rerun_gives "$src" 20P

# The summary line is the run's own: found by its process id among lines of other runs,
# with the log tag, and across a rotation of the log; it wins over the files (a new delivery
# arrived while the failed run went on).
for variant in plain tag rotated; do
  fresh "summary line among others ($variant)" source
  SETTINGS=()
  [ $variant != tag ] || SETTINGS=(LADOMAT_LOG_TAG=1)
  rotate=
  [ $variant != rotated ] || rotate=1
  STUB_EXIT=99 STUB_TAKE=1 STUB_NEW=1 STUB_OTHER=Quelldatei STUB_ROTATE=$rotate \
    STUB_SUMMARY=Arbeitsdatei run 99 "$gz" "$src" 20P
  says "work file left for repair: $work"
  never_says "not taken over"
  SETTINGS=()
done

# An argument the program refuses is left out of the command; a threshold on the type
# argument leaves its first three characters as the type.
while IFS='|' read -r given refused expected; do
  read -r -a given_args <<<"$given"
  read -r -a expected_args <<<"$expected"
  fresh "refused threshold: $given" source
  STUB_EXIT=90 run 90 "$gz" "$src" "${given_args[@]}"
  if [ -n "$refused" ]; then
    says "'$refused' is no threshold the program takes"
  else
    never_says "is no threshold"
  fi
  says "the delivery was not taken over"
  rerun_gives "$src" "${expected_args[@]}"
done <<'CASES'
20P /MAXDEL=10|/MAXDEL=10|20P
20P UPD /maxdel:10x|/maxdel:10x|20P UPD
20P/MAXDEL:5 UPD|20P/MAXDEL:5|20P UPD
20p/maxdel:5|20p/maxdel:5|20p
20P /MAXDEL:5 /MAXDEL:7|/MAXDEL:7|20P /MAXDEL:5
20P /MAXDEL:101%|/MAXDEL:101%|20P
20P -MAXDEL:10 /MAXDEL:10%|-MAXDEL:10|20P /MAXDEL:10%
20P /maxdel:100%||20P /maxdel:100%
20P UPD /MAXDEL:999999999||20P UPD /MAXDEL:999999999
CASES

# The deployment settings of the run are kept; the key only as a reference to the variable.
fresh "deployment settings" source
SETTINGS=("LADOMAT_DB=sqlite:../../data base.db" LADOMAT_KEY=s3cret LADOMAT_LOG_TAG=1
          LADOMAT_WAIT_SCALE=0 NLS_LANG=GERMAN_GERMANY.WE8MSWIN1252)
STUB_EXIT=99 STUB_TAKE=1 STUB_SUMMARY=Arbeitsdatei run 99 "$gz" "$src" 20P UPD
SETTINGS=()
# shellcheck disable=SC2016  # the reference, as printed
says 'LADOMAT_KEY="$LADOMAT_KEY"'
never_says "s3cret"
rerun_gives "$work" 20P UPD
rerun_env_is "LADOMAT_DB=sqlite:../../data base.db" LADOMAT_KEY=s3cret LADOMAT_LOG_TAG=1 \
  LADOMAT_WAIT_SCALE=0 NLS_LANG=GERMAN_GERMANY.WE8MSWIN1252
fresh "no deployment settings" source
STUB_EXIT=99 STUB_TAKE=1 run 99 "$gz" "$src" 20P
rerun_gives "$work" 20P
rerun_env_is LADOMAT_KEY=s3cret
never_says "LADOMAT_"

# The real program, ending before it takes the source over.
if [ -n "$real_program" ]; then
  rm -f "$bin/Ladomat_Oracle"
  ln -s "$real_program" "$bin/Ladomat_Oracle"
  mkdir -p "$gz/Files"
  fresh "the program without a key" source work
  SETTINGS=(LADOMAT_WAIT_SCALE=0)
  run 99 "$gz" "$src" 20P UPD
  says "the delivery was not taken over: it is still $src"
  says "the work file $work is an earlier run's, not this delivery"
  grep -q "Kein Schluessel" "$gz/Quarvelin_php/log/ladomat.log" ||
    fail "$case_name: the program did not refuse for the key"
  fresh "the program with a misspelled threshold" source
  run 90 "$gz" "$src" 20P /MAXDEL=10
  says "'/MAXDEL=10' is no threshold the program takes"
  says "the delivery was not taken over: it is still $src"
  grep -q "Ungueltige Loeschgrenze '/MAXDEL=10'" "$gz/Quarvelin_php/log/ladomat.log" ||
    fail "$case_name: the program did not refuse the threshold"
  SETTINGS=()
fi
echo "ladomat-job.sh names the file that holds the delivery and the command that runs it again"
