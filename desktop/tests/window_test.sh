#!/usr/bin/env bash
# Drives the real window under a private X server (Xvfb): window properties,
# theme colours from a screenshot, the About window, idle cost, memory, and
# the exit on TERM. Skipped (status 77) when no X server can be started.
# usage: window_test.sh PROGRAM ICON-PROBE
set -u
exe="$(realpath "$1")"; icon_probe="$(realpath "$2")"
fail=0; passed=0
. "$(cd "$(dirname "$0")" && pwd)/tools/xvfb.sh"
xvfb_session qz-window Xvfb xdotool xprop xwininfo import convert

ok() { passed=$((passed + 1)); }
bad() { echo "FAIL: $*"; fail=1; }

pixel() {  # pixel PNG X Y -> #rrggbb
  convert "$1" -format "%[hex:p{$2,$3}]" info: 2>/dev/null | cut -c1-6 | tr 'A-F' 'a-f' | sed 's/^/#/'
}

# Whether a fresh screenshot NAME shows COLOUR at X Y (or, with "!", any
# colour but it).
shows() {  # shows NAME X Y [!] COLOUR
  import -window "$WIN" "$work/$1.png" 2>/dev/null || return 1
  local got
  got="$(pixel "$work/$1.png" "$2" "$3")"
  if [ "$4" = "!" ]; then [ "$got" != "$5" ]; else [ "$got" = "$4" ]; fi
}

starts=0

# Starts the program in an empty folder; sets APP_PID and WIN, and waits
# until the first frames are drawn and settled.
start_app() {  # start_app ARGS...
  mkdir -p "$work/cwd"
  starts=$((starts + 1))
  FRAME_LOG="$work/frames.$starts"
  app_start "$work/cwd" "$exe" "$@"
  [ -n "$WIN" ] || return 0
  wait_frames 1 && wait_for 60 shows first 340 600 ! "#000000" && sync_input
}

stop_app() { app_stop; }  # -> exit status after TERM

xvfb_display

# --- A server without GLX: the window cannot be made.
start_x -extension GLX; G="$XNUM"
if [ -n "$G" ]; then
  err="$(cd "$work" && env -u WAYLAND_DISPLAY DISPLAY=":$G" timeout 120 "$exe" 2>&1 >/dev/null)"; status=$?
  case "$err" in "QUELMO could not open its window: "*) ok ;; *) bad "no GLX -> stderr '$err'" ;; esac
  [ "$status" = 1 ] && ok || bad "no GLX -> status $status"
fi

# --- Default start: properties, dark theme, About, idle cost, TERM.
start_app
if [ -z "$WIN" ]; then
  bad "the window did not appear: $(cat "$work/app.err")"
else
  props="$(xprop -id "$WIN" WM_NAME WM_CLASS WM_NORMAL_HINTS)"
  grep -q 'WM_NAME(STRING) = "QUELMO Optimization"' <<<"$props" && ok || bad "WM_NAME: $props"
  grep -q 'WM_CLASS(STRING) = .*"quelmo-optimization"' <<<"$props" && ok || bad "WM_CLASS: $props"
  grep -q 'minimum size: 760 by 520' <<<"$props" && ok || bad "minimum size: $props"
  icon="$("$icon_probe" "$WIN")"
  [ "${icon%% *}" = "256x256" ] && ok || bad "_NET_WM_ICON: $icon"
  geo="$(xwininfo -id "$WIN" | grep -- '-geometry')"
  grep -q ' 1320x860' <<<"$geo" && ok || bad "geometry: $geo"

  import -window "$WIN" "$work/dark.png"
  [ "$(pixel "$work/dark.png" 340 600)" = "#121117" ] && ok || bad "central area (dark): $(pixel "$work/dark.png" 340 600)"
  [ "$(pixel "$work/dark.png" 100 700)" = "#17161d" ] && ok || bad "side panel (dark): $(pixel "$work/dark.png" 100 700)"
  [ "$(pixel "$work/dark.png" 1110 5)" = "#17161d" ] && ok || bad "top bar (dark): $(pixel "$work/dark.png" 1110 5)"

  # Idle at Home: what the window costs is measured by the benchmark
  # (bench/bench_window_start.py PROGRAM RUNS 10, figures in bench/README.md);
  # here only limits that mean a fault. Over 10 s the idle window presents
  # no frame and takes no clock tick (every start measured, alone and on two
  # loaded cores), while each frame costs it about 25 ms of CPU: a redraw or
  # busy loop shows as frames or as CPU time far above these limits. It
  # holds 149-156 MB; over twice that means a leak.
  f1=$(frame_lines)
  t1=$(awk '{print $14 + $15}' "/proc/$APP_PID/stat")
  sleep 10
  t2=$(awk '{print $14 + $15}' "/proc/$APP_PID/stat")
  f2=$(frame_lines)
  hz=$(getconf CLK_TCK)
  ticks=$((t2 - t1))
  rss=$(awk '/^VmRSS/ {print $2}' "/proc/$APP_PID/status")
  echo "idle over 10 s: $((f2 - f1)) frames, $ticks clock ticks of $hz per second; VmRSS $rss kB"
  [ $((f2 - f1)) -le 10 ] && ok || bad "idle: $((f2 - f1)) frames in 10 s"
  [ $((ticks * 100)) -lt $((hz * 10 * 5)) ] && ok || bad "idle CPU: $ticks ticks in 10 s"
  [ "$rss" -lt 327680 ] && ok || bad "RSS ${rss} kB at idle"

  # About: the button at the right end of the top bar opens the window,
  # centred over the central area. Home's topic cards leave the gap between
  # their two columns (x 818) in the background colour.
  xdotool mousemove --window "$WIN" 1277 21 click 1
  wait_for 60 shows about 818 500 "#1d1c25"
  [ "$(pixel "$work/dark.png" 818 500)" = "#121117" ] && ok || bad "gap between the topic columns: $(pixel "$work/dark.png" 818 500)"
  [ "$(pixel "$work/about.png" 818 500)" = "#1d1c25" ] && ok || bad "About window not shown: $(pixel "$work/about.png" 818 500)"
  [ "$(pixel "$work/about.png" 818 720)" = "#121117" ] && ok || bad "About window too large"

  # The theme button ("☀ Light" left of About) switches to the light colours.
  xdotool mousemove --window "$WIN" 1207 21 click 1
  wait_for 60 shows switched 340 700 "#f5f4f8"
  [ "$(pixel "$work/switched.png" 340 700)" = "#f5f4f8" ] && ok || bad "theme switch: $(pixel "$work/switched.png" 340 700)"
  [ "$(pixel "$work/switched.png" 100 700)" = "#eeecf3" ] && ok || bad "theme switch side: $(pixel "$work/switched.png" 100 700)"

  stop_app; status=$?
  [ "$status" = 0 ] && ok || bad "kill -TERM -> status $status"
  [ -z "$(ls -A "$work/cwd")" ] && ok || bad "files written: $(ls -A "$work/cwd")"
fi

# --- --theme light, and a theme spelled differently stays on the system's (dark).
for case in "light #f5f4f8 #eeecf3" "Light #121117 #17161d"; do
  set -- $case
  start_app --theme "$1"
  if [ -z "$WIN" ]; then bad "--theme $1: no window"; continue; fi
  import -window "$WIN" "$work/theme.png"
  [ "$(pixel "$work/theme.png" 340 600)" = "$2" ] && ok || bad "--theme $1 central: $(pixel "$work/theme.png" 340 600)"
  [ "$(pixel "$work/theme.png" 100 700)" = "$3" ] && ok || bad "--theme $1 side: $(pixel "$work/theme.png" 100 700)"
  stop_app
done

echo "$passed passed, $([ $fail = 0 ] && echo 0 || echo some) failed"
exit $fail
