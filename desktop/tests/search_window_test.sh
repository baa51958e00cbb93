#!/usr/bin/env bash
# Drives the search panel and questions in the real window under a private X
# server: Ctrl+K and typed words list results with the selected row tinted,
# the arrow keys move the tint within the list, Enter opens the selected
# capability with its answer computed, Esc empties the field and brings the
# browse tree back with the opened capability selected; "--ask" with a
# question the reader answers opens that page with the reading card and the
# answer, and a question nothing reads shows the no-reading card; asked on
# a capability page, it shows the card on Home, never over that page.
# The mouse wheel scrolls the list without the selection pulling it back.
# Screenshots are kept in $QZ_SHOTS when that names a folder. Skipped (77)
# without Xvfb.
# usage: search_window_test.sh PROGRAM
set -u
exe="$(realpath "$1")"
here="$(cd "$(dirname "$0")" && pwd)"
bands_py="$here/tools/colour_bands.py"
fail=0; passed=0
. "$here/tools/xvfb.sh"
xvfb_session qz-search-window Xvfb xdotool import convert python3

ok() { passed=$((passed + 1)); }
bad() { echo "FAIL: $*"; fail=1; }

xvfb_display

shot() {  # shot NAME -> $work/NAME.ppm (and NAME.png in $QZ_SHOTS)
  # Straight to 8-bit PPM, the form the readers take: no PNG to encode
  # and decode again for every look at the window.
  import -window "$WIN" -depth 8 "$work/$1.ppm" 2>/dev/null
  if [ -n "${QZ_SHOTS:-}" ]; then convert "$work/$1.ppm" "$QZ_SHOTS/$1.png"; fi
}
# Bands of rows holding a run of a colour (within a tolerance) in x0..x1.
bands() {  # bands NAME COLOUR TOL MIN_RUN X0 X1 [Y0 Y1]
  local name="$1"; shift
  python3 "$bands_py" "$@" <"$work/$name.ppm" 2>/dev/null
}

starts=0

start_app() {  # start_app ARGS... -> APP_PID, WIN
  starts=$((starts + 1))
  FRAME_LOG="$work/frames.$starts"
  app_start "$work" "$exe" --theme light "$@"
  [ -n "$WIN" ] && sync_input
}
stop_app() { app_stop; }
# Keys, then a screenshot once they have been handled and drawn.
key() { xdotool key --window "$WIN" "$@"; sync_input; }

# Light theme colours: the selected result's tint (accent e0306f at 10 % over
# the panel eeecf3), the tree's selected row (accent at 20 %), the answer
# heading and the reader's message / no-reading colour.
TINT="#ecd9e5"; TREE_SELECTED="#ebc6d9"; GOOD="#128a5e"; BAD="#b43a2a"
# The side panel spans x 0..330; the central area the rest.
PANEL="0 320"

# The first tinted row of the side panel: "y0 y1" in TBAND.
tinted() {  # tinted NAME
  TBAND="$(QZ_GAP=24 bands "$1" "$TINT" 3 40 $PANEL | head -n1)"
}
# Whether a fresh screenshot NAME shows a band of COLOUR in the central area.
shows_band() {  # shows_band NAME COLOUR
  shot "$1"
  [ -n "$(bands "$1" "$2" 0 1 340 1600 | head -n1)" ]
}
wait_answer() {  # wait_answer SECONDS NAME: the answer heading in the central area
  wait_for "$1" shows_band "$2" "$GOOD"
}

# ---- Search from Home: Ctrl+K, words, arrows, Enter, Esc.
start_app
if [ -z "$WIN" ]; then
  bad "the window did not appear: $(cat "$work/app.err")"
else
  shot home
  tinted home
  [ -z "$TBAND" ] && ok || bad "a tinted row before any search ($TBAND)"
  key ctrl+k
  xdotool type --window "$WIN" --delay 30 "program"
  sync_input
  shot typed
  tinted typed
  first="$TBAND"
  if [ -n "$first" ]; then ok; else bad "no tinted row after typing 'program'"; fi
  rows="$(QZ_GAP=24 bands typed "$TINT" 3 40 $PANEL | wc -l)"
  [ "$rows" = 1 ] && ok || bad "$rows tinted rows (want 1)"
  # The mouse wheel moves the list: the selected row is brought back into
  # view only when the selection or the text changes, not every frame.
  xdotool mousemove --window "$WIN" 160 400 click --repeat 3 --delay 100 5
  sync_input
  shot wheel
  tinted wheel
  [ "$TBAND" != "$first" ] && ok || bad "the wheel did not move the result list (tint still at $TBAND)"
  xdotool mousemove --window "$WIN" 160 400 click --repeat 8 --delay 100 4
  sync_input
  shot wheel-back
  tinted wheel-back
  [ "$TBAND" = "$first" ] && ok || bad "the wheel did not bring the list back (tint at $TBAND, want $first)"
  key Down
  shot down
  tinted down
  second="$TBAND"
  if [ -n "$first" ] && [ -n "$second" ] && [ "${second% *}" -gt "${first% *}" ]; then ok
  else bad "Down did not move the tint down ($first -> $second)"; fi
  key Up
  shot up
  tinted up
  [ "$TBAND" = "$first" ] && ok || bad "Up did not bring the tint back ($TBAND, want $first)"
  key Up
  shot up-first
  tinted up-first
  [ "$TBAND" = "$first" ] && ok || bad "Up on the first row moved the tint ($TBAND, want $first)"
  key Down
  key Return
  if wait_answer 120 opened; then ok; else bad "Enter opened no computed answer"; fi
  sync_input
  shot opened
  tinted opened
  [ "$TBAND" = "$second" ] && ok || bad "the rows did not stay in place after Enter ($TBAND, want $second)"
  # Esc with the focus back in the field empties it: the tree returns with
  # the opened capability's topic open and its row selected.
  key ctrl+k
  key Escape
  shot escaped
  tinted escaped
  [ -z "$TBAND" ] && ok || bad "tinted rows after Esc ($TBAND)"
  [ -n "$(bands escaped "$TREE_SELECTED" 3 150 $PANEL | head -n1)" ] && ok ||
    bad "no selected capability in the browse tree after Esc"
  [ -n "$(bands escaped "$GOOD" 0 1 340 1600 | head -n1)" ] && ok || bad "the opened page lost its answer"

  # ---- The ends of a short list: Down on the last row and Up on the first
  # change nothing.
  key ctrl+k
  xdotool type --window "$WIN" --delay 30 "knapsack"
  sync_input
  shot short
  tinted short
  top="$TBAND"
  last=""
  for i in $(seq 8); do
    key Down
    shot short-down
    tinted short-down
    [ "$TBAND" = "$last" ] && break
    last="$TBAND"
  done
  if [ -n "$top" ] && [ -n "$last" ] && [ "${last% *}" -gt "${top% *}" ]; then ok
  else bad "Down did not walk the short list ($top .. $last)"; fi
  key Down
  shot short-end
  tinted short-end
  [ "$TBAND" = "$last" ] && ok || bad "Down on the last row moved the tint ($TBAND, want $last)"
  for i in $(seq 10); do xdotool key --window "$WIN" Up; done
  sync_input
  shot short-top
  tinted short-top
  [ "$TBAND" = "$top" ] && ok || bad "Up past the first row: tint at $TBAND, want $top"
  stop_app
fi

# ---- "--ask" with a question the reader answers: the page with the reading
# card above the header and the answer. The same page opened with "--open"
# has no reading card, so its answer heading sits higher.
ASK_QUESTION="In an M/M/1 queue customers arrive at 6 per hour and are served at 9 per hour. Find L, Lq, W and Wq."
answer_y() {  # answer_y NAME -> y of the first answer heading row
  bands "$1" "$GOOD" 0 1 340 1600 | head -n1 | cut -d' ' -f1
}
start_app --open optimization/mm1_queue
if [ -z "$WIN" ]; then
  bad "--open: no window"
else
  wait_answer 120 opened-mm1 || bad "--open: no answer"
  sync_input
  shot opened-mm1
  open_y="$(answer_y opened-mm1)"
  stop_app
fi
start_app --ask "$ASK_QUESTION"
if [ -z "$WIN" ]; then
  bad "--ask: no window"
else
  if wait_answer 120 asked; then ok; else bad "--ask: no answer"; fi
  sync_input
  shot asked
  ask_y="$(answer_y asked)"
  if [ -n "${open_y:-}" ] && [ -n "$ask_y" ] && [ "$ask_y" -gt $((open_y + 60)) ]; then ok
  else bad "--ask: no reading card above the page (answer at ${ask_y:-none}, without the card ${open_y:-none})"; fi
  [ -z "$(bands asked "$BAD" 0 1 340 1600 | head -n1)" ] && ok || bad "--ask: a message in the bad colour"
  stop_app
fi

# ---- "--ask" with a question nothing reads: the no-reading card on Home.
start_app --ask "What is its kinetic energy?"
if [ -z "$WIN" ]; then
  bad "--ask (not read): no window"
else
  wait_for 60 shows_band not-read "$BAD" && ok || bad "no message of the no-reading card"
  sync_input
  shot not-read
  [ -z "$(bands not-read "$GOOD" 0 1 340 1600 | head -n1)" ] && ok || bad "an answer under the no-reading card"
  stop_app
fi

# ---- A question nothing reads, asked on a capability page: the no-reading
# card goes on Home, with nothing of the page under it (no form still
# holding an earlier question's values, no answer, no capability selected
# in the browse tree). Asked on the page of a question that was read and
# answered, then on a page opened from the search, which the card does not
# follow.
ACCENT="#e0306f"
EOQ_QUESTION="Find the EOQ for an annual demand of 1200 units, an ordering cost of 50 per order and a holding cost of 3 per unit per year."
# Whether screenshot NAME shows a capability page: the filled Compute
# button, and the capability selected in the browse tree.
compute_button() { [ -n "$(bands "$1" "$ACCENT" 0 100 340 1600 | head -n1)" ]; }
tree_selection() { [ -n "$(bands "$1" "$TREE_SELECTED" 3 150 $PANEL | head -n1)" ]; }
# Types QUESTION into the question field and presses Enter; checks the
# screen that follows as NAME.
ask_on_page() {  # ask_on_page NAME QUESTION
  xdotool mousemove --window "$WIN" 500 21 click 1
  sync_input
  key ctrl+a
  xdotool type --window "$WIN" --delay 20 "$2"
  key Return
  if ! wait_for 60 shows_band "$1" "$BAD"; then bad "$1: no message of the no-reading card"; return; fi
  sync_input
  shot "$1"
  [ -z "$(bands "$1" "$GOOD" 0 1 340 1600 | head -n1)" ] && ok || bad "$1: an answer under the no-reading card"
  compute_button "$1" && bad "$1: a capability's form under the no-reading card" || ok
  tree_selection "$1" && bad "$1: a capability still selected in the browse tree" || ok
  # The card stands at the top of the central area.
  local msg
  msg="$(bands "$1" "$BAD" 0 1 340 1600 | head -n1)"
  [ "${msg%% *}" -lt 200 ] && ok || bad "$1: the card's message at y ${msg%% *}, not at the top"
}
start_app --ask "$EOQ_QUESTION"
if [ -z "$WIN" ]; then
  bad "unread on a page: no window"
else
  if wait_answer 120 read-eoq; then ok; else bad "unread on a page: the worked question was not answered"; fi
  sync_input
  shot read-eoq
  compute_button read-eoq && tree_selection read-eoq && ok ||
    bad "unread on a page: the answered page shows no form or no selected capability"
  ask_on_page unread-on-read "What is the meaning of life?"
  key ctrl+k
  xdotool type --window "$WIN" --delay 30 "M/M/1"
  key Return
  if wait_answer 120 searched; then ok; else bad "unread on a page: the searched page was not answered"; fi
  # Esc empties the search field: the browse tree is back.
  key ctrl+k
  key Escape
  shot searched
  compute_button searched && tree_selection searched && ok ||
    bad "unread on a page: the searched page shows no form or no selected capability"
  # The card stands on Home only: the page opened after it does not show it.
  [ -z "$(bands searched "$BAD" 0 1 340 1600 | head -n1)" ] && ok ||
    bad "unread on a page: the no-reading card stays over the page opened after it"
  ask_on_page unread-on-searched "What is its kinetic energy?"
  stop_app
fi

echo "$passed passed, $([ $fail = 0 ] && echo 0 || echo some) failed"
exit $fail
