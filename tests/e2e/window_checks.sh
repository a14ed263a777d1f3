# What the end-to-end tests look for in a screenshot of the main window (sourced after lib.sh).
# Coordinates are the 622 x 321 window's own.

readonly GRAPH_LEFT=336 GRAPH_TOP=50 GRAPH_RIGHT=592 GRAPH_BOTTOM=270
# The axes inside the graph: the y axis at x = 37, the x axis at y = 185.
readonly AXIS_X=$((GRAPH_LEFT + 37)) AXIS_Y=$((GRAPH_TOP + 185))

graph_is_white() {
  local white
  white=$(e2e_count "$1" $GRAPH_LEFT $GRAPH_TOP $GRAPH_RIGHT $GRAPH_BOTTOM 255 255 255)
  ((white == (GRAPH_RIGHT - GRAPH_LEFT) * (GRAPH_BOTTOM - GRAPH_TOP)))
}

# Both axes drawn: the x axis black along its row; the y axis black along its column except where
# the curve, which starts on it, covers it in red.
axes_drawn() {
  local across down
  across=$(e2e_count "$1" $GRAPH_LEFT $AXIS_Y $GRAPH_RIGHT $((AXIS_Y + 1)) 0 0 0)
  read -r down black < <(e2e_pixels "$1" $AXIS_X $GRAPH_TOP $((AXIS_X + 1)) $GRAPH_BOTTOM |
    awk '$4 <= 60 && $5 <= 60 && ($3 <= 60 || $3 >= 200) { n++; if ($3 <= 60) b++ }
         END { print n + 0, b + 0 }')
  ((across >= 150 && down >= 150 && black >= 20))
}

# Red: the curve's pen; counted inside the graph only.
red_in_graph() {
  e2e_pixels "$1" $GRAPH_LEFT $GRAPH_TOP $GRAPH_RIGHT $GRAPH_BOTTOM |
    awk '$3 >= 200 && $4 <= 60 && $5 <= 60 { n++ } END { print n + 0 }'
}

rightmost_red() {
  e2e_pixels "$1" $GRAPH_LEFT $GRAPH_TOP $GRAPH_RIGHT $GRAPH_BOTTOM |
    awk 'BEGIN { m = -1 } $3 >= 200 && $4 <= 60 && $5 <= 60 && $1 > m { m = $1 } END { print m }'
}

# Text in the rate entry: dark pixels inside its border.
entry_has_text() {
  local dark
  dark=$(e2e_pixels "$1" 113 172 189 193 | awk '$3 < 100 && $4 < 100 && $5 < 100 { n++ } END { print n + 0 }')
  ((dark >= 10))
}

# The two prompts are black text over the picture.
check_prompts() {
  local first second
  first=$(e2e_count "$1" 50 56 250 120 0 0 0)
  second=$(e2e_count "$1" 50 126 250 200 0 0 0)
  ((first >= 100)) || e2e_fail "the first prompt has only $first black pixels"
  ((second >= 100)) || e2e_fail "the second prompt has only $second black pixels"
}

# Centred on the 1024 x 768 screen, 622 x 321.
check_placement() {
  local geometry
  geometry=$(e2e_x xdotool getwindowgeometry "$1")
  [[ $geometry == *"Position: 202,228"* && $geometry == *"Geometry: 622x321"* ]] ||
    e2e_fail "window not at (202,228) 622x321: $geometry"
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
  e2e_poll 10 "the first frame" "$MAIN_WINDOW" graph_is_white
}

# Clicks Close and expects the program to end with status 0.
close_main() {
  e2e_click "$MAIN_WINDOW" 211 250
  e2e_wait_exit "$MAIN_PID" 10
  ((E2E_STATUS == 0)) || e2e_fail "Close ended the program with status $E2E_STATUS"
  e2e_note "closed with status 0"
}
