#!/usr/bin/env bash
# Runs one import the way a scheduler does and turns its exit code into one line:
#   ladomat-job.sh <installation folder> <source file> <file type> [UPD] [/MAXDEL:...]
# The import runs in <installation folder>/Ladomat/bin, where every path of the program
# counts from. Exit code: the program's (0 imported; 90 wrong call or no file; 95 /MAXDEL
# threshold reached, nothing changed; 99 failed).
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
