#!/usr/bin/env bash
# Compiles one file that must be refused and checks the compiler's message.
# usage: check.sh <compiler> <file> <expected text> <include dir>...
set -u
cxx=$1 file=$2 expected=$3
shift 3
includes=()
for d in "$@"; do includes+=(-I "$d"); done
out=$("$cxx" -std=c++20 -fsyntax-only "${includes[@]}" "$file" 2>&1)
if [ $? -eq 0 ]; then
  echo "compiled, but must be refused: $file"
  exit 1
fi
if ! grep -qF -- "$expected" <<<"$out"; then
  echo "refused for another reason than \"$expected\":"
  echo "$out" | head -20
  exit 1
fi
echo "refused as expected: $expected"
