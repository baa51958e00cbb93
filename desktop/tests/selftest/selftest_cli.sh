#!/usr/bin/env bash
# Drives "--selftest" of the built program with no display: the header, the
# table header, the verbose lines, the worker count under a CPU affinity of
# one processor, and the exit status matching the verdict.
set -u
exe="$1"; fail=0
tmp="$(mktemp -d /tmp/selftest-cli.XXXXXX)"; trap 'rm -rf "$tmp"' EXIT
nodisplay() { env -u DISPLAY -u WAYLAND_DISPLAY -u QUELMO_SELFTEST_VERBOSE "$@"; }
bad() { echo "FAIL: $*"; fail=1; }

nodisplay "$exe" --selftest >"$tmp/out" 2>"$tmp/err"; status=$?
[ "$(sed -n 1p "$tmp/out")" = "QUELMO Optimization 1.2.0 self-test: 1 models" ] || bad "header: $(sed -n 1p "$tmp/out")"
[ "$(sed -n 2p "$tmp/out")" = "model                       caps  solved  figures  explain        ms" ] || bad "table header: $(sed -n 2p "$tmp/out")"
grep -q '^optimization  *72 ' "$tmp/out" || bad "no row for the model with 72 capabilities"
grep -q '^ASK example_questions=' "$tmp/out" || bad "no ASK line"
grep -q '^MATH formulas=' "$tmp/out" || bad "no MATH line"
summary="$(grep '^SUMMARY ' "$tmp/out")"
case "$summary" in
  *"=> PASS") want=0 ;;
  *"=> FAIL") want=1 ;;
  *) bad "no verdict: '$summary'"; want=x ;;
esac
[ "$status" = "$want" ] || bad "exit status $status for '$summary'"
# Every unanswered capability has its line (up to 40), and any means FAIL.
na="$(grep -c '^  not answered: optimization/' "$tmp/out")"
case "$summary" in *" not_answered=0 "*) [ "$na" = 0 ] || bad "not answered lines with not_answered=0" ;;
  *) [ "$na" -gt 0 ] && [ "$status" = 1 ] || bad "not_answered without lines or without FAIL" ;; esac
[ -s "$tmp/err" ] && bad "stderr without verbose mode: $(head -3 "$tmp/err")"

# Verbose mode: the variable set to an empty value is enough.
env -u DISPLAY -u WAYLAND_DISPLAY QUELMO_SELFTEST_VERBOSE= "$exe" --selftest >"$tmp/vout" 2>"$tmp/verr"; vstatus=$?
grep -qx 'start optimization' "$tmp/verr" || bad "verbose: no 'start optimization' on stderr"
grep -q 'start optimization' "$tmp/vout" && bad "verbose: the start line went to stdout"
[ "$vstatus" = "$status" ] || bad "verbose run status $vstatus, plain run $status"

# One processor in the affinity mask: one worker. The processor is the first
# this test may run on (a machine or container may not offer processor 0).
cpu="$(awk '/^Cpus_allowed_list:/ { split($2, a, /[-,]/); print a[1] }' /proc/self/status 2>/dev/null)"
if command -v taskset >/dev/null && [ -n "$cpu" ]; then
  nodisplay taskset -c "$cpu" "$exe" --selftest >"$tmp/one" 2>/dev/null
  grep -q '^SUMMARY .* threads=1 => ' "$tmp/one" || bad "taskset -c $cpu: $(grep '^SUMMARY' "$tmp/one")"
fi
if [ $fail = 0 ]; then echo "selftest CLI: all passed"; fi
exit $fail
