#!/usr/bin/env bash
# golden.sh PROBE COMMAND INPUT EXPECTED: runs `PROBE COMMAND < INPUT` and diffs with EXPECTED.
set -euo pipefail
probe="$1"; cmd="$2"; in="$3"; out="$4"
diff -u "$out" <("$probe" "$cmd" < "$in")
