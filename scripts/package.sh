#!/usr/bin/env bash
# Builds the release packages with CPack and checks what they hold:
#   scripts/package.sh <linux build dir> [<windows cross-build dir>]
# The Linux build makes Ladomat_Oracle-<version>-Linux.tar.gz, the Windows cross-build
# Ladomat_Oracle-<version>-win64.zip. A package that lacks one of its files fails the script.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
common=(doc/README.md doc/deployment.md schema/sqlite.sql schema/mariadb.sql
        schema/mariadb-functions.sql)

# check <listing file> <entry>...: every entry must end one line of the listing.
check() {
  local listing=$1 missing=0
  shift
  for entry in "$@"; do
    if ! grep -q "/$entry\$" "$listing"; then
      echo "package lacks $entry" >&2
      missing=1
    fi
  done
  return $missing
}

package() {
  local build=$1 pattern=$2
  shift 2
  (cd "$build" && rm -f $pattern && cpack >/dev/null)
  local file
  file=$(ls "$build"/$pattern)
  echo "== $(basename "$file")"
  local listing="$build/package-listing.txt"
  cmake -E tar tf "$file" | sort >"$listing"
  cat "$listing"
  check "$listing" "$@"
}

linux_tools=()
[ -e "$1/ladomat_check" ] && linux_tools+=(bin/ladomat_check)
package "$1" 'Ladomat_Oracle-*-Linux.tar.gz' "${common[@]}" bin/Ladomat_Oracle bin/ladomat_crypt \
  bin/ladomat-job.sh "${linux_tools[@]}"
if [ $# -ge 2 ]; then
  win_tools=()
  [ -e "$2/ladomat_check.exe" ] && win_tools+=(bin/ladomat_check.exe)
  package "$2" 'Ladomat_Oracle-*-win64.zip' "${common[@]}" bin/Ladomat_Oracle.exe \
    bin/ladomat_crypt.exe "${win_tools[@]}"
fi
