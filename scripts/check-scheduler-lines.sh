#!/usr/bin/env bash
# Checks that the scheduler lines of the deployment guide and of ladomat-job.sh pass a
# percentage threshold to the program as /MAXDEL:10%: it takes the crontab line written with
# "\%" and the systemd ExecStart= line written with "%%", applies to each the rule of its
# scheduler for "%", runs it against a stand-in program that records its arguments, and
# compares them.
#   cron:    an unescaped "%" ends the command (the rest goes to its standard input as lines);
#            "\%" is a "%"; the command then runs under /bin/sh.
#   systemd: "%%" is a "%" (a lone "%" starts a specifier); ExecStart= splits at blanks and runs
#            the program without a shell.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$tmp/bin" "$tmp/path"
# The stand-ins: the program records its arguments, one a line; logger records its call.
cat > "$tmp/bin/Ladomat_Oracle" <<STUB
#!/bin/sh
printf '%s\n' "\$@" > "$tmp/args"
STUB
printf '#!/bin/sh\necho logger "$@" >> "%s/logger"\n' "$tmp" > "$tmp/path/logger"
chmod +x "$tmp/bin/Ladomat_Oracle" "$tmp/path/logger"

fail() { echo "check-scheduler-lines: $*" >&2; exit 1; }

# cron's reading of a command: "\%" gives "%", an unescaped "%" ends it.
cron_command() {
  local line=$1 out="" i c
  for ((i = 0; i < ${#line}; i++)); do
    c=${line:i:1}
    if [ "$c" = '\' ] && [ "${line:i+1:1}" = '%' ]; then out+='%'; i=$((i + 1)); continue; fi
    [ "$c" = '%' ] && break
    out+=$c
  done
  printf '%s' "$out"
}

# The command of a crontab entry: the line without its five time fields.
crontab_command() { sed -E 's/^[[:space:]]*([^[:space:]]+[[:space:]]+){5}//' <<<"$1"; }

expect_args() {  # <where> <expected arguments...>
  local where=$1; shift
  [ -f "$tmp/args" ] || fail "$where: the program was not started"
  local got; got=$(cat "$tmp/args")
  local want; want=$(printf '%s\n' "$@")
  [ "$got" = "$want" ] || fail "$where: the program received [$(tr '\n' ' ' <<<"$got")], expected [$*]"
  rm -f "$tmp/args"
}

run_cron_line() {  # <where> <crontab line>
  local cmd; cmd=$(cron_command "$(crontab_command "$2")")
  cmd=${cmd//\/opt\/gz\/Ladomat\/bin/$tmp/bin}
  (cd "$tmp" && PATH="$tmp/path:$PATH" sh -c "$cmd" </dev/null) || fail "$1: the command failed: $cmd"
}

run_systemd_line() {  # <where> <ExecStart= line>
  local value=${2#*ExecStart=}
  value=${value//%%/%}
  value=${value//\/opt\/gz\/Ladomat\/bin/$tmp/bin}
  local -a argv
  read -r -a argv <<<"$value"
  "${argv[@]}" || fail "$1: the command failed: ${argv[*]}"
}

guide="$root/docs/deployment.md"
job="$root/scripts/ladomat-job.sh"
cron_line=$(grep -m1 -E '^[[:space:]]*[0-9].*Ladomat_Oracle .*/MAXDEL:10\\%' "$guide") ||
  fail "no crontab line with /MAXDEL:10\\% in $guide"
unit_line=$(grep -m1 -E '^[[:space:]]*ExecStart=.*/MAXDEL:10%%' "$guide") ||
  fail "no ExecStart= line with /MAXDEL:10%% in $guide"
job_cron=$(grep -m1 -E '^#[[:space:]]+[0-9].*ladomat-job\.sh .*/MAXDEL:10\\%' "$job" | sed -E 's/^#[[:space:]]+//') ||
  fail "no crontab line with /MAXDEL:10\\% in the comments of $job"
job_unit=$(grep -m1 -E '^#[[:space:]]+ExecStart=.*/MAXDEL:10%%' "$job" | sed -E 's/^#[[:space:]]+//') ||
  fail "no ExecStart= line with /MAXDEL:10%% in the comments of $job"

run_cron_line "crontab line of the guide" "$cron_line"
expect_args "crontab line of the guide" /srv/import/mgsst20p.20p 20P /MAXDEL:10%
[ ! -f "$tmp/logger" ] || fail "the alert ran although the program succeeded"
run_systemd_line "systemd unit of the guide" "$unit_line"
expect_args "systemd unit of the guide" /srv/import/mgsst20p.20p 20P /MAXDEL:10%

# The wrapper's examples: the wrapper itself runs against the stand-in installation.
mkdir -p "$tmp/gz/Ladomat"
ln -s "$tmp/bin" "$tmp/gz/Ladomat/bin"
cp "$job" "$tmp/bin/ladomat-job.sh"
for where in cron systemd; do
  if [ $where = cron ]; then line=$job_cron; else line=$job_unit; fi
  line=${line//\/opt\/gz/$tmp/gz}
  if [ $where = cron ]; then run_cron_line "crontab line of ladomat-job.sh" "$line" >/dev/null
  else run_systemd_line "ExecStart= line of ladomat-job.sh" "$line" >/dev/null; fi
  expect_args "$where line of ladomat-job.sh" /srv/import/mgsst20p.20p 20P /MAXDEL:10%
done

# Without the escape, cron would cut the threshold to a count: the rule above is the one that
# loses it.
unescaped=$(cron_command "./Ladomat_Oracle in.20p 20P /MAXDEL:10% || logger x")
[ "$unescaped" = "./Ladomat_Oracle in.20p 20P /MAXDEL:10" ] || fail "cron rule: got '$unescaped'"
echo "scheduler lines pass /MAXDEL:10% to the program"
