#!/usr/bin/env bash
# Runs one import the way a scheduler does and turns its exit code into one line:
#   ladomat-job.sh <installation folder> <source file> <file type> [UPD] [/MAXDEL:...]
# The import runs in <installation folder>/Ladomat/bin, where every path of the program
# counts from. Exit code: the program's (0 imported; 90 no source file, unknown file type or
# wrong arguments of the program; 95 /MAXDEL threshold reached, nothing changed; 99 failed),
# or 91 when the wrapper could not start the program at all (too few arguments, no folder
# <installation folder>/Ladomat/bin, no program in it). On a failure it names the work file
# the run left for repair and the command that runs it again.
#
# A threshold in percent needs its "%" escaped for the scheduler. cron cuts a command at an
# unescaped "%" (the rest goes to standard input, and an "|| logger" alert behind it is lost):
# write "\%" in a crontab. systemd reads "%" as a specifier: write "%%" in a unit. Both reach
# the program as /MAXDEL:10% (scripts/check-scheduler-lines.sh checks these two lines):
#   15 2 * * * /opt/gz/Ladomat/bin/ladomat-job.sh /opt/gz /srv/import/mgsst20p.20p 20P /MAXDEL:10\% || logger -t ladomat "20P import failed"
#   ExecStart=/opt/gz/Ladomat/bin/ladomat-job.sh /opt/gz /srv/import/mgsst20p.20p 20P /MAXDEL:10%%
# The Windows Task Scheduler passes "%" as it is.
set -u
readonly kNotStarted=91
if [ $# -lt 3 ]; then
  echo "usage: $0 <installation folder> <source file> <file type> [UPD] [/MAXDEL:...]" >&2
  exit $kNotStarted
fi
install_dir=$1
shift
bin="$install_dir/Ladomat/bin"
log="$install_dir/Quarvelin_php/log/ladomat.log"
cd "$bin" 2>/dev/null || {
  echo "ladomat: not started (exit $kNotStarted): no installation folder $bin" >&2
  exit $kNotStarted
}
program=./Ladomat_Oracle
[ -x "$program" ] || program=./Ladomat_Oracle.exe
[ -x "$program" ] || {
  echo "ladomat: not started (exit $kNotStarted): no program Ladomat_Oracle in $bin" >&2
  exit $kNotStarted
}
"$program" "$@"
code=$?

source_file=$1
type=$2
# The program's work name: the source cut at its last "." (folders included), plus ".wrk".
case $source_file in
  *.*) work="${source_file%.*}.wrk" ;;
  *) work="$source_file.wrk" ;;
esac
# The command that runs the work file again, in the program's working directory.
rerun() {
  local args=("$work" "${@:3}") dropped=() a
  if [ "$1" = without-maxdel ]; then
    for a in "${args[@]}"; do
      case ${a^^} in *MAXDEL*) ;; *) dropped+=("$a") ;; esac
    done
    args=("${dropped[@]}")
  fi
  printf 'cd %q && %q' "$bin" "$program"
  printf ' %q' "${args[@]}"
  printf '\n'
}
repair() {  # <rerun mode> <type and further arguments...>
  if [ -f "$work" ]; then
    echo "ladomat: work file left for repair: $work" >&2
    if [ "$code" = 90 ]; then
      # Without a new source the work file is an earlier run's delivery (the log's
      # "Ladomat: Die Quelldatei ..." line says so): check it before running it again.
      echo "ladomat: it may hold an earlier delivery; check the log and the file before running it again" >&2
    fi
    echo "ladomat: to run it again: $(rerun "$@")" >&2
  else
    echo "ladomat: no work file $work (the source file was not taken over)" >&2
  fi
}

case $code in
  0) echo "ladomat: $type import of $source_file succeeded" ;;
  90) echo "ladomat: $type import of $source_file not done (exit 90: no source file, unknown file type or wrong arguments), see $log" >&2
      repair same "$@" ;;
  95) echo "ladomat: $type import of $source_file STOPPED (exit 95): the sweep would delete more rows than /MAXDEL allows; nothing changed, see $log" >&2
      echo "ladomat: check the file (ladomat_check --db) before running it past the threshold" >&2
      repair without-maxdel "$@" ;;
  99) echo "ladomat: $type import of $source_file FAILED (exit 99), see $log" >&2
      repair same "$@" ;;
  *) echo "ladomat: $type import of $source_file ended with unexpected exit code $code, see $log" >&2
     repair same "$@" ;;
esac
exit "$code"
