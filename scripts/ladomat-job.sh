#!/usr/bin/env bash
# Runs one import the way a scheduler does and turns its exit code into one line:
#   ladomat-job.sh <installation folder> <source file> <file type> [UPD] [/MAXDEL:...]
# The import runs in <installation folder>/Ladomat/bin, where every path of the program
# counts from. Exit code: the program's (0 imported; 90 no source file, unknown file type or
# wrong arguments of the program; 95 /MAXDEL threshold reached, nothing changed; 99 failed),
# or 91 when the wrapper could not start the program at all (too few arguments, no folder
# <installation folder>/Ladomat/bin, no program in it). On a failure it names the file that
# holds the delivery still to be imported (the source file when the run did not take it
# over, the work file when the run failed on it) and the command that runs that file again,
# without the arguments and deployment settings the program refused. A relative installation
# folder counts from where the wrapper is started; a relative source file, like every path
# the program is given, from <installation folder>/Ladomat/bin.
#
# A threshold in percent needs its "%" escaped for the scheduler. cron cuts a command at an
# unescaped "%" (the rest goes to standard input, and an "|| logger" alert behind it is lost):
# write "\%" in a crontab. systemd reads "%" as a specifier: write "%%" in a unit. Both reach
# the program as /MAXDEL:10% (scripts/check-scheduler-lines.sh checks these two lines):
#   15 2 * * * /opt/gz/Ladomat/bin/ladomat-job.sh /opt/gz /srv/import/mgsst20p.20p 20P /MAXDEL:10\% || logger -t ladomat "20P import failed"
#   ExecStart=/opt/gz/Ladomat/bin/ladomat-job.sh /opt/gz /srv/import/mgsst20p.20p 20P /MAXDEL:10%%
# The Windows Task Scheduler passes "%" as it is.
set -u
unset CDPATH  # a cd goes where its path says, and prints nothing
readonly kNotStarted=91
if [ $# -lt 3 ]; then
  echo "usage: $0 <installation folder> <source file> <file type> [UPD] [/MAXDEL:...]" >&2
  exit $kNotStarted
fi
cd "$1/Ladomat/bin" 2>/dev/null || {
  echo "ladomat: not started (exit $kNotStarted): no installation folder $1/Ladomat/bin" >&2
  exit $kNotStarted
}
shift
# From here on every path of the wrapper is absolute, whatever folder it was started in: the
# working directory, and the log where the program finds it, two folders above its working
# directory (links followed, as the system follows them).
bin=$PWD
install_dir=$(cd -P ../.. 2>/dev/null && pwd) || install_dir="$bin/../.."
log="$install_dir/Quarvelin_php/log/ladomat.log"
old_log="$install_dir/Quarvelin_php/log/ladomat.old"
program=./Ladomat_Oracle
[ -x "$program" ] || program=./Ladomat_Oracle.exe
[ -x "$program" ] || {
  echo "ladomat: not started (exit $kNotStarted): no program Ladomat_Oracle in $bin" >&2
  exit $kNotStarted
}

source_file=$1
type=$2
# The program's work name: the source cut at its last "." (folders included), plus ".wrk".
case $source_file in
  *.*) work="${source_file%.*}.wrk" ;;
  *) work="$source_file.wrk" ;;
esac
there() { [ -e "$1" ] || [ -L "$1" ]; }  # a dangling link is there too
log_size() { if [ -f "$1" ]; then wc -c <"$1" | tr -d ' '; else echo 0; fi; }

# What the run is given before it starts: whether a delivery is waiting, and where the log
# ends (the run's own lines follow there).
source_before=no
there "$source_file" && source_before=yes
log_before=$(log_size "$log")

# The program runs in the foreground, as the scheduler started the wrapper; the subshell
# reports its process id, which the program keeps through exec and writes into its lines.
{ exec 4>&1; } 2>/dev/null || exec 4>/dev/null  # a scheduler that closed standard output
ran=$( (printf '%s\n' "$BASHPID"; exec "$program" "$@" >&4 4>&-); printf '%s\n' "$?")
exec 4>&-
pid=${ran%%$'\n'*}
code=${ran##*$'\n'}

# The arguments the program refuses: a threshold on the type argument ("20P/MAXDEL:5"), and
# after the type any argument holding MAXDEL in any letter case that is not /MAXDEL:<n> (up
# to nine digits) or /MAXDEL:<p>% (0 to 100), and any threshold after the first. A command
# that runs the file again leaves them out (it would fail with 90 again); the type is then
# the argument's first three characters, the part the program reads.
is_threshold() {
  [[ ${1^^} =~ ^/MAXDEL:([0-9]{1,9})(%?)$ ]] || return 1
  [ -z "${BASH_REMATCH[2]}" ] || [ $((10#${BASH_REMATCH[1]})) -le 100 ]
}
refused=()
rerun_type=$type
if [[ ${type^^} == *MAXDEL* ]]; then
  refused+=("$type")
  rerun_type=${type:0:3}
fi
rest=()
threshold_taken=no
for a in "${@:3}"; do
  if [[ ${a^^} == *MAXDEL* ]]; then
    if [ $threshold_taken = no ] && is_threshold "$a"; then
      threshold_taken=yes
    else
      refused+=("$a")
      continue
    fi
  fi
  rest+=("$a")
done

# The lines the run added to the log (and to the old log, when the log was rotated
# meanwhile), without the CR of a Windows build's line breaks, and among them the run's
# summary line: the last "Ladomat: Ende" line of its process. Its field Lieferung names the
# file that holds the delivery still undone.
run_lines() {
  if [ "$(log_size "$log")" -ge "$log_before" ]; then
    tail -c +"$((log_before + 1))" "$log"
  else
    [ ! -f "$old_log" ] || tail -c +"$((log_before + 1))" "$old_log"
    cat "$log"
  fi
}
added=""
summary=""
if [ -n "$pid" ] && [ -f "$log" ]; then
  added=$(run_lines 2>/dev/null | tr -d '\r')
  summary=$(printf '%s\n' "$added" | grep -E "Ladomat: Ende .* Prozess=$pid\$" | tail -n 1)
fi
delivery_of_run() {
  [[ $summary =~ \ Lieferung=([^ ]+) ]] && printf '%s' "${BASH_REMATCH[1]}"
}

# The threshold the run refused, as its own note names it ("Ladomat: [20P <pid>] Ungueltige
# Loeschgrenze '<argument>' ..."). The program also refuses what only looks like /MAXDEL
# ("/MAXDL:5", "/MAX-DEL:5", "20P/MAXDL:5", full-width letters), which the pattern above does
# not know: such an argument is named and left out of the command as well. The program names
# the first it refuses; a command run with a second one names that one in turn.
refused_by_run=""
if [ "$code" = 90 ] && [ -n "$pid" ]; then
  refused_by_run=$(printf '%s\n' "$added" |
    sed -n "s/.*Ladomat: \[[^]]* $pid\] Ungueltige Loeschgrenze '\(.*\)' (erlaubt einmal .*/\1/p" |
    tail -n 1)
fi
already_refused=no
for a in ${refused[@]+"${refused[@]}"}; do [ "$a" != "$refused_by_run" ] || already_refused=yes; done
if [ -n "$refused_by_run" ] && [ $already_refused = no ]; then
  if [ "$refused_by_run" = "$type" ]; then
    refused+=("$type")
    rerun_type=${type:0:3}
  else
    kept=()
    for a in ${rest[@]+"${rest[@]}"}; do
      if [ "$a" = "$refused_by_run" ]; then refused+=("$a"); else kept+=("$a"); fi
    done
    rest=(${kept[@]+"${kept[@]}"})
  fi
fi

# The deployment settings the program checks before it connects, in its order: it logs "Die
# Einstellung <name> ist ungueltig ..." for the first value it refuses and ends with 99. The
# key (LADOMAT_KEY) is read between the tag and the database.
checked_settings=(LADOMAT_WAIT_SCALE LADOMAT_LOG_TAG LADOMAT_DB)
# The program's rule for a value, for the settings the run did not get to check.
setting_refused() {  # <name> <value>: true when the program refuses the value
  local n
  case $1 in
    LADOMAT_WAIT_SCALE)
      # A number from 0 to 100, read as the C library reads it (bash's printf reads it
      # alike and fails on anything left over).
      [ -n "$2" ] || return 1
      n=$(LC_ALL=C printf '%.17g' "$2" 2>/dev/null) || return 0
      ! awk -v n="$n" 'BEGIN { exit !(n ~ /^-?[0-9]/ && n + 0 >= 0 && n + 0 <= 100) }' ;;
    LADOMAT_LOG_TAG) [ -n "$2" ] && [ "$2" != 0 ] && [ "$2" != 1 ] ;;
    LADOMAT_DB) [ -n "$2" ] && [[ $2 != sqlite:?* ]] ;;
    *) return 1 ;;
  esac
}
# The refusals among the run's lines: "own <name>" for a line that is the run's (its tag or
# its note names the run's process, or it is untagged while the run is the only one open),
# "maybe <name>" for an untagged line written while another run was open too.
refusals_of_run() {
  printf '%s\n' "$added" | awk -v pid="$pid" '
    function pid_of(field,   p) {  # the number after "Prozess=" in the line
      if (!match($0, field "[0-9]+")) return ""
      return substr($0, RSTART + length(field), RLENGTH - length(field))
    }
    /^[^ ]+ [^ ]+ (\[[^]]*\] )?Ladomat: Start Dateityp=/ {
      p = pid_of(" Prozess=")
      if (p != "" && !(p in open)) { open[p] = 1; count++ }
      next
    }
    /^[^ ]+ [^ ]+ (\[[^]]*\] )?Ladomat: Ende Dateityp=/ {
      p = pid_of(" Prozess=")
      if (p in open) { delete open[p]; count-- }
      next
    }
    match($0, /Die Einstellung LADOMAT_[A-Z_]+ ist ungueltig/) {
      name = substr($0, RSTART + 16, RLENGTH - 30)
      owner = ""
      if (match($0, /^[^ ]+ [^ ]+ (Ladomat: )?\[[^]]* [0-9]+\] /)) {
        owner = substr($0, RSTART, RLENGTH - 2)
        sub(/.* /, "", owner)
      }
      if (owner != "") { if (owner == pid) print "own", name }
      else if (pid in open) print (count == 1 ? "own" : "maybe"), name
    }'
}

# The settings the run refused, each with how the wrapper knows it: "refused" from the run's
# own line, else why the rule above judged it: the run stopped before the setting, its line
# may be another run's, or the log holds no line of the run (/D, no log).
refused_settings=()
refused_how=()
refuse_setting() {  # <name> <how>
  local n
  for n in ${refused_settings[@]+"${refused_settings[@]}"}; do [ "$n" != "$1" ] || return 0; done
  refused_settings+=("$1")
  refused_how+=("$2")
}
if [ "$code" = 99 ]; then
  if [ -n "$summary" ]; then
    stopped_at=""
    while read -r how name; do
      case " ${checked_settings[*]} " in *" $name "*) ;; *) continue ;; esac
      [ -n "${!name-}" ] || continue
      if [ "$how" = own ]; then
        refuse_setting "$name" refused
        [ -n "$stopped_at" ] || stopped_at=$name
      elif setting_refused "$name" "${!name}"; then
        refuse_setting "$name" "its refusal in the log may be another run's"
      fi
    done < <(refusals_of_run)
    if [ -n "$stopped_at" ]; then
      after=no
      for name in "${checked_settings[@]}"; do
        if [ $after = yes ] && [ -n "${!name-}" ] && setting_refused "$name" "${!name}"; then
          refuse_setting "$name" "the run stopped before it"
        fi
        [ "$name" != "$stopped_at" ] || after=yes
      done
    fi
  else
    for name in "${checked_settings[@]}"; do
      if [ -n "${!name-}" ] && setting_refused "$name" "${!name}"; then
        refuse_setting "$name" "the log holds no line of this run"
      fi
    done
  fi
fi
is_refused_setting() {
  local n
  for n in ${refused_settings[@]+"${refused_settings[@]}"}; do [ "$n" != "$1" ] || return 0; done
  return 1
}

# The deployment settings of the run, for a command that runs it again as the job ran it,
# without those it refused. The key is passed as a reference to the variable: its value is
# never printed.
settings=()
for name in LADOMAT_DB LADOMAT_KEY LADOMAT_LOG_TAG LADOMAT_WAIT_SCALE NLS_LANG; do
  [ -n "${!name-}" ] || continue
  is_refused_setting "$name" && continue
  if [ $name = LADOMAT_KEY ]; then
    # shellcheck disable=SC2016  # the reference itself is printed, not the value
    settings+=('LADOMAT_KEY="$LADOMAT_KEY"')
  else
    settings+=("$name=$(printf '%q' "${!name}")")
  fi
done

# The command that runs <file> again, in the program's working directory.
rerun() {  # <file> <same|without-maxdel>
  local args=("$1" "$rerun_type") a
  for a in ${rest[@]+"${rest[@]}"}; do
    [ "$2" = without-maxdel ] && [[ ${a^^} == *MAXDEL* ]] && continue
    args+=("$a")
  done
  printf 'cd %q &&' "$bin"
  [ ${#settings[@]} -eq 0 ] || printf ' %s' "${settings[@]}"
  printf ' %q' "$program" "${args[@]}"
  printf '\n'
}

# Which file holds the delivery this run left undone: the run's own word when its summary
# line has it, else the files: a source still under its own name was not taken over; a
# source gone and a work file there means the run took it over; with no source before the
# run there was no new delivery, and a work file is an earlier run's.
held_file() {
  if [ "$work" = "$source_file" ]; then echo work; return; fi  # a work file run again
  case $(delivery_of_run) in
    Quelldatei) echo source ;;
    Arbeitsdatei) echo work ;;
    keine) echo none ;;
    *)
      if there "$source_file"; then echo source
      elif [ $source_before = yes ] && there "$work"; then echo work
      else echo none
      fi ;;
  esac
}

advise() {  # <same|without-maxdel>
  local a file
  for a in ${refused[@]+"${refused[@]}"}; do
    echo "ladomat: '$a' is no threshold the program takes (/MAXDEL:<n> or /MAXDEL:<p>%, once): correct it in the task; the command below leaves it out" >&2
  done
  local i name why default=""
  for i in ${refused_settings[@]+"${!refused_settings[@]}"}; do
    name=${refused_settings[i]}
    case ${refused_how[i]} in
      refused) why="the run refused the setting $name=$(printf '%q' "${!name}") (see the log)" ;;
      *) why="the setting $name=$(printf '%q' "${!name}") is one the program refuses (${refused_how[i]})" ;;
    esac
    case $name in
      LADOMAT_WAIT_SCALE) default="the waits of 10 and 60 seconds" ;;
      LADOMAT_LOG_TAG) default="untagged lines" ;;
      LADOMAT_DB) default="ODBC, the data source NET8 of the configuration file" ;;
    esac
    echo "ladomat: $why: correct it in the task; the command below leaves it out (without it: $default)" >&2
  done
  file=""
  case $(held_file) in
    source)
      if ! there "$source_file"; then
        echo "ladomat: the delivery was not taken over, but $source_file is no longer there: no command is offered" >&2
        return
      fi
      file=$source_file
      echo "ladomat: the delivery was not taken over: it is still $source_file" >&2
      if there "$work"; then
        echo "ladomat: the work file $work is an earlier run's, not this delivery: do not run it in its place" >&2
      fi ;;
    work)
      if ! there "$work"; then
        echo "ladomat: the work file $work is no longer there: no command is offered" >&2
        return
      fi
      file=$work
      echo "ladomat: work file left for repair: $work" >&2
      if [ "$code" = 90 ]; then
        echo "ladomat: the run took the file over and stopped: the file type '$type' is not known to the program; give the right one in the task and in the command below" >&2
      fi ;;
    none)
      echo "ladomat: no new delivery: $source_file is not there (no file arrived, or the task's path is wrong)" >&2
      if there "$work"; then
        echo "ladomat: the work file $work is an earlier run's and may have been imported already: no command is offered for it; read the log before running it by hand" >&2
      else
        echo "ladomat: no work file $work (the source file was not taken over)" >&2
      fi
      return ;;
  esac
  if ! [ -r "$file" ]; then
    echo "ladomat: $file cannot be read (a dangling link, no read right): the log names the reason; make it readable first" >&2
  fi
  echo "ladomat: to run it again: $(rerun "$file" "$1")" >&2
  if [ -n "${LADOMAT_KEY-}" ]; then
    echo "ladomat: the command passes LADOMAT_KEY from your shell: set it there as the job has it" >&2
  fi
}

case $code in
  0) echo "ladomat: $type import of $source_file succeeded" ;;
  90) echo "ladomat: $type import of $source_file not done (exit 90: no source file, unknown file type or wrong arguments), see $log" >&2
      advise same ;;
  95) echo "ladomat: $type import of $source_file STOPPED (exit 95): the sweep would delete more rows than /MAXDEL allows; nothing changed, see $log" >&2
      echo "ladomat: check the file (ladomat_check --db) before running it past the threshold" >&2
      advise without-maxdel ;;
  99) echo "ladomat: $type import of $source_file FAILED (exit 99), see $log" >&2
      advise same ;;
  *) echo "ladomat: $type import of $source_file ended with unexpected exit code $code, see $log" >&2
     advise same ;;
esac
exit "$code"
