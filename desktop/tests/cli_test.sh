#!/usr/bin/env bash
# Checks the console options of the program, and that README.md shows what
# --help prints.
set -u
exe="$1"; fail=0
readme="$(cd "$(dirname "$0")/../.." && pwd)/README.md"
check() {  # check EXPECTED-STATUS EXPECTED-OUTPUT ARGS...
  local want_status="$1" want="$2"; shift 2
  local got status
  got="$("$exe" "$@" 2>/dev/null)"; status=$?
  if [ "$got" != "$want" ] || [ "$status" != "$want_status" ]; then
    echo "FAIL: $* -> status $status, output '$got' (wanted $want_status, '$want')"; fail=1
  fi
}
V='QUELMO Optimization 1.2.0 (model optimization)'
U='usage: quelmo-optimization [--open <model>/<capability>] [--theme dark|light] [--ask "<question>"] | --selftest | --version

  --open <model>/<capability>  open one capability'"'"'s page, e.g. --open optimization/eoq
  --ask "<question>"           ask a question in words, as in the question field
  --theme dark|light           the window'"'"'s colours (by default the desktop'"'"'s, else dark)
  --selftest                   solve and draw every worked example, no window
  -V, --version                print the version
  -h, --help                   print this help'
check 0 "$V" --version
check 0 "$V" -V
check 0 "$V" --help --version
check 0 "$V" --version --help
check 0 "$V" --ask -V
check 0 "$U" --help
check 0 "$U" -h
check 0 "$U" --selftest --help
# README.md shows the help as the program prints it: the block indented by
# four blanks right after the line "`scripts/run --help` prints:".
shown="$(awk '/^`scripts\/run --help` prints:$/ { on = 1; next }
              on && /^    / { print substr($0, 5); seen = 1; next }
              on && /^$/ { if (seen) print ""; next }
              on && seen { exit }' "$readme")"
if [ "$shown" != "$U" ]; then
  echo "FAIL: README.md does not show what --help prints; it shows:"; printf '%s\n' "$shown"; fail=1
fi
# Without any display the window cannot open: the message comes first, status 1.
err="$(env -u DISPLAY -u WAYLAND_DISPLAY "$exe" 2>&1 >/dev/null)"; status=$?
case "$err" in
  "QUELMO could not open its window: "*) ;;
  *) echo "FAIL: no display -> stderr '$err'"; fail=1 ;;
esac
[ "$status" = 1 ] || { echo "FAIL: no display -> status $status"; fail=1; }
if [ $fail = 0 ]; then echo "10 passed, 0 failed"; fi
exit $fail
