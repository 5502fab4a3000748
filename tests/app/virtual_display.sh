# Shared by the window tests. start_virtual_display starts a virtual X display (Xvfb, its
# pid in $xvfb_pid, its log in $work) and points the program at it: DISPLAY, Mesa's software
# renderer, and no desktop session bus (SDL would look there for a screensaver and input
# methods). Source it once $work exists; the caller's cleanup kills $xvfb_pid.
start_virtual_display() {
  Xvfb -displayfd 3 -screen 0 1280x720x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
  xvfb_pid=$!
  for _ in $(seq 100); do [[ -s "$work/display" ]] && break; sleep 0.1; done
  [[ -s "$work/display" ]] || { echo "Xvfb did not start:"; cat "$work/xvfb.log"; exit 1; }
  export DISPLAY=":$(head -n1 "$work/display")"
  export LIBGL_ALWAYS_SOFTWARE=1
  export DBUS_SESSION_BUS_ADDRESS="unix:path=$work/no-session-bus"
}
