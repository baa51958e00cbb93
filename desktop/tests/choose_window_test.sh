#!/usr/bin/env bash
# Drives questions the reader cannot settle alone in the real window under a
# private X server: a question two capabilities read ("choose one") opens
# either chosen capability with the asked matrix in its form and computes it;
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

shot() {  # shot NAME -> $work/NAME.png and $work/NAME.ppm
  import -window "$WIN" "$work/$1.png" 2>/dev/null && convert "$work/$1.png" "$work/$1.ppm" 2>/dev/null
  if [ -n "${QZ_SHOTS:-}" ]; then cp "$work/$1.png" "$QZ_SHOTS/$1.png"; fi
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
elif mode == "cardlines":
    x = int(sys.argv[4])
    card = at(x, 60 if h > 60 else 0)
    y = 50
    while y < h and at(x, y) != bytes.fromhex("ffffff") and at(x, y) != bytes.fromhex("1d1c25"):
        y += 1
    top, card = y, at(x, y)
    while y < h and at(x, y) == card:
        y += 1
    lines, inside = 0, False
    for row in range(top, y):
        hit = any(near(c, row) for c in range(340, w))
        if hit and not inside:
            lines += 1
        inside = hit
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
  local until=$(( $(date +%s%3N) + $1 * 1000 ))
  shift
  until "$@"; do
    app_gone && return 1
    [ "$(date +%s%3N)" -lt "$until" ] || return 1
    sleep 0.2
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
    GOOD="#3dd69b"; BAD="#ff8a7a"; ACCENT="#ff5c93"; BORDER="#302e3b"; FILL="#14131a"
  else
    GOOD="#128a5e"; BAD="#b43a2a"; ACCENT="#e0306f"; BORDER="#e0dee8"; FILL="#faf9fc"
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

Q2="Solve the zero-sum game with payoff matrix [[5, 3], [4, 1]]."
Q3="Solve the zero-sum game with payoff matrix [[3, -1, 2], [-2, 4, 1], [0, 1, -1]]."

# ---- Choose one: each capability offered, in both themes.
for theme in light dark; do
  theme_colours "$theme"
  for n in 1 2; do
    tag="$theme-$n"
    start_app "$theme" --ask "$Q2"
    if [ -z "$WIN" ]; then bad "$tag: no window"; continue; fi
    if ! until_app 60 shows_band "offer-$tag" "$BAD"; then
      bad "$tag: no choose-one card"; stop_app; continue
    fi
    sync_app
    shot "offer-$tag"
    # The links follow the card's message (its last band in the bad colour).
    msg="$(bands "offer-$tag" "$BAD" 0 1 340 1600 | tail -n1)"
    my="${msg#* }"
    [ -z "$(bands "offer-$tag" "$GOOD" 0 1 340 1600 | head -n1)" ] && ok || bad "$tag: an answer under the choose-one card"
    link="$(near "offer-$tag" links "$ACCENT" 48 340 $((my + 4)) 1600 $((my + 120)) | sed -n "${n}p")"
    nlinks="$(near "offer-$tag" links "$ACCENT" 48 340 $((my + 4)) 1600 $((my + 120)) | wc -l)"
    [ "$nlinks" = 2 ] && ok || bad "$tag: $nlinks capabilities offered (want 2)"
    if [ -z "$link" ]; then bad "$tag: no link $n under the message"; stop_app; continue; fi
    xdotool mousemove --window "$WIN" $link click 1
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
