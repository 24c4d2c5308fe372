#!/usr/bin/env bash
# Checks that samples/ holds what samples/make_samples.py writes, byte for byte: the sample
# files and samples/expected/. After a change of the records, run the script and commit what
# it wrote.
# Without python3 it says so and ends with 77, which CTest counts as a skipped test.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
if ! command -v python3 >/dev/null; then
  echo "$0: skipped: python3 is not installed (package python3)"
  exit 77
fi
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
python3 "$root/samples/make_samples.py" "$out" >/dev/null
if ! diff -r -x README.md -x make_samples.py -x __pycache__ "$out" "$root/samples"; then
  echo "samples/ differs from what samples/make_samples.py writes (above: < as written, > as in samples/)" >&2
  exit 1
fi
