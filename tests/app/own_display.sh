# Sourced by the window tests: starts an X server of the test's own and points DISPLAY at it.
#   start_own_display WORK_DIR   sets xvfb to the server's process id; kill it when done.
# The server finds a free display number itself (-displayfd). xvfb-run -a picks one before its
# server starts, so two tests started together can end up on one server, and its own clean-up can
# fail a run that went well (status 5). A 1280 x 1024 screen: a first run starts Doubled at low
# detail, a 640 x 400 view.
start_own_display() {
  local work=$1
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.err" &
  xvfb=$!
  local deadline=$((SECONDS + 60))
  # The number is told as one line, whole once its newline is there.
  until (($(wc -l <"$work/display") > 0)); do
    if ! kill -0 "$xvfb" 2>/dev/null || ((SECONDS >= deadline)); then
      echo "FAILED: Xvfb did not start: $(cat "$work/xvfb.err")"
      exit 1
    fi
    sleep 0.05
  done
  export DISPLAY=:$(head -n 1 "$work/display")
  unset XAUTHORITY WAYLAND_DISPLAY
}
