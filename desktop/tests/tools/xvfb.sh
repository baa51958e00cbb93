# The window tests' private X servers: the work folder, the check of the tools,
# starting a server on a free display and the cleanup at exit. Sourced by the
# *window_test.sh scripts:
#
#   . "$here/tools/xvfb.sh"
#   xvfb_session NAME TOOL...  work folder /tmp/NAME.XXXXXX in $work, $pids for
#                              the processes to end at exit; exits 77 (skip)
#                              when a tool is missing
#   start_x [ARGS...]          one more Xvfb (1600x1000x24, extra server
#                              arguments appended) on a display the server
#                              picks; sets XNUM, returns 1 when none came up
#                              within 60 s
#   xvfb_display               the first server, as DISPLAY; exits 77 when it
#                              cannot start
#   wait_for SECONDS CMD...    runs CMD every 0.05 s until it succeeds (status
#                              0) or SECONDS have passed (status 1)
#   app_start DIR PROGRAM ARGS...
#                              starts the program in DIR (frame log
#                              $FRAME_LOG, output in $work/app.out and
#                              $work/app.err); sets APP_PID and WIN (empty
#                              when no window showed). A program that exits
#                              first has its status and stderr printed; one
#                              the X server refused is started once more
#   app_stop                   TERM to the program; its exit status
#   xvfb_find_window [DISP]    the program's window (WIN), waiting up to 120 s
#   wait_frames N              the frame log ($FRAME_LOG) has N lines or more
#   sync_input                 every input sent to WIN so far has been handled
#                              and drawn (the pointer rests at SYNC_X SYNC_Y)
#
# The waits have generous limits: on a loaded machine the program may take
# many seconds to show its window or a frame, and a limit only decides how
# long a failing test takes. A wait ends at once when the program started by
# app_start has exited (its status and stderr are printed once), so that a
# program that died fails the test with its own message instead of a wait
# that runs out. Every process whose id is added to $pids is sent TERM at
# exit; then $work is removed.

xvfb_cleanup() {
  local p
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done
  rm -rf "$work"
}

xvfb_session() {  # xvfb_session NAME TOOL...
  local name="$1" tool; shift
  work="$(mktemp -d "/tmp/$name.XXXXXX")"
  pids=()
  trap xvfb_cleanup EXIT
  for tool in "$@"; do
    if ! command -v "$tool" >/dev/null; then echo "SKIP: $tool is not installed (scripts/setup installs it)"; exit 77; fi
  done
  # python3 runs the interpreter itself: a version manager's launcher first
  # in PATH (pyenv's shims) costs a second or more at every start, and the
  # tests start python for every screenshot they read.
  if command -v python3 >/dev/null; then
    QZ_PYTHON="$(python3 -c 'import sys; print(sys.executable)')"
    if [ -x "$QZ_PYTHON" ]; then python3() { "$QZ_PYTHON" "$@"; }; fi
  fi
}

start_x() {  # start_x EXTRA-ARGS...
  local file="$work/displayfd.$RANDOM"
  XNUM=""
  Xvfb -displayfd 3 -nolisten tcp -screen 0 1600x1000x24 "$@" 3>"$file" </dev/null >/dev/null 2>"$work/xvfb.log" &
  pids+=($!)
  wait_for 60 test -s "$file" || return 1
  XNUM="$(head -n1 "$file")"
}

xvfb_display() {
  start_x || { echo "SKIP: Xvfb could not start: $(cat "$work/xvfb.log")"; exit 77; }
  export DISPLAY=":$XNUM"
}

# Milliseconds of the clock, in NOW_MS, without starting a process.
now_ms() {
  local us="${EPOCHREALTIME//[!0-9]/}"
  NOW_MS=$(( 10#$us / 1000 ))
}

wait_for() {  # wait_for SECONDS COMMAND...
  now_ms
  local until=$(( NOW_MS + $1 * 1000 ))
  shift
  until "$@"; do
    app_exited && return 1
    now_ms
    [ "$NOW_MS" -lt "$until" ] || return 1
    sleep 0.05
  done
}

# Whether the program started by app_start has exited on its own (app_stop
# clears APP_PID first). The first time, prints its exit status and stderr;
# APP_STATUS holds the status.
APP_PID=""; APP_STATUS=""
app_exited() {
  [ -n "$APP_PID" ] || return 1
  [ -z "$APP_STATUS" ] || return 0
  kill -0 "$APP_PID" 2>/dev/null && return 1
  wait "$APP_PID"; APP_STATUS=$?
  echo "the program exited with status $APP_STATUS; its stderr:"
  sed 's/^/  | /' "$work/app.err"
  return 0
}

# The private server may refuse a client under load; the program then says
# so and exits at once. That is the server's fault, not the program's.
X_REFUSED="could not open its window: x11 not available"

app_start() {  # app_start DIR PROGRAM ARGS...
  local dir="$1" try; shift
  for try in 1 2; do
    rm -f "$FRAME_LOG"
    (cd "$dir" && exec env -u WAYLAND_DISPLAY -u DBUS_SESSION_BUS_ADDRESS QZ_FRAME_LOG="$FRAME_LOG" "$@") \
      </dev/null >"$work/app.out" 2>"$work/app.err" &
    APP_PID=$!; APP_STATUS=""
    pids+=($APP_PID)
    xvfb_find_window
    [ -n "$WIN" ] && return 0
    if [ "$try" = 1 ] && app_exited && grep -qF "$X_REFUSED" "$work/app.err"; then
      echo "the X server refused the program: starting it once more"
      continue
    fi
    return 0
  done
}

app_stop() {  # app_stop -> the program's exit status after TERM
  local pid="$APP_PID"
  APP_PID=""
  [ -n "$APP_STATUS" ] && return "$APP_STATUS"
  kill -TERM "$pid" 2>/dev/null
  wait "$pid"
}

# The program's window on the display (DISPLAY, or display number $1): waits
# up to 120 s for it; sets WIN to its id, or empty.
xvfb_window_id() {
  WIN="$(DISPLAY=":$1" xdotool search --name '^QUELMO Optimization$' 2>/dev/null | head -n1)"
  [ -n "$WIN" ]
}
xvfb_find_window() {  # xvfb_find_window [DISPLAY-NUMBER]
  WIN=""
  wait_for 120 xvfb_window_id "${1:-${DISPLAY#:}}" || true
}

# The program writes one line per presented frame to QZ_FRAME_LOG (start it
# with QZ_FRAME_LOG="$FRAME_LOG"): milliseconds since its start, busy,
# answer shown, and the window position of the last pointer motion handled.
frame_lines() { if [ -f "$FRAME_LOG" ]; then wc -l <"$FRAME_LOG"; else echo 0; fi; }
frames_at_least() { [ "$(frame_lines)" -ge "$1" ]; }
wait_frames() {  # wait_frames N: up to 120 s
  wait_for 120 frames_at_least "$1"
}

# Whether a frame after line SYNC_MARK logged the pointer motion to X Y, and
# two more frames followed it (the toolkit settles over the frames after an
# event).
motion_handled() {  # motion_handled X Y
  awk -v m="$SYNC_MARK" -v x="$1" -v y="$2" \
    'NR > m && $4 == x && $5 == y && !at { at = NR } END { exit !(at && NR >= at + 2) }' "$FRAME_LOG"
}

# Waits (up to 60 s) until the program has handled and drawn every input
# sent to WIN before: moves the pointer to a spot beside SYNC_X SYNC_Y and
# then onto it, and waits for the frames that handled that move. Events are
# handled in the order they came, so every earlier key and click has been
# handled too. The spot alternates by one pixel between calls, so that the
# last move logged before never matches. By default it is the top bar's empty
# stretch between the Ask and theme buttons, where hovering shows nothing and
# which no page or popup covers.
SYNC_X=1130; SYNC_Y=21
sync_input() {
  SYNC_FLIP=$(( 1 - ${SYNC_FLIP:-0} ))
  local x=$(( SYNC_X + SYNC_FLIP )) y="$SYNC_Y"
  SYNC_MARK="$(frame_lines)"
  xdotool mousemove --window "$WIN" "$x" $(( y + 1 )) mousemove --window "$WIN" "$x" "$y"
  wait_for 60 motion_handled "$x" "$y"
}
