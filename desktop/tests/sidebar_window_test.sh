#!/usr/bin/env bash
# Long names in the browse tree and blanks in the question field, in the real
# window under a private X server. A capability name wider than the side
# panel wraps onto a second line, whole, at the default window size and at
# the narrowest (its selected row is then as tall as two lines or more,
# where a short name's row is one line), in both themes. The
# ideographic space typed into the question field is drawn as a blank: the
# field with "a<U+3000>b" looks as it does with "a b", never with a "?".
# Format characters (the byte-order mark, the object replacement character,
# zero-width spaces, joiners, direction marks, invisible operators, the
# interlinear annotation marks, the soft hyphen) are drawn as nothing: the
# field with "a<U+FEFF>b" looks as it does with "ab", and so does the
# "Your question:" line of the reading card of a question holding them.
# Screenshots are kept in $QZ_SHOTS when that names a folder. Skipped (77)
# without Xvfb.
# usage: sidebar_window_test.sh PROGRAM
set -u
exe="$(realpath "$1")"
here="$(cd "$(dirname "$0")" && pwd)"
bands_py="$here/tools/colour_bands.py"
fail=0; passed=0
. "$here/tools/xvfb.sh"
xvfb_session qz-sidebar-window Xvfb xdotool xclip import convert compare python3

ok() { passed=$((passed + 1)); }
bad() { echo "FAIL: $*"; fail=1; }

xvfb_display

shot() {  # shot NAME -> $work/NAME.ppm (and sidebar-NAME.png in $QZ_SHOTS)
  # Straight to 8-bit PPM, the form the readers take: no PNG to encode
  # and decode again for every look at the window.
  import -window "$WIN" -depth 8 "$work/$1.ppm" 2>/dev/null
  if [ -n "${QZ_SHOTS:-}" ]; then convert "$work/$1.ppm" "$QZ_SHOTS/sidebar-$1.png"; fi
}
bands() {  # bands NAME COLOUR TOL MIN_RUN X0 X1
  local name="$1"; shift
  python3 "$bands_py" "$@" <"$work/$name.ppm" 2>/dev/null
}

starts=0
start_app() {  # start_app THEME ARGS... -> APP_PID, WIN
  local theme="$1"; shift
  starts=$((starts + 1))
  FRAME_LOG="$work/frames.$starts"
  app_start "$work" "$exe" --theme "$theme" "$@"
  [ -n "$WIN" ] && sync_input
}
stop_app() { app_stop; }
key() { xdotool key --window "$WIN" "$@"; sync_input; }

# The selected row of the tree: the accent at 20 % over the panel, by theme.
declare -A SELECTED=([light]="#ebc6d9" [dark]="#452434")
# Height of the selected row in the side panel of screenshot NAME: the
# first band of its tint at least 150 pixels wide within x 0..X1, its parts
# above, between and below the lines of text merged.
row_height() {  # row_height NAME THEME X1
  local b
  b="$(QZ_GAP=40 bands "$1" "${SELECTED[$2]}" 3 150 0 "$3" | head -n1)"
  [ -n "$b" ] && echo $(( ${b#* } - ${b% *} + 1 )) || echo 0
}
# Whether the program's window is W x H.
window_is() {  # window_is W H
  [ "$(xdotool getwindowgeometry "$WIN" | awk '/Geometry/ {print $2}')" = "$1x$2" ]
}

for theme in light dark; do
  # A short name: one line.
  start_app "$theme" --open optimization/eoq
  if [ -z "$WIN" ]; then bad "the window did not appear: $(cat "$work/app.err")"; continue; fi
  shot "$theme-short"
  one="$(row_height "$theme-short" "$theme" 320)"
  [ "$one" -gt 10 ] && ok || bad "$theme: no selected row for the EOQ ($one)"
  stop_app

  for key in assignment_min_cost assignment_max_profit; do
    start_app "$theme" --open "optimization/$key"
    if [ -z "$WIN" ]; then bad "the window did not appear: $(cat "$work/app.err")"; continue; fi
    shot "$theme-$key"
    two="$(row_height "$theme-$key" "$theme" 320)"
    [ "$two" -ge $(( one * 16 / 10 )) ] && ok ||
      bad "$theme $key: the selected row is $two high at the default width, one line is $one (not wrapped)"
    # The narrowest window: the side panel keeps its width and the name its
    # two lines.
    xdotool windowsize "$WIN" 760 520
    wait_for 60 window_is 760 520 || bad "$theme $key: the window did not shrink to 760 x 520"
    # The top bar's empty stretch of the narrow window (Ask ends near 540).
    SYNC_X=570; sync_input || bad "$theme $key: no frame drawn after the window shrank"
    SYNC_X=1130
    shot "$theme-$key-narrow"
    rows="$(row_height "$theme-$key-narrow" "$theme" 320)"
    [ "$rows" -eq "$two" ] && ok ||
      bad "$theme $key: the selected row is $rows high in the narrowest window, $two at the default size"
    stop_app
  done
done

# ---- The ideographic space in the question field is drawn as a blank,
# format characters as nothing.
# Pastes TEXT into the question field, clicks the empty side panel so that
# no caret blinks in it, and crops the field's text as NAME-row.png.
question_row() {  # question_row NAME TEXT
  printf '%s' "$2" | xclip -i -selection clipboard
  xdotool mousemove --window "$WIN" 500 21 click 1
  sync_input
  key ctrl+a ctrl+v
  xdotool mousemove --window "$WIN" 150 800 click 1
  sync_input
  shot "$1"
  convert "$work/$1.ppm" -crop 300x24+124+9 +repage "$work/$1-row.png"
}
# Whether the crops NAME-row.png and OTHER-row.png are alike, pixel for
# pixel; DIFF holds how many pixels differ.
rows_alike() {  # rows_alike NAME OTHER
  DIFF="$(compare -metric AE "$work/$1-row.png" "$work/$2-row.png" null: 2>&1)"
  [ "$DIFF" = 0 ]
}
u() {  # u HEX...: those characters in UTF-8
  python3 -c 'import sys; sys.stdout.buffer.write("".join(chr(int(a, 16)) for a in sys.argv[1:]).encode())' "$@"
}
# The format characters that draw nothing, by row: the two a user meets most
# (a byte-order mark copied with a text, the object replacement a rich-text
# editor leaves), then the others.
declare -A FORMAT=(
  [bom]="$(u 0xFEFF)"
  [object]="$(u 0xFFFC)"
  [zero-width]="$(u 0x200B 0x200C 0x200D 0x200E 0x200F 0x2060 0x2061 0x2062 0x2063 0x2064)"
  [direction]="$(u 0x061C 0x202A 0x202B 0x202C 0x202D 0x202E 0x2066 0x2067 0x2068 0x2069)"
  [others]="$(u 0x00AD 0x180E 0x206A 0x206B 0x206C 0x206D 0x206E 0x206F 0xFFF9 0xFFFA 0xFFFB)"
)
start_app light
if [ -z "$WIN" ]; then
  bad "the window did not appear: $(cat "$work/app.err")"
else
  question_row plain "a b"
  question_row ideographic "a$(u 0x3000)b"
  question_row asked "a?b"
  rows_alike plain ideographic && ok || bad "U+3000 is not drawn as a space ($DIFF pixels differ from 'a b')"
  rows_alike asked ideographic && bad "the field's row does not show its text (a?b looks like a<U+3000>b)" || ok
  question_row joined "ab"
  for name in "${!FORMAT[@]}"; do
    question_row "$name" "a${FORMAT[$name]}b"
    rows_alike joined "$name" && ok || bad "$name: not drawn as nothing in the field ($DIFF pixels differ from 'ab')"
  done
  stop_app
fi

# The reading card's "Your question:" line: the worked EOQ question asked
# with format characters at both ends looks as it does without them.
EOQ_QUESTION="Find the EOQ for an annual demand of 1200 units, an ordering cost of 50 per order and a holding cost of 3 per unit per year."
ALL_FORMAT="$(printf '%s' "${FORMAT[@]}")"
# Asks QUESTION in the field and crops the reading card's second line, the
# question (its first line names the capability read).
card_row() {  # card_row NAME QUESTION
  printf '%s' "$2" | xclip -i -selection clipboard
  xdotool mousemove --window "$WIN" 500 21 click 1
  sync_input
  key ctrl+a ctrl+v Return
  xdotool mousemove --window "$WIN" 150 800 click 1
  sync_input
  shot "$1"
  convert "$work/$1.ppm" -crop 900x22+360+96 +repage "$work/$1-row.png"
}
start_app light
if [ -z "$WIN" ]; then
  bad "the window did not appear: $(cat "$work/app.err")"
else
  card_row card-plain "$EOQ_QUESTION"
  card_row card-format "$ALL_FORMAT$EOQ_QUESTION$ALL_FORMAT"
  rows_alike card-plain card-format && ok ||
    bad "the reading card's question line draws the format characters ($DIFF pixels differ)"
  card_row card-other "Find the EOQ for an annual demand of 1300 units, an ordering cost of 50 per order and a holding cost of 3 per unit per year."
  rows_alike card-plain card-other && bad "the crop misses the reading card's question line" || ok
  stop_app
fi

echo "$passed checks passed"
exit "$fail"
