#!/usr/bin/env bash
# A second copy while one runs: it opens no window, raises the running copy's window above another
# program's (under a window manager, which keeps ours above anyway: brings a minimised one back, and
# one left on another workspace),
# and ends with status 0; the first runs on until Close, which ends it with status 0.
# Usage: second_instance.sh PROGRAM ARTEFACT_DIR (inside tests/e2e/xvfb.sh)
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/window_checks.sh"
e2e_begin second_instance "$1" "$2"

start_main first
wid=$MAIN_WINDOW

# The picture and the prompts on the screen (they never change, unlike the entry with its caret),
# as they look uncovered.
read -r corner_x corner_y < <(main_corner)
region() { e2e_pixels "$1" "$corner_x" "$corner_y" $((corner_x + 330)) $((corner_y + 165)) | md5sum | cut -d' ' -f1; }
e2e_grab root uncovered
uncovered=$(region "$E2E_DIR/uncovered.ppm")

# Another program's window over ours (started again if the server turned it away).
for attempt in 1 2 3; do
  xmessage -bg "#208020" -geometry 700x400+150+200 "a window over Tarnwick" >/dev/null 2>&1 &
  cover=$!
  E2E_PIDS+=("$cover")
  e2e_x timeout 5 xdotool search --sync --onlyvisible --class xmessage >/dev/null && break
  ! kill -0 "$cover" 2>/dev/null || e2e_fail "the other window does not show"
done
raised() { [[ $(region "$1") == "$uncovered" ]]; }
covered() { [[ $(region "$1") != "$uncovered" ]]; }

# A second copy that must bring the first back; it opens no window and ends with 0.
second_copy() {
  e2e_start "second-$1"
  local second=$E2E_LAST_PID
  e2e_wait_exit "$second" 10
  ((E2E_STATUS == 0)) || e2e_fail "the second copy ended with status $E2E_STATUS"
  [[ ! -s $E2E_DIR/second-$1.stderr ]] ||
    e2e_fail "the second copy wrote: $(cat "$E2E_DIR/second-$1.stderr")"
  kill -0 "$MAIN_PID" || e2e_fail "the first copy ended"
  # (The first copy's window may still be minimised here, so not visible: at most one.)
  (($(e2e_window_count Tarnwick) <= 1)) || e2e_fail "the second copy opened a window"
}

# Viewable: mapped, and not hidden by the window manager.
map_state() { e2e_x xwininfo -id "$1" | awk '/Map State:/ { print $3 }'; }
hidden() { e2e_x xprop -id "$1" _NET_WM_STATE | grep -q _NET_WM_STATE_HIDDEN; }
minimised() { [[ $(map_state "$1") != IsViewable ]] || hidden "$1"; }

if [[ -z ${E2E_WM:-} ]]; then
  # Nothing keeps our window above on a bare server: the other one covers it until raised.
  e2e_poll 10 "the other window over ours" root covered
  e2e_keep covered root
  second_copy over-other
  e2e_poll 10 "our window raised above the other" root raised
  e2e_keep raised root
  (($(e2e_window_count Tarnwick) == 1)) || e2e_fail "not one Tarnwick window"
else
  # The window manager keeps ours above the other one...
  sleep 0.5
  e2e_grab root above-other
  raised "$E2E_DIR/above-other.ppm" || e2e_fail "the other window covers ours under $E2E_WM"
  e2e_keep above-other root
  # ...and a minimised first copy is brought back by a second one.
  e2e_x xdotool windowminimize "$wid"
  deadline=$((SECONDS + 10))
  until minimised "$wid"; do
    ((SECONDS < deadline)) || e2e_fail "$E2E_WM did not minimise the window"
    sleep 0.1
  done
  e2e_keep minimised root
  second_copy minimised
  deadline=$((SECONDS + 10))
  until [[ $(map_state "$wid") == IsViewable ]] && ! hidden "$wid"; do
    ((SECONDS < deadline)) || e2e_fail "the minimised window is not viewable after a second copy"
    sleep 0.1
  done
  e2e_poll 10 "our window back on the screen" root raised
  e2e_keep restored root
  (($(e2e_window_count Tarnwick) == 1)) || e2e_fail "not one Tarnwick window"
  focused=$(e2e_x xdotool getwindowfocus)
  ((focused == wid)) || e2e_fail "the window came back without the focus (focus on $focused)"

  # Left on another workspace, it comes to the one the user is on.
  desktop_of() { e2e_x xprop -id "$1" _NET_WM_DESKTOP | awk '{ print $NF }'; }
  current=$(e2e_x xdotool get_desktop)
  elsewhere=$(((current + 1) % $(e2e_x xdotool get_num_desktops)))
  e2e_x xdotool set_desktop_for_window "$wid" "$elsewhere"
  deadline=$((SECONDS + 10))
  until [[ $(desktop_of "$wid") == "$elsewhere" && $(map_state "$wid") != IsViewable ]]; do
    ((SECONDS < deadline)) || e2e_fail "$E2E_WM did not move the window to workspace $elsewhere"
    sleep 0.1
  done
  second_copy other-workspace
  deadline=$((SECONDS + 10))
  until [[ $(desktop_of "$wid") == "$current" && $(map_state "$wid") == IsViewable ]]; do
    ((SECONDS < deadline)) || e2e_fail "the window stays on workspace $(desktop_of "$wid")"
    sleep 0.1
  done
  e2e_poll 10 "our window on the current workspace" root raised
  e2e_keep other-workspace root
fi

close_main
e2e_note "second copy ended with 0, first raised, then closed with 0"
