#!/usr/bin/env bash
# The assembler refuses a fragment whose formula the window's markup grammar
# refuses, naming the fragment, the member and the problem, and accepts the
# same fragment with good formulas.
# usage: assemble_test.sh ASSEMBLER ASSETS-FOLDER
set -u
assemble="$1"; assets="$2"
work="$(mktemp -d /tmp/qz-assemble.XXXXXX)"
trap 'rm -rf "$work"' EXIT
fail=0; passed=0

# run CAP-JSON -> status in $status, messages in $err
run() {
  rm -rf "$work/caps"; mkdir -p "$work/caps"
  printf '{"procedure": {"key": "demo", "inputs": []}, "descriptor": {"cap": %s}}\n' "$1" >"$work/caps/demo.json"
  err="$("$assemble" "$work/out.cpp" "$work/inputs.h" "$assets/distribution-base.json" \
    "$assets/descriptor-base.json" "$work/dist.json" "$work/desc.json" "$work/caps/demo.json" 2>&1)"
  status=$?
}

# CAP-JSON | expected message after "<fragment>: " (empty: accepted)
while IFS='|' read -r cap want; do
  run "$cap"
  if [ -z "$want" ]; then
    [ "$status" = 0 ] && passed=$((passed + 1)) || { echo "FAIL: $cap refused: $err"; fail=1; }
  elif [ "$status" != 0 ] && [ "$err" = "qz-assemble-assets: $work/caps/demo.json: $want" ]; then
    passed=$((passed + 1))
  else
    echo "FAIL: $cap -> status $status, '$err' (want '$want')"; fail=1
  fi
done <<'CASES'
{"name": "D", "math": ["g", [["i", "x"], ["o", "≤"], ["f", ["n", "1"], ["n", "2"]]]], "cond_math": [null, ["i", "y"]]}|
{"name": "D", "math": null}|
["D", "procedure", "", [], ["i", "x"], [], [["n", "1"]]]|
{"name": "D", "math": ["f", ["n", "1"]]}|"math": unknown node f with 1 arguments
{"name": "D", "math": ["g", [["i", "x"], ["x", "y"]]]}|"math": unknown node x with 1 arguments
{"name": "D", "math": ["i", 3]}|"math": i: text
{"name": "D", "math": "x + y"}|"math": not a node: "x + y"
{"name": "D", "math": ["i", "x"], "cond_math": [null, ["g", "x"]]}|"cond_math" entry 2: g: row
{"name": "D", "math": ["i", "x"], "cond_math": null}|"cond_math" must be a list of formula trees or nulls
["D", "procedure", "", [], ["s", "wide"]]|"math": s: em
CASES

echo "$passed passed, $([ $fail = 0 ] && echo 0 || echo some) failed"
exit $fail
