#!/usr/bin/env bash
# Drives questions the reader cannot settle alone in the real window under a
# private X server: a question two capabilities read alike shows the card
# "More than one reading" with a button for each reading, no note in the
# colour of a fault and no link, and either chosen capability opens with the
# asked matrix in its form and computes it; a question nothing reads keeps
# the card "Not read" with its closest capabilities as links and no button;
# a matrix only one of them takes is answered at once with no choice; a
# partly read question writes its whole numbers as typed and drops its note
# once the form is completed and computed; "--open" of an unknown key says
# so on stderr and on the screen; Ctrl+K selects the search field's text so
# that typing replaces it. Screenshots are kept in $QZ_SHOTS when that names
# a folder. Skipped (77) without Xvfb.
# usage: choose_window_test.sh PROGRAM
set -u
exe="$(realpath "$1")"
here="$(cd "$(dirname "$0")" && pwd)"
regions="$here/tools/find_regions.py"
bands_py="$here/tools/colour_bands.py"
fail=0; passed=0
. "$here/tools/xvfb.sh"
xvfb_session qz-choose-window Xvfb xdotool xclip import convert python3

ok() { passed=$((passed + 1)); }
bad() { echo "FAIL: $*"; fail=1; }

xvfb_display

shot() {  # shot NAME -> $work/NAME.ppm (and NAME.png in $QZ_SHOTS)
  # Straight to 8-bit PPM, the form the readers take: no PNG to encode
  # and decode again for every look at the window.
  import -window "$WIN" -depth 8 "$work/$1.ppm" 2>/dev/null
  if [ -n "${QZ_SHOTS:-}" ]; then convert "$work/$1.ppm" "$QZ_SHOTS/$1.png"; fi
}
rects() {  # rects NAME COLOUR MIN_RUN [Y0 Y1]
  python3 "$regions" "$2" "$3" ${4:-} ${5:-} <"$work/$1.ppm" 2>/dev/null
}
bands() {  # bands NAME COLOUR TOL MIN_RUN X0 X1 [Y0 Y1]
  local name="$1"; shift
  python3 "$bands_py" "$@" <"$work/$name.ppm" 2>/dev/null
}

# Pixels near a colour (each channel within TOL), for text drawn with
# smoothing that seldom reaches its exact colour (screenshot on stdin):
#   first COLOUR TOL X0 Y0 X1 Y1 [SX0 SY0 SX1 SY1]
#       the first such pixel in the box, skipping the box S: "x y"
#   run COLOUR TOL MIN_RUN X0 Y0 X1 Y1
#       the first row run of at least MIN_RUN such pixels: "x0 y x1 y"
#   links COLOUR TOL X0 Y0 X1 Y1
#       a point inside each link in the box (text in the accent's hue; the
#       colour and tolerance are not used), one "x y" a line
#   cardlines COLOUR TOL X
#       the text lines holding such pixels in the first card of the central
#       area (the first stretch of the card colour down the column X)
#   heading COLOUR TOL X
#       the first of those lines: "x0 y0 x1 y1" around its pixels
#   buttons COLOUR TOL X
#       the framed buttons in that card, "x0 y0 x1 y1" each: two rows of
#       the card holding the same run (40 pixels or more) of exactly COLOUR,
#       the frame's outline, are a button's top and bottom edges
cat >"$work/near.py" <<'PY'
import sys
def read_ppm(data):
    parts, i = [], 0
    while len(parts) < 4:
        while data[i:i + 1].isspace():
            i += 1
        j = i
        while not data[j:j + 1].isspace():
            j += 1
        parts.append(data[i:j])
        i = j
    i += 1
    return int(parts[1]), int(parts[2]), data[i:]
w, h, px = read_ppm(sys.stdin.buffer.read())
mode, colour, tol = sys.argv[1], bytes.fromhex(sys.argv[2].lstrip("#")), int(sys.argv[3])
def at(x, y):
    k = (y * w + x) * 3
    return px[k:k + 3]
def near(x, y):
    p = at(x, y)
    return all(abs(p[i] - colour[i]) <= tol for i in range(3))
if mode == "first":
    x0, y0, x1, y1 = map(int, sys.argv[4:8])
    sx0, sy0, sx1, sy1 = map(int, sys.argv[8:12]) if len(sys.argv) >= 12 else (-1, -1, -1, -1)
    for y in range(max(0, y0), min(h, y1 + 1)):
        for x in range(max(0, x0), min(w, x1 + 1)):
            if near(x, y) and not (sx0 <= x <= sx1 and sy0 <= y <= sy1):
                print(x, y)
                sys.exit(0)
elif mode == "run":
    n, x0, y0, x1, y1 = map(int, sys.argv[4:9])
    for y in range(max(0, y0), min(h, y1 + 1)):
        start = None
        for x in range(max(0, x0), min(w, x1 + 1) + 1):
            if x < min(w, x1 + 1) and near(x, y):
                start = x if start is None else start
                continue
            if start is not None and x - start >= n:
                print(start, y, x - 1, y)
                sys.exit(0)
            start = None
elif mode == "links":
    # One "x y" inside each run of text in the box drawn in the accent's hue
    # (red well above green, blue not below it: the accent blended into the
    # card by smoothing, not the red of a message): text lines are bands of
    # rows holding such pixels, and a line splits where 8 or more columns
    # hold none (wider than a blank between words).
    def near(x, y):
        p = at(x, y)
        return p[0] - p[1] >= 30 and p[2] >= p[1]
    x0, y0, x1, y1 = map(int, sys.argv[4:8])
    x0, x1, y0, y1 = max(0, x0), min(w - 1, x1), max(0, y0), min(h - 1, y1)
    rows = [y for y in range(y0, y1 + 1) if any(near(x, y) for x in range(x0, x1 + 1))]
    bands = []
    for y in rows:
        if bands and y <= bands[-1][1] + 1:
            bands[-1][1] = y
        else:
            bands.append([y, y])
    for top, bottom in bands:
        cols = [x for x in range(x0, x1 + 1) if any(near(x, y) for y in range(top, bottom + 1))]
        runs = []
        for x in cols:
            if runs and x - runs[-1][1] <= 8:
                runs[-1][1] = x
            else:
                runs.append([x, x])
        for a, b in runs:
            print((a + b) // 2, (top + bottom) // 2)
elif mode in ("cardlines", "heading", "buttons"):
    x = int(sys.argv[4])
    y = 50
    while y < h and at(x, y) != bytes.fromhex("ffffff") and at(x, y) != bytes.fromhex("1d1c25"):
        y += 1
    top, card = y, at(x, y)
    while y < h and at(x, y) == card:
        y += 1
    if mode == "buttons":
        edges = {}
        for row in range(top, y):
            start = None
            for c in range(340, w + 1):
                if c < w and at(c, row) == colour:
                    start = c if start is None else start
                    continue
                if start is not None and c - start >= 40:
                    edges.setdefault((start, c - 1), []).append(row)
                start = None
        for (x0, x1), rows in sorted(edges.items(), key=lambda e: (e[1][0], e[0])):
            if len(rows) >= 2:
                print(x0, rows[0], x1, rows[-1])
        sys.exit(0)
    lines, inside, box = 0, False, None
    for row in range(top, y):
        hits = [c for c in range(340, w) if near(c, row)]
        if hits and not inside:
            lines += 1
        if mode == "heading" and lines == 1 and hits:
            box = [min(hits), row, max(hits), row] if box is None else \
                [min(box[0], min(hits)), box[1], max(box[2], max(hits)), row]
        inside = bool(hits)
    if mode == "heading":
        if box:
            print(*box)
    else:
        print(lines)
PY
near() {  # near NAME MODE ARGS...
  local name="$1"; shift
  python3 "$work/near.py" "$@" <"$work/$name.ppm" 2>/dev/null
}

# ---- The program under test. A program that exits early is reported at
# once with its exit status and its stderr, instead of waiting out a limit.
starts=0
start_app() {  # start_app THEME ARGS... -> APP_PID, WIN, FRAME_LOG
  local theme="$1"; shift
  starts=$((starts + 1))
  FRAME_LOG="$work/frames.$starts"
  GONE_TOLD=""
  # app_start (tools/xvfb.sh) starts it once more when the X server refused it.
  app_start "$work" "$exe" --theme "$theme" "$@"
  if [ -z "$WIN" ]; then
    # app_start has printed the status and stderr of a program that exited.
    GONE_TOLD=1
    bad "no window${APP_STATUS:+: the program exited with status $APP_STATUS}"
    return 0
  fi
  sync_app
}
stop_app() {
  kill -TERM "$APP_PID" 2>/dev/null; wait "$APP_PID" 2>/dev/null
}
# Whether the program has exited; the first time, reports how.
app_gone() {
  kill -0 "$APP_PID" 2>/dev/null && return 1
  if [ -z "$GONE_TOLD" ]; then
    GONE_TOLD=1
    local status=0
    wait "$APP_PID" 2>/dev/null || status=$?
    bad "the program exited early with status $status; its stderr:"
    sed 's/^/  | /' "$work/app.err"
  fi
  return 0
}
# wait_for that gives up at once when the program has exited.
until_app() {  # until_app SECONDS COMMAND...
  now_ms
  local until=$(( NOW_MS + $1 * 1000 ))
  shift
  until "$@"; do
    app_gone && return 1
    now_ms
    [ "$NOW_MS" -lt "$until" ] || return 1
    sleep 0.05
  done
}
# sync_input (tools/xvfb.sh) with the early exit reported.
sync_app() {
  SYNC_FLIP=$(( 1 - ${SYNC_FLIP:-0} ))
  local x=$(( SYNC_X + SYNC_FLIP )) y="$SYNC_Y"
  SYNC_MARK="$(frame_lines)"
  xdotool mousemove --window "$WIN" "$x" $(( y + 1 )) mousemove --window "$WIN" "$x" "$y" 2>/dev/null
  until_app 60 motion_handled "$x" "$y"
}
key() { xdotool key --window "$WIN" "$@"; sync_app; }

theme_colours() {  # theme_colours light|dark
  if [ "$1" = dark ]; then
    GOOD="#3dd69b"; BAD="#ff8a7a"; ACCENT="#ff5c93"; BORDER="#302e3b"; FILL="#14131a"; TEXT="#e8e6ef"
  else
    GOOD="#128a5e"; BAD="#b43a2a"; ACCENT="#e0306f"; BORDER="#e0dee8"; FILL="#faf9fc"; TEXT="#1d1b26"
  fi
}
# Whether a fresh screenshot NAME shows a band of COLOUR in the central area
# (the side panel spans x 0..330).
shows_band() {  # shows_band NAME COLOUR
  shot "$1"
  [ -n "$(bands "$1" "$2" 0 1 340 1600 | head -n1)" ]
}
wait_answer() { until_app 120 shows_band "$1" "$GOOD"; }  # wait_answer NAME

# The clipboard, as xclip reads it.
clip_holds() {  # clip_holds WANT
  CLIP="$(timeout 5 xclip -o -selection clipboard 2>/dev/null)"
  [ "$CLIP" = "$1" ]
}
# The text of a text field: clicked, all selected and copied. Sets CLIP.
field_text() {  # field_text "x0 y0 x1 y1"
  set -- $1
  printf 'none' | xclip -selection clipboard 2>/dev/null
  xdotool mousemove --window "$WIN" $(( ($1 + $3) / 2 )) $(( ($2 + $4) / 2 )) click 1
  sync_app
  key ctrl+a
  key ctrl+c
  until_app 10 eval '! clip_holds none' || true
}
# The form's text fields above the Compute button (rows of #e0306f, in both
# themes, at least 100 wide; a hovered link's underline is a single such
# row). Sets FIELDS, one "x0 y0 x1 y1" per field, and
# COMPUTE_Y.
find_fields() {  # find_fields NAME
  local b
  # The first run that another run right below it continues.
  b="$(rects "$1" "#e0306f" 100 | awk 'p != "" && $2 == py + 1 && $1 <= px1 && $3 >= px0 { print p; exit }
                                      { p = $0; px0 = $1; py = $4; px1 = $3 }')"
  FIELDS=""; COMPUTE_Y=""
  [ -n "$b" ] || return 1
  set -- "$1" $b
  COMPUTE_Y="$3"
  FIELDS="$(python3 "$regions" fields "$BORDER" "$FILL" $(($3 - 250)) $(($3 - 4)) <"$work/$1.ppm" 2>/dev/null)"
}
# The first answer row's value: the Copy button at the right end of the first
# inset frame below the answer heading. Sets CLIP.
answer_value() {  # answer_value NAME
  local head hy r
  head="$(bands "$1" "$GOOD" 0 1 340 1600 | head -n1)"
  hy="${head%% *}"
  CLIP=""
  [ -n "$hy" ] || return 1
  r="$(QZ_BOXES=1 python3 "$regions" "$FILL" 300 "$hy" $((hy + 200)) <"$work/$1.ppm" 2>/dev/null | head -n1)"
  [ -n "$r" ] || return 1
  set -- $r
  printf 'none' | xclip -selection clipboard 2>/dev/null
  xdotool mousemove --window "$WIN" $(($3 - 34)) $(($2 + 17)) click 1
  until_app 10 eval '! clip_holds none' || true
}
same_number() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a != "" && a + 0 == b + 0) }'; }

# Text lines in the accent colour in the reading card: the "Read as" title
# is one; links offering other readings are more.
accent_lines() {  # accent_lines NAME
  near "$1" cardlines "$ACCENT" 48 364
}
# The framed buttons in the first card of the central area, one
# "x0 y0 x1 y1" a line.
card_buttons() {  # card_buttons NAME
  near "$1" buttons "$BORDER" 0 364
}
# The width of the first card's first text line in the text colour: its
# heading.
heading_width() {  # heading_width NAME
  local box
  box="$(near "$1" heading "$TEXT" 48 364)"
  [ -n "$box" ] || { echo 0; return; }
  set -- $box
  echo $(( $3 - $1 + 1 ))
}
# Whether a fresh screenshot NAME shows buttons in the first card.
shows_buttons() {  # shows_buttons NAME
  shot "$1"
  [ -n "$(card_buttons "$1")" ]
}

Q2="Solve the zero-sum game with payoff matrix [[5, 3], [4, 1]]."
Q3="Solve the zero-sum game with payoff matrix [[3, -1, 2], [-2, 4, 1], [0, 1, -1]]."

# ---- More than one reading: each capability offered as a button, in both
# themes; a question nothing reads is "Not read" with links and no button.
QN="What is the mean of 4, 8 and 15?"
for theme in light dark; do
  theme_colours "$theme"
  start_app "$theme" --ask "$QN"
  if [ -z "$WIN" ]; then
    bad "$theme: not read: no window"
  else
    if until_app 60 shows_band "notread-$theme" "$BAD"; then
      sync_app
      shot "notread-$theme"
      msg="$(bands "notread-$theme" "$BAD" 0 1 340 1600 | tail -n1)"
      my="${msg#* }"
      nlinks="$(near "notread-$theme" links "$ACCENT" 48 340 $((my + 4)) 1600 $((my + 40)) | wc -l)"
      [ "$nlinks" -ge 1 ] && ok || bad "$theme: not read: no closest capability offered as a link"
      [ -z "$(card_buttons "notread-$theme")" ] && ok || bad "$theme: not read: buttons in the card"
      NOT_READ_HEADING="$(heading_width "notread-$theme")"
    else
      bad "$theme: not read: no card with the message"
    fi
    stop_app
  fi
  for n in 1 2; do
    tag="$theme-$n"
    start_app "$theme" --ask "$Q2"
    if [ -z "$WIN" ]; then bad "$tag: no window"; continue; fi
    if ! until_app 60 shows_buttons "offer-$tag"; then
      bad "$tag: no reading to choose offered as a button"; stop_app; continue
    fi
    sync_app
    shot "offer-$tag"
    [ -z "$(bands "offer-$tag" "$GOOD" 0 1 340 1600 | head -n1)" ] && ok || bad "$tag: an answer under the choice"
    [ -z "$(bands "offer-$tag" "$BAD" 0 1 340 1600 | head -n1)" ] && ok || bad "$tag: a note in the colour of a fault"
    # "More than one reading" is far wider than "Not read".
    width="$(heading_width "offer-$tag")"
    [ "$width" -gt $(( ${NOT_READ_HEADING:-0} + 60 )) ] && ok ||
      bad "$tag: the heading is $width pixels wide ('Not read' is ${NOT_READ_HEADING:-?})"
    buttons="$(card_buttons "offer-$tag")"
    nbuttons="$(printf '%s\n' "$buttons" | grep -c .)"
    [ "$nbuttons" = 2 ] && ok || bad "$tag: $nbuttons readings offered as buttons (want 2): $buttons"
    # No link in the card: its only accent text would be a link.
    [ "$(accent_lines "offer-$tag")" = 0 ] && ok || bad "$tag: a link in the card"
    set -- $(printf '%s\n' "$buttons" | sed -n "${n}p")
    if [ $# -lt 4 ]; then bad "$tag: no button $n"; stop_app; continue; fi
    spot="$(( ($1 + $3) / 2 )) $(( ($2 + $4) / 2 ))"
    xdotool mousemove --window "$WIN" $spot click 1
    if wait_answer "chosen-$tag"; then ok; else bad "$tag: the chosen capability computed no answer"; fi
    sync_app
    shot "chosen-$tag"
    if find_fields "chosen-$tag"; then
      field_text "$(printf '%s\n' "$FIELDS" | head -n1)"
      [ "$CLIP" = "5 3; 4 1" ] && ok || bad "$tag: the matrix field holds '$CLIP' (want 5 3; 4 1)"
      # The reading card offers the other capability as a link.
      lines="$(accent_lines "chosen-$tag")"
      [ "$lines" -ge 2 ] && ok || bad "$tag: no other reading offered on the chosen page ($lines accent lines)"
    else
      bad "$tag: no form fields"
    fi
    sync_app
    shot "chosen-$tag"
    if answer_value "chosen-$tag"; then
      # Row 1 (5, 3) has the saddle point: its minimum 3 is the largest row
      # minimum and the smallest column maximum.
      same_number "$CLIP" 3 && ok || bad "$tag: value '$CLIP' (want 3)"
    else
      bad "$tag: no answer row to copy"
    fi
    [ -z "$(bands "chosen-$tag" "$BAD" 0 1 340 1600 | head -n1)" ] && ok || bad "$tag: a message in the bad colour"
    stop_app
  done
done
theme_colours light

# ---- The 3 x 3 matrix: only the general game takes it; answered at once.
start_app light --ask "$Q3"
if [ -z "$WIN" ]; then
  bad "3x3: no window"
else
  if wait_answer three; then ok; else bad "3x3: no answer"; fi
  sync_app
  shot three
  [ -z "$(bands three "$BAD" 0 1 340 1600 | head -n1)" ] && ok || bad "3x3: a message in the bad colour"
  if find_fields three; then
    lines="$(accent_lines three)"
    [ "$lines" = 1 ] && ok || bad "3x3: $lines accent lines above the form (want the title alone: no choice offered)"
    field_text "$(printf '%s\n' "$FIELDS" | head -n1)"
    [ "$CLIP" = "3 -1 2; -2 4 1; 0 1 -1" ] && ok || bad "3x3: the matrix field holds '$CLIP'"
  else
    bad "3x3: no form fields"
  fi
  sync_app
  shot three
  if answer_value three; then
    same_number "$CLIP" 1 && ok || bad "3x3: value '$CLIP' (want 1)"
  else
    bad "3x3: no answer row to copy"
  fi
  stop_app
fi

# ---- A partly read question: "3" as typed; the note in the bad colour goes
# once the form is completed and computed.
start_app light --ask "What is the economic order quantity with annual demand 3 units?"
if [ -z "$WIN" ]; then
  bad "partly read: no window"
else
  until_app 60 shows_band partly "$BAD" && ok || bad "partly read: no note of what could not be read"
  sync_app
  shot partly
  if find_fields partly && [ "$(printf '%s\n' "$FIELDS" | grep -c .)" -ge 3 ]; then
    f1="$(printf '%s\n' "$FIELDS" | sed -n 1p)"
    field_text "$f1"
    [ "$CLIP" = "3" ] && ok || bad "partly read: field D holds '$CLIP' (want 3)"
    for i in 2 3; do
      set -- $(printf '%s\n' "$FIELDS" | sed -n "${i}p")
      xdotool mousemove --window "$WIN" $(( ($1 + $3) / 2 )) $(( ($2 + $4) / 2 )) click 1
      sync_app
      key ctrl+a
      xdotool type --window "$WIN" --delay 5 "$(( i * 5 ))"
    done
    key Return
    if wait_answer partly-done; then ok; else bad "partly read: no answer after completing the form"; fi
    sync_app
    shot partly-done
    [ -z "$(bands partly-done "$BAD" 0 1 340 1600 | head -n1)" ] && ok ||
      bad "partly read: the note stays after the form was completed and computed"
  else
    bad "partly read: fewer than 3 fields"
  fi
  stop_app
fi

# ---- "--open" of a key no capability has: said on stderr and on the screen.
start_app light --open optimization/nope
if [ -z "$WIN" ]; then
  bad "--open nope: no window"
else
  until_app 60 shows_band nope "$BAD" && ok || bad "--open nope: nothing on the screen"
  grep -q 'no capability of optimization has the key "nope"' "$work/app.err" && ok ||
    bad "--open nope: stderr says: $(cat "$work/app.err")"
  sync_app
  shot nope

  # ---- Ctrl+K with text in the search field selects it: typing replaces
  # it, whether the field had lost the focus or still had it.
  key ctrl+k
  xdotool type --window "$WIN" --delay 20 "queue"
  sync_app
  xdotool mousemove --window "$WIN" 900 600 click 1
  sync_app
  key ctrl+k
  xdotool type --window "$WIN" --delay 20 "knapsack"
  sync_app
  printf 'none' | xclip -selection clipboard 2>/dev/null
  key ctrl+a
  key ctrl+c
  until_app 10 eval '! clip_holds none' || true
  [ "$CLIP" = "knapsack" ] && ok || bad "Ctrl+K then typing: the search field holds '$CLIP' (want knapsack)"
  key ctrl+k
  xdotool type --window "$WIN" --delay 20 "flow"
  sync_app
  printf 'none' | xclip -selection clipboard 2>/dev/null
  key ctrl+a
  key ctrl+c
  until_app 10 eval '! clip_holds none' || true
  [ "$CLIP" = "flow" ] && ok || bad "Ctrl+K in the focused field then typing: it holds '$CLIP' (want flow)"
  shot search
  stop_app
fi

echo "$passed passed, $([ $fail = 0 ] && echo 0 || echo some) failed"
exit $fail
