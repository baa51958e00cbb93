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
#                              within 5 s
#   xvfb_display               the first server, as DISPLAY; exits 77 when it
#                              cannot start
#
# Every process whose id is added to $pids is sent TERM at exit; then $work
# is removed.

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
}

start_x() {  # start_x EXTRA-ARGS...
  local file="$work/displayfd.$RANDOM"
  XNUM=""
  Xvfb -displayfd 3 -nolisten tcp -screen 0 1600x1000x24 "$@" 3>"$file" </dev/null >/dev/null 2>"$work/xvfb.log" &
  pids+=($!)
  local i
  for i in $(seq 50); do
    if [ -s "$file" ]; then XNUM="$(head -n1 "$file")"; return 0; fi
    sleep 0.1
  done
  return 1
}

xvfb_display() {
  start_x || { echo "SKIP: Xvfb could not start: $(cat "$work/xvfb.log")"; exit 77; }
  export DISPLAY=":$XNUM"
}

# The program's window on the display (DISPLAY, or display number $1): waits
# up to 10 s for it; sets WIN to its id, or empty.
xvfb_find_window() {  # xvfb_find_window [DISPLAY-NUMBER]
  local disp="${1:-${DISPLAY#:}}" i
  WIN=""
  for i in $(seq 100); do
    WIN="$(DISPLAY=":$disp" xdotool search --name '^QUELMO Optimization$' 2>/dev/null | head -n1)"
    [ -n "$WIN" ] && return 0
    sleep 0.1
  done
}
