#!/usr/bin/env bash
# Checks what scripts/ladomat-job.sh says and returns for each ending of a run: its own exit
# code, the file it names as holding the delivery still to be imported, and the command it
# offers, which is run here and must reach the program with the arguments and settings
# expected. The runs are those of a stand-in program that ends with STUB_EXIT, takes the
# source over as its work file when STUB_TAKE is set, and writes a start and a summary line
# into the log as the program does (STUB_SUMMARY: the summary's Lieferung value, "plain" for
# a summary without that field, unset for no lines; STUB_REFUSE: a deployment setting it
# refuses between them, as the program logs it). Given the path of the real program, the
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
mkdir -p "$bin" "$gz/Quarvelin_php/log" "$in" "$tmp/stub"
stub="$tmp/stub/Ladomat_Oracle"
cat > "$stub" <<'STUB'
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
  # Another run starts meanwhile and stays open.
  [ -z "${STUB_OTHER_OPEN:-}" ] ||
    printf '2026-12-14 03:00:00 Ladomat: Start Dateityp=IDN Prozess=1 Version=1\n' >> "$log"
  case ${STUB_REFUSE:-} in
    "") ;;
    LADOMAT_LOG_TAG) line "Ladomat: [20P $$] Die Einstellung LADOMAT_LOG_TAG ist ungueltig (erlaubt: nicht gesetzt, 0 oder 1)." ;;
    *) line "Die Einstellung $STUB_REFUSE ist ungueltig (erlaubt: ...)." ;;
  esac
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
chmod +x "$stub"
use_program() { ln -sfn "$1" "$bin/Ladomat_Oracle"; }
use_program "$stub"

fail() { echo "check-job-wrapper: $*" >&2; exit 1; }
case_name=""
# Runs the wrapper without deployment settings of the caller; stdout in $tmp/out, stderr in
# $tmp/err.
# The wrapper is started in RUN_FROM (the test's folder when unset).
run() {  # <expected exit> <wrapper arguments...>
  local want=$1 got=0; shift
  (cd "${RUN_FROM:-.}" &&
    env -u LADOMAT_DB -u LADOMAT_KEY -u LADOMAT_LOG_TAG -u LADOMAT_WAIT_SCALE -u NLS_LANG \
      ${SETTINGS[@]+"${SETTINGS[@]}"} bash "$job" "$@") >"$tmp/out" 2>"$tmp/err" || got=$?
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
  (cd / && env -i PATH="$PATH" LADOMAT_KEY=s3cret STUB_RECORD="$tmp/rerun" bash -c "$cmd") ||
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

# A relative installation folder counts from where the wrapper was started: the log is found
# (a new delivery arriving during the run does not make the failed work file an earlier
# run's), named by its absolute path, and the command runs from any folder.
fresh "relative installation folder" source
RUN_FROM=$tmp STUB_EXIT=99 STUB_TAKE=1 STUB_NEW=1 STUB_SUMMARY=Arbeitsdatei \
  run 99 "$(basename "$gz")" "$src" 20P
says "see $gz/Quarvelin_php/log/ladomat.log"
says "work file left for repair: $work"
never_says "not taken over"
rerun_gives "$work" 20P

# A deployment setting the run refused is named and left out of the command; the others stay.
# The run's own refusal line is found by its tag or its note's label, or as the one open run's.
# A line that may be another run's, a setting the run stopped before, and a run without lines
# in the log (/D) are judged by the program's rule.
refused_by_run() { says "the run refused the setting $1 (see the log): correct it in the task; the command below leaves it out"; }
refused_by_rule() { says "the setting $1 is one the program refuses"; }
while IFS='|' read -r what stub_vars settings refused checked kept_env; do
  read -r -a stub_vars <<<"$stub_vars"
  read -r -a SETTINGS <<<"$settings"
  fresh "refused setting: $what" source
  ([ ${#stub_vars[@]} -eq 0 ] || export "${stub_vars[@]}"; STUB_EXIT=99 run 99 "$gz" "$src" 20P)
  SETTINGS=()
  for a in $refused; do refused_by_run "$a"; done
  for a in $checked; do refused_by_rule "$a"; done
  [ -n "$refused$checked" ] || never_says "setting"
  rerun_gives "$src" 20P
  read -r -a kept_env <<<"$kept_env"
  rerun_env_is "${kept_env[@]}"
done <<'CASES'
untagged, the one open run|STUB_SUMMARY=Quelldatei STUB_REFUSE=LADOMAT_WAIT_SCALE|LADOMAT_WAIT_SCALE=abc LADOMAT_DB=sqlite:x NLS_LANG=G|LADOMAT_WAIT_SCALE=abc||LADOMAT_DB=sqlite:x LADOMAT_KEY=s3cret NLS_LANG=G
tagged, another run open|STUB_SUMMARY=Quelldatei STUB_REFUSE=LADOMAT_WAIT_SCALE STUB_OTHER_OPEN=1|LADOMAT_WAIT_SCALE=abc LADOMAT_LOG_TAG=1|LADOMAT_WAIT_SCALE=abc||LADOMAT_KEY=s3cret LADOMAT_LOG_TAG=1
a note naming the run, another run open|STUB_SUMMARY=Quelldatei STUB_REFUSE=LADOMAT_LOG_TAG STUB_OTHER_OPEN=1|LADOMAT_LOG_TAG=yes|LADOMAT_LOG_TAG=yes||LADOMAT_KEY=s3cret
untagged, another run open, refused by the rule|STUB_SUMMARY=Quelldatei STUB_REFUSE=LADOMAT_DB STUB_OTHER_OPEN=1|LADOMAT_DB=bogus:x LADOMAT_WAIT_SCALE=0||LADOMAT_DB=bogus:x|LADOMAT_KEY=s3cret LADOMAT_WAIT_SCALE=0
untagged, another run open, taken by the rule|STUB_SUMMARY=Quelldatei STUB_REFUSE=LADOMAT_WAIT_SCALE STUB_OTHER_OPEN=1|LADOMAT_WAIT_SCALE=0.5|||LADOMAT_KEY=s3cret LADOMAT_WAIT_SCALE=0.5
the settings the run stopped before|STUB_SUMMARY=Quelldatei STUB_REFUSE=LADOMAT_WAIT_SCALE|LADOMAT_WAIT_SCALE=abc LADOMAT_LOG_TAG=yes LADOMAT_DB=sqlite:x|LADOMAT_WAIT_SCALE=abc|LADOMAT_LOG_TAG=yes|LADOMAT_DB=sqlite:x LADOMAT_KEY=s3cret
no line of the run in the log|STUB_REFUSE=LADOMAT_WAIT_SCALE|LADOMAT_WAIT_SCALE=inf LADOMAT_LOG_TAG=1 LADOMAT_DB=bogus:x||LADOMAT_WAIT_SCALE=inf LADOMAT_DB=bogus:x|LADOMAT_KEY=s3cret LADOMAT_LOG_TAG=1
a database down: nothing refused|STUB_SUMMARY=Quelldatei|LADOMAT_WAIT_SCALE=abc|||LADOMAT_KEY=s3cret LADOMAT_WAIT_SCALE=abc
CASES

# The program's rule for each setting, as the wrapper applies it where the log does not say.
while read -r name value verdict; do
  [ "$value" != "''" ] || value=""
  fresh "the rule for $name='$value'" source
  SETTINGS=("$name=$value")
  STUB_EXIT=99 run 99 "$gz" "$src" 20P
  SETTINGS=()
  if [ "$verdict" = refused ]; then
    refused_by_rule "$name=$(printf '%q' "$value")"
  else
    never_says "setting"
  fi
done <<'CASES'
LADOMAT_WAIT_SCALE abc refused
LADOMAT_WAIT_SCALE 1x refused
LADOMAT_WAIT_SCALE inf refused
LADOMAT_WAIT_SCALE nan refused
LADOMAT_WAIT_SCALE -1 refused
LADOMAT_WAIT_SCALE 101 refused
LADOMAT_WAIT_SCALE 100.5 refused
LADOMAT_WAIT_SCALE 0 kept
LADOMAT_WAIT_SCALE 2.5 kept
LADOMAT_WAIT_SCALE 100 kept
LADOMAT_WAIT_SCALE 1e2 kept
LADOMAT_WAIT_SCALE -0 kept
LADOMAT_LOG_TAG yes refused
LADOMAT_LOG_TAG 2 refused
LADOMAT_LOG_TAG 0 kept
LADOMAT_LOG_TAG 1 kept
LADOMAT_DB bogus:x refused
LADOMAT_DB sqlite: refused
LADOMAT_DB SQLITE:x refused
LADOMAT_DB sqlite:x kept
CASES

# The real program, ending before it takes the source over.
if [ -n "$real_program" ]; then
  use_program "$real_program"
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
  # What only looks like /MAXDEL the program refuses by its own rule; the wrapper takes the
  # refused argument from the run's note and leaves it out of the command.
  while IFS='|' read -r given refused expected; do
    read -r -a given_args <<<"$given"
    read -r -a expected_args <<<"$expected"
    fresh "the program refusing the lookalike $refused" source
    run 90 "$gz" "$src" "${given_args[@]}"
    says "'$refused' is no threshold the program takes"
    use_program "$stub"
    rerun_gives "$src" "${expected_args[@]}"
    use_program "$real_program"
  done <<'CASES'
20P /MAXDL:5|/MAXDL:5|20P
20P UPD /MAX-DEL:5|/MAX-DEL:5|20P UPD
20P/MAXDL:5 UPD|20P/MAXDL:5|20P UPD
20P /ＭＡＸＤＥＬ:5|/ＭＡＸＤＥＬ:5|20P
CASES
  # A setting the program refuses, from its own line; the command, run by the stand-in,
  # passes the other settings.
  while read -r name value; do
    fresh "the program refusing $name=$value" source
    SETTINGS=(LADOMAT_KEY=s3cret LADOMAT_WAIT_SCALE=0 NLS_LANG=G "$name=$value")
    run 99 "$gz" "$src" 20P
    SETTINGS=()
    grep -q "Die Einstellung $name ist ungueltig" "$gz/Quarvelin_php/log/ladomat.log" ||
      fail "$case_name: the program did not refuse the setting"
    refused_by_run "$name=$value"
    use_program "$stub"
    rerun_gives "$src" 20P
    use_program "$real_program"
    expected=(LADOMAT_KEY=s3cret LADOMAT_WAIT_SCALE=0 NLS_LANG=G)
    [ "$name" != LADOMAT_WAIT_SCALE ] || expected=(LADOMAT_KEY=s3cret NLS_LANG=G)
    rerun_env_is "${expected[@]}"
  done <<'CASES'
LADOMAT_WAIT_SCALE abc
LADOMAT_LOG_TAG yes
LADOMAT_DB bogus:x
CASES
fi
echo "ladomat-job.sh names the file that holds the delivery and the command that runs it again"
