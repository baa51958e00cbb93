#!/usr/bin/env bash
# Runs qz-gallery under a private X server: the whole descriptor and the
# linear-programming formulas each give a PNG with ink on it. Skipped
# (status 77) when no X server can be started.
# usage: gallery_test.sh QZ-GALLERY
set -u
exe="$(realpath "$1")"
work="$(mktemp -d /tmp/qz-gallery-test.XXXXXX)"
xpid=""
cleanup() {
  [ -n "$xpid" ] && kill "$xpid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
for tool in Xvfb identify convert; do
  if ! command -v "$tool" >/dev/null; then echo "SKIP: $tool is not installed"; exit 77; fi
done
Xvfb -displayfd 3 -nolisten tcp -screen 0 1600x1000x24 3>"$work/displayfd" </dev/null >/dev/null 2>"$work/xvfb.log" &
xpid=$!
# A loaded machine may take many seconds to bring the server up.
until=$(( $(date +%s) + 60 ))
until [ -s "$work/displayfd" ] || [ "$(date +%s)" -ge "$until" ]; do sleep 0.1; done
if ! [ -s "$work/displayfd" ]; then echo "SKIP: Xvfb did not start"; exit 77; fi
export DISPLAY=":$(head -n1 "$work/displayfd")"
unset WAYLAND_DISPLAY

fail=0
check() {  # check PNG MIN-HEIGHT
  local size colours
  size="$(identify -format '%w %h' "$1" 2>/dev/null)" || { echo "FAIL: $1 is no image"; fail=1; return; }
  set -- "$1" "$2" $size
  if [ "$4" -lt "$2" ]; then echo "FAIL: $1 is only $4 high"; fail=1; fi
  colours="$(convert "$1" -format '%k' info:)"
  if [ "$colours" -lt 8 ]; then echo "FAIL: $1 has only $colours colours"; fail=1; fi
}

# Runs the gallery; its stderr is printed when it fails. The private server
# may refuse a client under load ("x11 not available"): that is the server's
# fault, and the gallery is run once more.
gallery() {
  local status
  "$exe" "$@" 2>"$work/err"; status=$?
  if [ "$status" != 0 ] && grep -qF "x11 not available" "$work/err"; then
    echo "the X server refused qz-gallery: running it once more"
    "$exe" "$@" 2>"$work/err"; status=$?
  fi
  [ "$status" = 0 ] || { echo "qz-gallery exited with status $status:"; sed 's/^/  | /' "$work/err"; }
  return "$status"
}

gallery "$work/all.png" || { echo "FAIL: the whole gallery"; fail=1; }
check "$work/all.png" 3000
gallery "$work/lp.png" --width 420 --dark linear_program lp_shadow_prices lp_two_variable_graphical ||
  { echo "FAIL: the linear-programming gallery"; fail=1; }
check "$work/lp.png" 150
if "$exe" "$work/none.png" no_such_capability 2>/dev/null; then echo "FAIL: an unknown key was accepted"; fail=1; fi
[ "$fail" = 0 ] && echo "gallery: ok"
exit "$fail"
