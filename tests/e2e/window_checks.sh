# What the end-to-end tests look for in a screenshot of the main window (sourced after lib.sh).
# Coordinates are the window's own, from the layout lib.sh reads.

readonly GRAPH_LEFT=$LAYOUT_GRAPH_LEFT GRAPH_TOP=$LAYOUT_GRAPH_TOP
readonly GRAPH_RIGHT=$LAYOUT_GRAPH_RIGHT GRAPH_BOTTOM=$LAYOUT_GRAPH_BOTTOM
# The axes inside the graph, along the plot area's left and bottom edges.
readonly AXIS_X=$LAYOUT_PLOT_AREA_LEFT AXIS_Y=$LAYOUT_PLOT_AREA_BOTTOM

# An awk test on a line of e2e_pixels ("x y r g b"): the pixel is within 60 of colour r g b on every
# channel.
near_colour() {
  printf '($3 >= %d && $3 <= %d && $4 >= %d && $4 <= %d && $5 >= %d && $5 <= %d)' \
    $(($1 - 60)) $(($1 + 60)) $(($2 - 60)) $(($2 + 60)) $(($3 - 60)) $(($3 + 60))
}
IS_BLACK=$(near_colour 0 0 0)
# The curve's pen, as the graph's style gives it.
IS_CURVE=$(near_colour "$LAYOUT_CURVE_RED" "$LAYOUT_CURVE_GREEN" "$LAYOUT_CURVE_BLUE")
readonly IS_BLACK IS_CURVE

graph_is_white() {
  local white
  white=$(e2e_count "$1" $GRAPH_LEFT $GRAPH_TOP $GRAPH_RIGHT $GRAPH_BOTTOM 255 255 255)
  ((white == (GRAPH_RIGHT - GRAPH_LEFT) * (GRAPH_BOTTOM - GRAPH_TOP)))
}

# Both axes drawn: the x axis black along its row; the y axis black along its column except where
# the curve, which starts on it, covers it.
axes_drawn() {
  local across down
  across=$(e2e_count "$1" $GRAPH_LEFT $AXIS_Y $GRAPH_RIGHT $((AXIS_Y + 1)) 0 0 0)
  read -r down black < <(e2e_pixels "$1" $AXIS_X $GRAPH_TOP $((AXIS_X + 1)) $GRAPH_BOTTOM |
    awk "$IS_BLACK || $IS_CURVE { n++; if ($IS_BLACK) b++ }"' END { print n + 0, b + 0 }')
  ((across >= 150 && down >= 150 && black >= 20))
}

# The curve's pixels, counted inside the graph only.
red_in_graph() {
  e2e_pixels "$1" $GRAPH_LEFT $GRAPH_TOP $GRAPH_RIGHT $GRAPH_BOTTOM |
    awk "$IS_CURVE"' { n++ } END { print n + 0 }'
}

rightmost_red() {
  e2e_pixels "$1" $GRAPH_LEFT $GRAPH_TOP $GRAPH_RIGHT $GRAPH_BOTTOM |
    awk 'BEGIN { m = -1 } '"$IS_CURVE"' && $1 > m { m = $1 } END { print m }'
}

# Text in the rate entry: dark pixels inside its border.
entry_has_text() {
  local dark
  dark=$(e2e_pixels "$1" $((LAYOUT_RATE_LEFT + 2)) $((LAYOUT_RATE_TOP + 2)) $((LAYOUT_RATE_RIGHT - 2)) \
    $((LAYOUT_RATE_BOTTOM - 2)) | awk '$3 < 100 && $4 < 100 && $5 < 100 { n++ } END { print n + 0 }')
  ((dark >= 10))
}

# The two prompts are black text over the picture: their black pixels, "first second".
prompt_pixels() {
  echo "$(e2e_count "$1" $LAYOUT_FIRST_PROMPT_LEFT $LAYOUT_FIRST_PROMPT_TOP $LAYOUT_FIRST_PROMPT_RIGHT \
    $LAYOUT_FIRST_PROMPT_BOTTOM 0 0 0)" \
    "$(e2e_count "$1" $LAYOUT_SECOND_PROMPT_LEFT $LAYOUT_SECOND_PROMPT_TOP $LAYOUT_SECOND_PROMPT_RIGHT \
      $LAYOUT_SECOND_PROMPT_BOTTOM 0 0 0)"
}

check_prompts() {
  local first second
  read -r first second < <(prompt_pixels "$1")
  ((first >= 100)) || e2e_fail "the first prompt has only $first black pixels"
  ((second >= 100)) || e2e_fail "the second prompt has only $second black pixels"
}

# The whole first frame: the graph white and both prompts written. The window's parts are painted
# one after another, and a slow start (a sanitized build, a loaded machine) shows the graph first.
first_frame_drawn() {
  local first second
  graph_is_white "$1" || return 1
  read -r first second < <(prompt_pixels "$1")
  ((first >= 100 && second >= 100))
}

# The window's corner on this server's screen, as the program places it: "x y".
main_corner() {
  local width height
  read -r width height < <(e2e_x xdotool getdisplaygeometry)
  echo $((width / 2 - LAYOUT_CORNER_LEFT_OF_MIDDLE)) $((height / 2 - LAYOUT_CORNER_ABOVE_MIDDLE))
}

# Centred on the screen, at the layout's size.
check_placement() {
  local geometry x y
  read -r x y < <(main_corner)
  geometry=$(e2e_x xdotool getwindowgeometry "$1")
  [[ $geometry == *"Position: $x,$y"* && $geometry == *"Geometry: ${LAYOUT_WIDTH}x$LAYOUT_HEIGHT"* ]] ||
    e2e_fail "window not at ($x,$y) ${LAYOUT_WIDTH}x$LAYOUT_HEIGHT: $geometry"
}

# The names a desktop shows and groups the window by: the title, and WM_CLASS as the desktop
# entry's StartupWMClass names it.
check_desktop_names() {
  local props
  props=$(e2e_x xprop -id "$1" WM_CLASS _NET_WM_NAME WM_NAME)
  [[ $props == *'WM_CLASS(STRING) = "tarnwick", "tarnwick"'* ]] || e2e_fail "WM_CLASS wrong: $props"
  [[ $props == *'_NET_WM_NAME(UTF8_STRING) = "Tarnwick"'* ]] || e2e_fail "_NET_WM_NAME wrong: $props"
  [[ $props == *'WM_NAME(STRING) = "Tarnwick"'* ]] || e2e_fail "WM_NAME wrong: $props"
}

# The reveal has ended when the red count has stood still for a second (a tick comes every 60 ms).
wait_reveal_end() {
  local id=$1 seconds=$2
  local deadline=$((SECONDS + seconds))
  local last=-1 count since
  since=$(date +%s%N)
  while :; do
    ((SECONDS < deadline)) || e2e_fail "the reveal did not end within ${seconds}s (red count $last)"
    e2e_grab "$id" poll || continue
    count=$(red_in_graph "$E2E_DIR/poll.ppm")
    if ((count != last)); then
      last=$count
      since=$(date +%s%N)
    elif ((count > 0 && $(date +%s%N) - since >= 1000000000)); then
      return 0
    fi
    sleep 0.1
  done
}

# Starts the program (its output as TAG.stdout and TAG.stderr) and waits for its first frame: its
# pid in MAIN_PID, its window in MAIN_WINDOW.
start_main() {
  e2e_start "$1"
  MAIN_PID=$E2E_LAST_PID
  MAIN_WINDOW=$(e2e_find_window Tarnwick)
  e2e_poll 10 "the first frame" "$MAIN_WINDOW" first_frame_drawn
}

# Presses Return on the "Range Error" box and waits until it is gone.
dismiss_range_error() {
  e2e_keys Return
  local deadline=$((SECONDS + 10))
  until (($(e2e_window_count "Range Error") == 0)); do
    ((SECONDS < deadline)) || e2e_fail "Return did not dismiss the box"
    sleep 0.1
  done
}

# Clicks Close and expects the program to end with status 0.
close_main() {
  e2e_click "$MAIN_WINDOW" $(e2e_centre CLOSE)
  e2e_wait_exit "$MAIN_PID" 10
  ((E2E_STATUS == 0)) || e2e_fail "Close ended the program with status $E2E_STATUS"
  e2e_note "closed with status 0"
}
