#!/usr/bin/env bash
# Checks what scripts/ladomat-job.sh says and returns for each ending of a run, against a
# stand-in program that ends with the code in STUB_EXIT and leaves a work file when asked.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
job="$root/scripts/ladomat-job.sh"
mkdir -p "$tmp/gz/Ladomat/bin" "$tmp/in"
cat > "$tmp/gz/Ladomat/bin/Ladomat_Oracle" <<'STUB'
#!/bin/sh
[ -n "${STUB_WORK:-}" ] && : > "$STUB_WORK"
exit "${STUB_EXIT:-0}"
STUB
chmod +x "$tmp/gz/Ladomat/bin/Ladomat_Oracle"

fail() { echo "check-job-wrapper: $*" >&2; exit 1; }
run() {  # <expected exit> <wrapper arguments...>; stderr in $tmp/err
  local want=$1 got=0; shift
  bash "$job" "$@" >"$tmp/out" 2>"$tmp/err" || got=$?
  [ "$got" = "$want" ] || fail "ladomat-job.sh $*: exit $got, expected $want: $(cat "$tmp/err")"
}
says() { grep -qF -- "$1" "$tmp/err" || fail "expected '$1' in: $(cat "$tmp/err")"; }

run 91 "$tmp/gz" only-two
says "usage:"
run 91 "$tmp/nowhere" "$tmp/in/a.20p" 20P
says "no installation folder $tmp/nowhere/Ladomat/bin"

work="$tmp/in/mgsst20p.wrk"
STUB_EXIT=99 STUB_WORK=$work run 99 "$tmp/gz" "$tmp/in/mgsst20p.20p" 20P UPD
says "work file left for repair: $work"
says "to run it again: cd $tmp/gz/Ladomat/bin && ./Ladomat_Oracle $work 20P UPD"
STUB_EXIT=95 STUB_WORK=$work run 95 "$tmp/gz" "$tmp/in/mgsst20p.20p" 20P /MAXDEL:10%
says "to run it again: cd $tmp/gz/Ladomat/bin && ./Ladomat_Oracle $work 20P"
! grep "to run it again" "$tmp/err" | grep -qi maxdel || fail "the rerun after 95 keeps /MAXDEL"
STUB_EXIT=90 run 90 "$tmp/gz" "$tmp/in/mgsst20p.20p" 20P
says "it may hold an earlier delivery"
rm -f "$work"
STUB_EXIT=90 run 90 "$tmp/gz" "$tmp/in/mgsst20p.20p" 20P
says "no work file $work"
STUB_EXIT=0 run 0 "$tmp/gz" "$tmp/in/mgsst20p.20p" 20P
grep -qF "succeeded" "$tmp/out" || fail "no success line"
echo "ladomat-job.sh names the work file and the command that reruns it"
