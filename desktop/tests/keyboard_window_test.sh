#!/usr/bin/env bash
# The keyboard in the real window under a private X server: Tab and
# Shift+Tab move through the question field, the search field, a page's
# input fields and its Compute and Reset buttons in drawing order; Enter in
# a field and Enter or Space on Compute compute; Space on Reset restores the
# worked example; Up and Down step a choice list; Esc closes About.
# Every step waits for what it checks (a clipboard text, a frame logged as
# computing, a screen that changed back), never for a fixed time.
# Screenshots are kept in $QZ_SHOTS when that names a folder. Skipped (77)
# without Xvfb.
# usage: keyboard_window_test.sh PROGRAM
set -u
exe="$(realpath "$1")"
here="$(cd "$(dirname "$0")" && pwd)"
fail=0; passed=0
. "$here/tools/xvfb.sh"
xvfb_session qz-keyboard-window Xvfb xdotool xclip import convert compare

ok() { passed=$((passed + 1)); }
bad() { echo "FAIL: $*"; fail=1; }

xvfb_display

shot() {  # shot NAME -> $work/NAME.png
  import -window "$WIN" "$work/$1.png" 2>/dev/null
  if [ -n "${QZ_SHOTS:-}" ]; then cp "$work/$1.png" "$QZ_SHOTS/keyboard-$1.png"; fi
}

start_app() {  # start_app THEME ARGS... -> APP_PID, WIN
  local theme="$1"; shift
  FRAMES="$work/frames.$theme"; FRAME_LOG="$FRAMES"
  app_start "$work" "$exe" --theme "$theme" "$@"
  # The pointer rests on the top bar between Ask and the theme button.
  [ -n "$WIN" ] && xdotool mousemove --window "$WIN" 1130 21
}
stop_app() { app_stop; }
key() { xdotool key --window "$WIN" "$@"; }

# Frames logged as computing (the frame that starts a computation is one).
busy_frames() { awk '$2 == 1' "$FRAMES" 2>/dev/null | wc -l; }
answer_shown() { [ -n "$(awk '$3 == 1' "$FRAMES" 2>/dev/null | head -n1)" ]; }
# A computation started after the mark, and the page is no longer busy.
computed_since() {  # computed_since BUSY-COUNT
  [ "$(busy_frames)" -gt "$1" ] && [ "$(tail -n1 "$FRAMES" | cut -d' ' -f2)" = 0 ]
}

# The text of the field holding the keyboard: select all and copy, until the
# clipboard shows WANT (the field takes the keyboard a frame after Tab).
clip_is() {  # clip_is WANT
  key ctrl+a ctrl+c
  [ "$(timeout 10 xclip -o -selection clipboard 2>/dev/null)" = "$1" ]
}
field_holds() {  # field_holds WANT: within 60 s
  printf 'none' | xclip -i -selection clipboard
  wait_for 60 clip_is "$1"
}

# ---- Light theme, the linear program: question, search, then the form row
# by row: sense (a choice list), c; A, b; relations; Compute, Reset.
start_app light --open optimization/linear_program
if [ -z "$WIN" ]; then
  bad "the window did not appear: $(cat "$work/app.err")"
else
  wait_for 120 answer_shown && ok || bad "the worked example was not computed"
  # Four Tabs from nothing: the question, the search field, sense, then c.
  key Tab Tab Tab Tab
  field_holds "3, 5" && ok || bad "the fourth Tab did not reach c"
  key Tab
  field_holds "1 0; 0 2; 3 2" && ok || bad "Tab from c did not reach A"
  key Tab
  field_holds "4, 12, 18" && ok || bad "Tab from A did not reach b"
  key shift+Tab
  field_holds "1 0; 0 2; 3 2" && ok || bad "Shift+Tab from b did not go back to A"
  # Round the end backwards: from A (the first of the second row), Shift+Tab
  # goes to c, sense, search and question, then round to Reset, Compute,
  # relations and b.
  key shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab
  field_holds "4, 12, 18" && ok || bad "Shift+Tab did not go round the end to b"
  shot light-b

  # Enter in a field computes.
  mark=$(busy_frames)
  key Return
  wait_for 120 computed_since "$mark" && ok || bad "Enter in b did not compute"

  # Enter leaves the field; the keyboard order stays there. A new value for
  # b typed through the keyboard, then Compute by Tab and Space.
  key Tab shift+Tab
  field_holds "4, 12, 18" && ok || bad "Tab and Shift+Tab after Enter did not come back to b"
  key ctrl+a
  xdotool type --window "$WIN" --delay 5 "4, 12, 20"
  field_holds "4, 12, 20" && ok || bad "b did not take the typed value"
  mark=$(busy_frames)
  key Tab Tab
  shot light-compute-held
  key space
  wait_for 120 computed_since "$mark" && ok || bad "Space on the Compute button did not compute"
  # Enter on Compute computes as well.
  mark=$(busy_frames)
  key Return
  wait_for 120 computed_since "$mark" && ok || bad "Enter on the Compute button did not compute"
  # Tab to Reset and Space: b is the worked example's again (Shift+Tab x3
  # from Reset: Compute, relations, b).
  key Tab
  shot light-reset-held
  key space
  key shift+Tab shift+Tab shift+Tab
  field_holds "4, 12, 18" && ok || bad "Space on Reset did not restore b"
  stop_app
fi

# ---- Dark theme: a choice list steps with Up and Down; Esc closes About.
start_app dark --open optimization/linear_program
if [ -z "$WIN" ]; then
  bad "dark: the window did not appear: $(cat "$work/app.err")"
else
  wait_for 120 answer_shown && ok || bad "dark: the worked example was not computed"
  # sense holds the keyboard after three Tabs; Down chooses minimize, which
  # Enter computes; Shift+Tab, then Tab: c follows sense.
  key Tab Tab Tab
  mark=$(busy_frames)
  key Down Return
  wait_for 120 computed_since "$mark" && ok || bad "dark: Enter on the choice list did not compute"
  shot dark-sense
  key Tab
  field_holds "3, 5" && ok || bad "dark: Tab from the choice list did not reach c"

  # About: its button at the top bar's right end; the middle of the window
  # changes while it shows and comes back when Esc closes it.
  key Escape  # leaves the field (Esc in a field restores its text)
  geometry="$(xdotool getwindowgeometry "$WIN" | awk '/Geometry/ { print $2 }')"
  width="${geometry%x*}"; height="${geometry#*x}"
  middle="300x120+$(( width / 2 - 150 ))+$(( height / 2 - 60 ))"
  differ() {  # differ A B: pixels that differ in the middle of two shots
    compare -metric AE "$work/$1.png[$middle]" "$work/$2.png[$middle]" null: 2>&1
  }
  settled() { shot settle-a; shot before-about; [ "$(differ settle-a before-about)" = 0 ]; }
  # About covers the whole middle: thousands of its 36,000 pixels change
  # (a hover colour changes a few hundred).
  changed_middle() { shot "$1"; [ "$(differ "$1" "$2" | cut -d' ' -f1)" -gt 5000 ] 2>/dev/null; }
  wait_for 60 settled || bad "the page did not settle"
  xdotool mousemove --window "$WIN" $(( width - 43 )) 21 click 1
  xdotool mousemove --window "$WIN" 1130 21
  wait_for 60 changed_middle about before-about && ok || bad "About did not open"
  # About stands still in the middle: once the middle is no longer the one
  # About covered, it has closed.
  key Escape
  wait_for 60 changed_middle about-closed about && ok || bad "Esc did not close About"
  stop_app
fi

echo "$passed checks passed"
exit "$fail"
