#!/usr/bin/env bash
# A refused rate: the "Range Error" box in a window of its own, dismissed with Return, the graph
# untouched and the entry left as typed; corrected, the rate plots. Close ends with status 0. The box
# is on the screen above its owner (under a window manager too), the program sleeps while it is
# open, and nothing is written on stderr.
# Usage: range_error.sh PROGRAM ARTEFACT_DIR (inside tests/e2e/xvfb.sh)
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/window_checks.sh"
e2e_begin range_error "$1" "$2"

start_main main
wid=$MAIN_WINDOW

# The rate entry holds the focus from the start: no click needed to type into it.
e2e_type "1.5"
e2e_poll 10 "the typed rate in the entry" "$wid" entry_has_text
e2e_click "$wid" $(e2e_centre PLOT)
box=$(e2e_find_window "Range Error")
((box != wid)) || e2e_fail "the box is the main window"
# What the screen shows where the box is must be the box: its navy caption and grey face, and the
# very pixels of the box's own picture (a box stacked under the main window shows neither).
eval "$(e2e_x xdotool getwindowgeometry --shell "$box")"
box_rect="${WIDTH}x${HEIGHT}+${X}+${Y}"
box_on_top() {
  e2e_x import -window root -crop "$box_rect" -depth 8 "rgb:$E2E_DIR/screen-at-box.rgb" &&
    e2e_x import -window "$box" -depth 8 "rgb:$E2E_DIR/box.rgb" &&
    cmp -s "$E2E_DIR/screen-at-box.rgb" "$E2E_DIR/box.rgb" &&
    (($(od -An -v -tx1 -w3 "$E2E_DIR/box.rgb" | grep -c ' 00 00 80$') >= 3000)) &&
    (($(od -An -v -tx1 -w3 "$E2E_DIR/box.rgb" | grep -c ' c0 c0 c0$') >= 15000))
}
deadline=$((SECONDS + 10))
until box_on_top; do
  ((SECONDS < deadline)) || e2e_fail "the screen does not show the box at $box_rect"
  sleep 0.1
done
# The screen, for the box over the main window (a window's own screenshot would show the part
# under the box as black), and the box alone.
e2e_keep box-over-main root
e2e_keep box "$box"
e2e_check_idle "$MAIN_PID" "the box is open"
# The box took the keyboard when it opened.
deadline=$((SECONDS + 5))
until (($(e2e_x xdotool getwindowfocus) == box)); do
  ((SECONDS < deadline)) || e2e_fail "the box has not the keyboard focus ($(e2e_x xdotool getwindowfocus))"
  sleep 0.1
done

dismiss_range_error
kill -0 "$MAIN_PID" || e2e_fail "the program ended with the box"
e2e_grab "$wid" after || e2e_fail "no screenshot after the box"
graph_is_white "$E2E_DIR/after.ppm" || e2e_fail "the graph changed after the box"
entry_has_text "$E2E_DIR/after.ppm" || e2e_fail "the entry lost its text"
e2e_keep dismissed "$wid"

# The text is left as typed: three backspaces clear it, and a good rate plots.
e2e_click "$wid" $((LAYOUT_RATE_RIGHT - 6)) "$(e2e_centre RATE | cut -d" " -f2)"
e2e_keys End BackSpace BackSpace BackSpace
e2e_type "0.5"
e2e_click "$wid" $(e2e_centre PLOT)
e2e_poll 10 "the axes after the corrected rate" "$wid" axes_drawn
e2e_keep corrected "$wid"

close_main
[[ ! -s $E2E_DIR/main.stderr ]] || e2e_fail "the program wrote: $(cat "$E2E_DIR/main.stderr")"
