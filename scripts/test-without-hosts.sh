#!/usr/bin/env bash
# Runs the MariaDB tests of a build where no host name can be looked up, as on a freshly
# bootstrapped minimal root: in a mount namespace of its own whose /etc/hosts is an empty
# file. The cached data directory of the build ("mariadb-datadir-*") is removed first, so
# the first test bootstraps the test server's data directory in there.
#   test-without-hosts.sh [build directory]   default: BUILD_DIR, else build
#   TESTS   ctest regex of the tests to run (default: those whose names show MariaDB or ODBC)
#
# It needs a private mount namespace: root, and a root directory that is a mount point. Where
# none can be made (a chroot whose / is not a mount point, an unprivileged container, a user
# other than root) it says so and ends with 0 without running anything: the check is skipped,
# and it never mounts anything where a mount could reach the system's own /etc/hosts.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-${BUILD_DIR:-$root/build}}" && pwd)
tests=${TESTS:-MariaD[Bb]|Odbc}

if [ ! -f "$build/CTestTestfile.cmake" ]; then
  echo "$0: $build is not a configured build directory" >&2
  exit 2
fi

skip() {
  echo "$0: SKIPPED, the MariaDB tests without name resolution did not run: $*"
  exit 0
}

if [ -z "${LADOMAT_WITHOUT_HOSTS:-}" ]; then
  # Probe first: a namespace whose mounts stay private to it, or none at all. In a chroot
  # unshare fails with "cannot change root filesystem propagation: Invalid argument", in an
  # unprivileged container or as another user than root with "Operation not permitted".
  if ! probe=$(unshare --mount --propagation private true 2>&1); then
    skip "no private mount namespace can be made here (${probe:-unshare failed})." \
      "It needs root and a root directory that is a mount point (not a chroot)."
  fi
  LADOMAT_WITHOUT_HOSTS=1 exec unshare --mount --propagation private "$0" "$build"
fi

# Inside the namespace. The bind mount below must not reach any other namespace: the mount
# that holds /etc/hosts has to be private here, as unshare made it.
if [ -e /etc/hosts ]; then
  propagation=$(findmnt --noheadings --output PROPAGATION --target /etc/hosts 2>&1) ||
    skip "the propagation of the mount that holds /etc/hosts is unknown: $propagation"
  if [ "$propagation" != private ]; then
    skip "the mount that holds /etc/hosts is '$propagation', not private, in this namespace;" \
      "a bind mount over /etc/hosts could reach the system's own"
  fi
fi
empty=$(mktemp)
trap 'rm -f "$empty"' EXIT
if [ -e /etc/hosts ]; then
  mount --bind "$empty" /etc/hosts
  echo "/etc/hosts in this namespace: $(wc -c < /etc/hosts) bytes"
else
  echo "/etc/hosts: none"
fi

# mariadb-install-db gives up when neither the host name nor localhost resolves: check that
# here neither does, else this run proves nothing.
resolves=0
for name in localhost "$(uname -n)"; do
  if out=$(getent hosts "$name" 2>&1); then
    echo "getent hosts $name: resolves: $out"
    resolves=1
  else
    echo "getent hosts $name: fails (exit code $?)"
  fi
  if out=$(resolveip "$name" 2>&1); then
    echo "resolveip $name: resolves: $out"
    resolves=1
  else
    echo "resolveip $name: fails: $out"
  fi
done
if [ "$resolves" -ne 0 ]; then
  echo "$0: a name still resolves in this namespace (DNS?); the run would prove nothing" >&2
  exit 1
fi

shopt -s nullglob
cached=("$build"/mariadb-datadir-*)
if [ ${#cached[@]} -gt 0 ]; then
  echo "removing ${cached[*]}"
  rm -rf "${cached[@]}"
fi

# As scripts/test.sh runs a sanitized build.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$root/tests/lsan.supp}
log="$build/test-without-hosts.log"
# The cases of the Windows build need wine and are left out.
ctest --test-dir "$build" -R "$tests" -E Wine -j"$(nproc)" --timeout 600 --output-on-failure \
  --no-tests=error | tee "$log"
if grep -q '(Skipped)' "$log"; then
  echo "$0: MariaDB tests were skipped" >&2
  exit 1
fi
cached=("$build"/mariadb-datadir-*)
if [ ${#cached[@]} -eq 0 ]; then
  echo "$0: no test bootstrapped a data directory" >&2
  exit 1
fi
echo "bootstrapped without name resolution: ${cached[*]}"
