#!/usr/bin/env bash
# Checks that samples/ holds what samples/make_samples.py writes, byte for byte: the sample
# files and samples/expected/. After a change of the records, run the script and commit what
# it wrote.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
python3 "$root/samples/make_samples.py" "$out" >/dev/null
if ! diff -r -x README.md -x make_samples.py -x __pycache__ "$out" "$root/samples"; then
  echo "samples/ differs from what samples/make_samples.py writes (above: < as written, > as in samples/)" >&2
  exit 1
fi
