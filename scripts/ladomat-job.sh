#!/usr/bin/env bash
# Runs one import the way a scheduler does and turns its exit code into one line:
#   ladomat-job.sh <installation folder> <source file> <file type> [UPD] [/MAXDEL:...]
# The import runs in <installation folder>/Ladomat/bin, where every path of the program
# counts from. Exit code: the program's (0 imported; 90 wrong call or no file; 95 /MAXDEL
# threshold reached, nothing changed; 99 failed).
#
# A threshold in percent needs its "%" escaped for the scheduler. cron cuts a command at an
# unescaped "%" (the rest goes to standard input, and an "|| logger" alert behind it is lost):
# write "\%" in a crontab. systemd reads "%" as a specifier: write "%%" in a unit. Both reach
# the program as /MAXDEL:10% (scripts/check-scheduler-lines.sh checks these two lines):
#   15 2 * * * /opt/gz/Ladomat/bin/ladomat-job.sh /opt/gz /srv/import/mgsst20p.20p 20P /MAXDEL:10\% || logger -t ladomat "20P import failed"
#   ExecStart=/opt/gz/Ladomat/bin/ladomat-job.sh /opt/gz /srv/import/mgsst20p.20p 20P /MAXDEL:10%%
# The Windows Task Scheduler passes "%" as it is.
set -u
if [ $# -lt 3 ]; then
  echo "usage: $0 <installation folder> <source file> <file type> [UPD] [/MAXDEL:...]" >&2
  exit 90
fi
install_dir=$1
shift
bin="$install_dir/Ladomat/bin"
cd "$bin" || { echo "ladomat: no working directory $bin" >&2; exit 90; }
program=./Ladomat_Oracle
[ -x "$program" ] || program=./Ladomat_Oracle.exe
"$program" "$@"
code=$?
case $code in
  0) echo "ladomat: $2 import of $1 succeeded" ;;
  90) echo "ladomat: $2 import of $1 not started (exit 90: arguments, file or type)" >&2 ;;
  95) echo "ladomat: $2 import of $1 STOPPED (exit 95): the sweep would delete more rows than /MAXDEL allows; nothing changed, see $install_dir/Quarvelin_php/log/ladomat.log" >&2 ;;
  99) echo "ladomat: $2 import of $1 FAILED (exit 99), see $install_dir/Quarvelin_php/log/ladomat.log" >&2 ;;
  *) echo "ladomat: $2 import of $1 ended with unexpected exit code $code" >&2 ;;
esac
exit "$code"
