#!/usr/bin/env bash
# Once the desktop has moved the main window (xdotool windowmove, as a window manager's drag), the
# "Range Error" box opens centred over the window where it is now, not where it started: on the
# usual screen and far across a larger one. Each screen on a server of its own (server.sh), with the
# window manager E2E_WM names, if any.
# Usage: moved_box.sh PROGRAM ARTEFACT_DIR
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/window_checks.sh"
source "$(dirname "$0")/server.sh"

E2E_DISPLAY_FROM=$((1000 + ($$ * 7 + RANDOM) % 3000))

# The client area's corner and size of window `id`: "x y width height".
geometry() {
  local X Y WIDTH HEIGHT
  eval "$(e2e_x xdotool getwindowgeometry --shell "$1" | grep -E '^(X|Y|WIDTH|HEIGHT)=')"
  echo "$X $Y $WIDTH $HEIGHT"
}

# On a `screen` (WxHxDEPTH) server: the main window moved to (x, y), then a refused rate.
try_screen() {
  local screen=$1 x=$2 y=$3
  local tag=${screen%x*}
  E2E_SCREEN=$screen e2e_server_start "${E2E_WM:-}" || e2e_fail "no server with a $screen screen"
  if [[ -z ${E2E_NAME:-} ]]; then
    e2e_begin moved_box "$PROGRAM" "$ARTEFACTS"
    trap 'status=$?; e2e_server_stop; (exit "$status"); e2e_cleanup' EXIT
  fi
  e2e_x xdotool mousemove 0 0
  start_main "$tag"
  local wx wy ww wh
  read -r wx wy ww wh < <(geometry "$MAIN_WINDOW")
  local start="$wx $wy"
  e2e_x xdotool windowmove "$MAIN_WINDOW" "$x" "$y"
  # A window manager puts the window near where it was asked, within its frame's reach.
  local deadline=$((SECONDS + 10))
  while :; do
    read -r wx wy ww wh < <(geometry "$MAIN_WINDOW")
    ((wx > x - 40 && wx < x + 40 && wy > y - 40 && wy < y + 40)) && break
    ((SECONDS < deadline)) || e2e_fail "$tag: the window did not move from $start to near $x $y (at $wx $wy)"
    sleep 0.1
  done
  e2e_note "$tag: the window moved from $start to $wx $wy"

  e2e_click "$MAIN_WINDOW" $(e2e_centre RATE)
  e2e_type "2"
  e2e_click "$MAIN_WINDOW" $(e2e_centre PLOT)
  local box bx by bw bh
  box=$(e2e_find_window "Range Error")
  read -r bx by bw bh < <(geometry "$box")
  e2e_keep "$tag-box" root
  local dx=$((bx + bw / 2 - (wx + ww / 2))) dy=$((by + bh / 2 - (wy + wh / 2)))
  ((dx >= -2 && dx <= 2 && dy >= -2 && dy <= 2)) ||
    e2e_fail "$tag: the box's middle is $dx, $dy off the window's (box at $bx $by ${bw}x$bh, window at $wx $wy ${ww}x$wh)"
  e2e_note "$tag: the box opened over the window, its middle $dx, $dy off the window's"
  e2e_keys Return
  close_main
  [[ ! -s $E2E_DIR/$tag.stderr ]] || e2e_fail "$tag: the program wrote: $(cat "$E2E_DIR/$tag.stderr")"
  e2e_server_stop
}

PROGRAM=$1
ARTEFACTS=$2
E2E_NAME=
try_screen 1024x768x24 380 420
try_screen 1920x1080x24 1250 700
