#!/usr/bin/env bash
# The right picture on every X screen it starts on: on a 30-bit (deep-colour) screen the window
# shows exactly the pixels it shows on a 24-bit one, before and after a Plot; on a server whose
# RandR output is off it starts centred on the X screen, as on a server without RandR; an 8-bit
# screen is refused with status 1 and a message naming it. Each screen on a server of its own
# (server.sh), with the window manager E2E_WM names, if any.
# Usage: screens.sh PROGRAM ARTEFACT_DIR
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/window_checks.sh"
source "$(dirname "$0")/server.sh"

E2E_DISPLAY_FROM=$((1000 + ($$ * 7 + RANDOM) % 3000))

# The window's pixels as 8-bit RGB in $E2E_DIR/NAME.rgb, but for what differs from one run to the
# next, painted black: the entry's inside (its caret blinks) and, with `curve`, the graph from
# the load axis (the curve rises along it) right and above the generation axis (each Plot's run
# has a seed of its own).
grab_rgb() {
  local id=$1 name=$2 curve=${3:-}
  local -a masks=(-draw "rectangle $((LAYOUT_RATE_LEFT + 2)),$((LAYOUT_RATE_TOP + 2)) $((LAYOUT_RATE_RIGHT - 3)),$((LAYOUT_RATE_BOTTOM - 3))")
  [[ -z $curve ]] || masks+=(-draw "rectangle $((AXIS_X - 2)),$GRAPH_TOP $((GRAPH_RIGHT - 1)),$((AXIS_Y - 1))")
  e2e_x import -window "$id" -depth 8 "ppm:$E2E_DIR/$name.ppm" &&
    convert "$E2E_DIR/$name.ppm" -fill black "${masks[@]}" -depth 8 "rgb:$E2E_DIR/$name.rgb"
}

# Starts a server with `screen` (WxHxDEPTH) and the program on it.
begin_screen() {
  E2E_SCREEN=$1 e2e_server_start "${E2E_WM:-}" || e2e_fail "no server with a $1 screen"
  e2e_x xdotool mousemove 0 0
}

# The first frame and the end of a reveal at rate 0.5, grabbed as TAG-first and TAG-plotted; then
# Close, which must end the program with 0 and nothing on stderr.
first_frame_and_plot() {
  local tag=$1
  start_main "$tag"
  check_prompts "$E2E_DIR/poll.ppm"
  grab_rgb "$MAIN_WINDOW" "$tag-first" || e2e_fail "$tag: no screenshot"
  e2e_keep "$tag-first" root
  e2e_click "$MAIN_WINDOW" $(e2e_centre RATE)
  e2e_type "0.5"
  e2e_click "$MAIN_WINDOW" $(e2e_centre PLOT)
  e2e_poll 10 "$tag: the axes" "$MAIN_WINDOW" axes_drawn
  wait_reveal_end "$MAIN_WINDOW" 30
  grab_rgb "$MAIN_WINDOW" "$tag-plotted" curve || e2e_fail "$tag: no screenshot"
  (($(red_in_graph "$E2E_DIR/$tag-plotted.ppm") >= 100)) || e2e_fail "$tag: no red curve"
  e2e_keep "$tag-plotted" root
  close_main
  [[ ! -s $E2E_DIR/$tag.stderr ]] || e2e_fail "$tag: the program wrote: $(cat "$E2E_DIR/$tag.stderr")"
}

begin_screen 1024x768x24
e2e_begin screens "$1" "$2"
trap 'status=$?; e2e_server_stop; (exit "$status"); e2e_cleanup' EXIT
first_frame_and_plot depth24
e2e_server_stop

begin_screen 1024x768x30
first_frame_and_plot depth30
for shot in first plotted; do
  cmp -s "$E2E_DIR/depth24-$shot.rgb" "$E2E_DIR/depth30-$shot.rgb" ||
    e2e_fail "the $shot picture on the 30-bit screen differs from the 24-bit one"
done
e2e_note "30 bits: the same pixels as on 24 bits, first frame and plotted"
e2e_server_stop

begin_screen 1024x768x8
e2e_start depth8
e2e_wait_exit "$E2E_LAST_PID" 10
((E2E_STATUS == 1)) || e2e_fail "8 bits: status $E2E_STATUS, not 1"
grep -q "8-bit" "$E2E_DIR/depth8.stderr" || e2e_fail "8 bits: no message naming the screen: $(cat "$E2E_DIR/depth8.stderr")"
e2e_note "8 bits: status 1, $(cat "$E2E_DIR/depth8.stderr")"
e2e_server_stop

begin_screen 1024x768x24
# xrandr reports an error setting the screen's size to nothing, but the output goes off.
e2e_x xrandr --output screen --off 2>/dev/null || true
[[ $(e2e_x xrandr --listmonitors) == "Monitors: 0"* ]] || e2e_fail "the RandR output is still on: $(xrandr --listmonitors)"
e2e_x xdpyinfo >/dev/null || e2e_fail "the server does not answer with its output off"
start_main randr-off
check_prompts "$E2E_DIR/poll.ppm"
check_placement "$MAIN_WINDOW"
e2e_keep randr-off root
close_main
[[ ! -s $E2E_DIR/randr-off.stderr ]] || e2e_fail "RandR off: the program wrote: $(cat "$E2E_DIR/randr-off.stderr")"
e2e_note "RandR output off: started centred on the screen"
