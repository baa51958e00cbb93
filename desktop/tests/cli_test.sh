#!/usr/bin/env bash
# Checks the console options of the program.
set -u
exe="$1"; fail=0
check() {  # check EXPECTED-STATUS EXPECTED-OUTPUT ARGS...
  local want_status="$1" want="$2"; shift 2
  local got status
  got="$("$exe" "$@" 2>/dev/null)"; status=$?
  if [ "$got" != "$want" ] || [ "$status" != "$want_status" ]; then
    echo "FAIL: $* -> status $status, output '$got' (wanted $want_status, '$want')"; fail=1
  fi
}
V='QUELMO Optimization 1.2.0 (model optimization)'
U='usage: quelmo-optimization [--open <model>/<capability>] [--theme dark|light] [--ask "question"] | --selftest | --version'
check 0 "$V" --version
check 0 "$V" -V
check 0 "$V" --help --version
check 0 "$V" --version --help
check 0 "$V" --ask -V
check 0 "$U" --help
check 0 "$U" -h
check 0 "$U" --selftest --help
# Without any display the window cannot open: the message comes first, status 1.
err="$(env -u DISPLAY -u WAYLAND_DISPLAY "$exe" 2>&1 >/dev/null)"; status=$?
case "$err" in
  "QUELMO could not open its window: "*) ;;
  *) echo "FAIL: no display -> stderr '$err'"; fail=1 ;;
esac
[ "$status" = 1 ] || { echo "FAIL: no display -> status $status"; fail=1; }
if [ $fail = 0 ]; then echo "9 passed, 0 failed"; fi
exit $fail
