#!/usr/bin/env bash
# Drives a capability page in the real window under a private X server:
# "--open" computes the worked example with no input event, a form edit with
# Enter computes again, the copy button fills the clipboard, and the window
# keeps presenting frames while a long computation runs. Screenshots are kept
# in $QZ_SHOTS when that names a folder. Skipped (77) without Xvfb.
# usage: page_window_test.sh PROGRAM
set -u
exe="$(realpath "$1")"
here="$(cd "$(dirname "$0")" && pwd)"
regions="$here/tools/find_regions.py"
fail=0; passed=0
. "$here/tools/xvfb.sh"
xvfb_session qz-page-window Xvfb xdotool xclip import convert python3

ok() { passed=$((passed + 1)); }
bad() { echo "FAIL: $*"; fail=1; }

xvfb_display

shot() {  # shot NAME -> $work/NAME.ppm (and NAME.png in $QZ_SHOTS)
  # Straight to 8-bit PPM, the form the readers take: no PNG to encode
  # and decode again for every look at the window.
  import -window "$WIN" -depth 8 "$work/$1.ppm" 2>/dev/null
  if [ -n "${QZ_SHOTS:-}" ]; then convert "$work/$1.ppm" "$QZ_SHOTS/$1.png"; fi
}
first_pixel() {  # first_pixel NAME COLOUR [Y0 Y1] -> "x y" or nothing
  python3 "$regions" "$2" 0 ${3:-} ${4:-} <"$work/$1.ppm"
}
rects() {  # rects NAME COLOUR MIN_RUN [Y0 Y1]
  python3 "$regions" "$2" "$3" ${4:-} ${5:-} <"$work/$1.ppm" 2>/dev/null
}
boxes() {  # boxes NAME COLOUR MIN_RUN [Y0 Y1]: touching runs merged
  QZ_BOXES=1 python3 "$regions" "$2" "$3" ${4:-} ${5:-} <"$work/$1.ppm" 2>/dev/null
}

start_app() {  # start_app THEME -> APP_PID, WIN, T0 (ms), FRAME_LOG
  T0=$(date +%s%3N)
  FRAME_LOG="$work/frames.$1"
  app_start "$work" "$exe" --theme "$1" --open optimization/linear_program
}

# Waits up to $2 seconds for the answer heading (colour $1) below y 0;
# sets HEAD to "x y".
wait_answer() {  # wait_answer GOOD-COLOUR SECONDS NAME
  local until=$(( $(date +%s%3N) + $2 * 1000 ))
  HEAD=""
  while [ "$(date +%s%3N)" -lt "$until" ]; do
    app_exited && return 1
    shot "$3"
    HEAD="$(first_pixel "$3" "$1")"
    [ -n "$HEAD" ] && return 0
    sleep 0.05
  done
  return 1
}

# The Copy button of the first answer row: the first inset frame below the
# heading, at its right end. Waits up to SECONDS for the clipboard to hold
# WANT; CLIP is what it held last.
clip_holds() {  # clip_holds WANT
  CLIP="$(timeout 10 xclip -o -selection clipboard 2>/dev/null)"
  [ "$CLIP" = "$1" ]
}
copy_first_row() {  # copy_first_row NAME SHADE WANT SECONDS
  local hy="${HEAD#* }"
  local r
  r="$(boxes "$1" "$2" 300 "$hy" $((hy + 200)) | head -n1)"
  CLIP=""
  [ -n "$r" ] || return 1
  set -- "$3" "$4" $r
  xdotool mousemove --window "$WIN" $(($5 - 34)) $(($4 + 17)) click 1
  wait_for "$2" clip_holds "$1"
}

# The form's text fields above the Compute button (a solid run of #e0306f
# at least 100 wide): a top outline in BORDER over a row of FILL. Sets
# FIELDS, one "x0 y0 x1 y1" per field, row by row (combo boxes excluded).
find_fields() {  # find_fields NAME BORDER FILL
  local b
  b="$(rects "$1" "#e0306f" 100 | head -n1)"
  FIELDS=""
  [ -n "$b" ] || return 1
  set -- "$1" "$2" "$3" $b
  FIELDS="$(python3 "$regions" fields "$2" "$3" $(($5 - 250)) $(($5 - 4)) <"$work/$1.ppm" 2>/dev/null)"
}

# Replaces the text of a field and presses Enter. The field is active once
# the click has been handled; then the keys go to it.
edit_field() {  # edit_field "x0 y0 x1 y1" TEXT
  set -- $1 "$2"
  xdotool mousemove --window "$WIN" $(( ($1 + $3) / 2 )) $(( ($2 + $4) / 2 )) click 1
  sync_input
  xdotool key --window "$WIN" ctrl+a
  xdotool type --window "$WIN" --delay 5 "$5"
  xdotool key --window "$WIN" Return
}

# Finds the fields afresh (the column narrows when a scroll bar appears)
# and edits field N (counted from 1). The page may still be settling after
# the last edit (a message above the form moves it), so the field is looked
# for until it shows; FIELD is the field found, or empty.
nth_field() {  # nth_field N
  shot fields
  find_fields fields "#e0dee8" "#faf9fc"
  FIELD="$(printf '%s\n' "$FIELDS" | sed -n "${1}p")"
  [ -n "$FIELD" ]
}
edit_nth() {  # edit_nth N TEXT
  sync_input
  if ! wait_for 60 nth_field "$1"; then
    echo "field $1 not found; fields: $(printf '%s' "$FIELDS" | tr '\n' ';')"
    return 1
  fi
  edit_field "$FIELD" "$2"
}

# ---- Light theme: title, topic, formula, form, answer with no input event.
start_app light
if [ -z "$WIN" ]; then
  bad "the window did not appear: $(cat "$work/app.err")"
else
  # No input event reaches the window: the worker's post alone must bring
  # the frame that shows the answer. The frame log gives its time since the
  # window's start.
  if wait_answer "#128a5e" 120 light-answer; then ok; else bad "no answer heading on the screen"; fi
  first_answer="$(awk '$3 == 1 { print $1; exit }' "$work/frames.light")"
  echo "first frame with the answer: ${first_answer:-none} ms after the start"
  # The time is reported, not judged: a loaded machine may take longer, and
  # a missing wake-up would leave the answer off the screen altogether.
  [ -n "$first_answer" ] && ok || bad "no frame logged the answer"
  sync_input
  shot light
  # Background, cards and the Compute button in the light colours.
  [ -n "$(rects light "#ffffff" 600 | head -n1)" ] && ok || bad "no light card"
  [ -n "$(rects light "#e0306f" 100 | head -n1)" ] && ok || bad "no Compute button"
  # The typeset formula and the title: dark text pixels in the header card.
  [ -n "$(first_pixel light "#1d1b26")" ] && ok || bad "no text in the light text colour"
  find_fields light "#e0dee8" "#faf9fc"
  nf=$(printf '%s\n' "$FIELDS" | grep -c .)
  # c, A, b and relations (sense is a combo box).
  [ "$nf" = 4 ] && ok || bad "form fields found: $nf ($FIELDS)"
  if [ -n "$HEAD" ]; then
    copy_first_row light "#faf9fc" 36.0 30
    # The value's text as the result wrote it.
    [ "$CLIP" = "36.0" ] && ok || bad "clipboard after Copy: '$CLIP' (want 36.0)"
  fi
  # Edit c (the first text field) to 3, 6 and press Enter: the optimum is 42.
  # The answer heading disappears for no frame (the old answer stays until
  # the new one arrives), so copy until the clipboard holds the new value.
  if edit_nth 1 "3, 6"; then
    until=$(( $(date +%s%3N) + 120000 ))
    while [ "$(date +%s%3N)" -lt "$until" ] && ! app_exited; do
      sync_input
      wait_answer "#128a5e" 60 light-edited || continue
      copy_first_row light-edited "#faf9fc" 42.0 5 && break
    done
    [ "$CLIP" = "42.0" ] && ok || bad "after editing c: clipboard '$CLIP' (want 42.0)"
  else
    bad "no field c"
  fi

  # ---- A 12 x 12 linear program: frames keep coming while it runs.
  # Coefficients of extreme magnitudes make the exact simplex work hard.
  coef() {  # coef I J
    local d=$(( ($1 * 7 + $2 * 3) % 9 + 1 ))
    case $(( ($1 * $2 + $1 + $2) % 4 )) in
      0) echo "$d" ;; 1) echo "${d}e300" ;; 2) echo "${d}e-300" ;; 3) echo "${d}e-320" ;;
    esac
  }
  c12=""; b12=""; A12=""
  for i in $(seq 12); do
    c12="$c12$(coef 0 "$i"), "
    b12="$b12$(coef "$i" 13), "
    row=""
    for j in $(seq 12); do row="$row$(coef "$i" "$j") "; done
    A12="$A12${row% }; "
  done
  c12="${c12%, }"; b12="${b12%, }"; A12="${A12%; }"
  # Busy frames logged after the time MARK, and the last frame not busy.
  busy_and_done() {
    [ "$(awk -v m="$mark" '$1 > m && $2 == 1' "$work/frames.light" | wc -l)" -gt 0 ] &&
      [ "$(tail -n1 "$work/frames.light" | cut -d' ' -f2)" = 0 ]
  }
  if edit_nth 1 "$c12" && edit_nth 2 "$A12" && sync_input; then
    mark=$(tail -n1 "$work/frames.light" | cut -d' ' -f1)
    edit_nth 3 "$b12"
    # Wait for the page to leave the busy state.
    wait_for 120 busy_and_done
    shot light-12x12
    stats="$(awk -v m="$mark" '$1 > m { if (prev != "" && pbusy == 1) { g = $1 - prev; if (g > max) max = g; n++ } prev = $1; pbusy = $2 }
             END { printf "%d %.0f", n, max }' "$work/frames.light")"
    set -- $stats
    busy_ms=$(awk -v m="$mark" '$1 > m && $2 == 1 { if (s == "") s = $1; e = $1 } END { printf "%.0f", e - s }' "$work/frames.light")
    echo "12x12 LP: $1 frames while busy over ${busy_ms} ms, largest gap $2 ms"
    [ "$1" -ge 1 ] && ok || bad "no frames while the 12 x 12 program ran"
    # A blocked window would show one gap as long as the computation; on a
    # loaded machine single frames may still come late, so a gap fails only
    # when it is over a second and over half of the busy time.
    awk -v g="${2:-99999}" -v b="${busy_ms:-0}" 'BEGIN { exit !(g <= 1000 || 2 * g < b) }' && ok ||
      bad "frame gap of $2 ms while computing for ${busy_ms} ms"
  else
    bad "too few fields for the 12 x 12 program"
  fi
  app_stop
fi

# ---- Dark theme: the worked example computes there too.
start_app dark
if [ -z "$WIN" ]; then
  bad "dark: no window"
else
  wait_answer "#3dd69b" 120 dark && ok || bad "dark: no answer heading"
  sync_input
  shot dark
  [ -n "$(rects dark "#1d1c25" 600 | head -n1)" ] && ok || bad "no dark card"
  app_stop
fi

echo "$passed passed, $([ $fail = 0 ] && echo 0 || echo some) failed"
exit $fail
