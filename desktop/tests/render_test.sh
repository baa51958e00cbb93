#!/usr/bin/env bash
# qz-probe render: a figure document becomes a PNG of the scaled size, in the
# dark theme with the lighter greys; bad arguments and documents that cannot
# be drawn are reported.
# usage: render_test.sh QZ-PROBE
set -u
probe="$(realpath "$1")"
work="$(mktemp -d /tmp/qz-render-test.XXXXXX)"
trap 'rm -rf "$work"' EXIT
fail=0
bad() { echo "FAIL: $*"; fail=1; }

cat >"$work/f.svg" <<'SVG'
<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 520 340" width="520" height="340"><rect x="0" y="0" width="520" height="340" fill="#8a8794"/><text x="10" y="40" font-size="30">Demand 12.5</text></svg>
SVG
out="$("$probe" render "$work/f.svg" --scale 2 "$work/light.png")" || bad "light: status $?"
[ "$out" = "1040x680" ] || bad "light: '$out'"
out="$("$probe" render "$work/f.svg" --dark --scale 0.5 "$work/dark.png")" || bad "dark: status $?"
[ "$out" = "260x170" ] || bad "dark: '$out'"
if command -v convert >/dev/null; then
  px="$(convert "$work/dark.png" -format '%[hex:p{200,150}]' info: | cut -c1-6 | tr 'A-F' 'a-f')"
  [ "$px" = "a19eac" ] || bad "dark grey: $px"
  px="$(convert "$work/light.png" -format '%[hex:p{800,600}]' info: | cut -c1-6 | tr 'A-F' 'a-f')"
  [ "$px" = "8a8794" ] || bad "light grey: $px"
fi
printf '<svg' >"$work/broken.svg"
out="$("$probe" render "$work/broken.svg" --scale 1 "$work/x.png")"; status=$?
[ "$status" = 1 ] && [ "$out" = "no image" ] || bad "broken document: status $status, '$out'"
"$probe" render "$work/f.svg" "$work/x.png" 2>/dev/null; [ $? = 2 ] || bad "missing --scale accepted"
"$probe" render "$work/f.svg" --scale -1 "$work/x.png" 2>/dev/null; [ $? = 2 ] || bad "negative scale accepted"
"$probe" render "$work/none.svg" --scale 1 "$work/x.png" 2>/dev/null; [ $? = 2 ] || bad "missing file accepted"
[ $fail = 0 ] && echo "render: all passed"
exit $fail
