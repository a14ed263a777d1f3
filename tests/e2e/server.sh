# A private X server for the end-to-end tests, optionally with a window manager on it (sourced by
# xvfb.sh and by tests that start and kill servers themselves). Ends only what it started.
#
# e2e_server_start [WM]: starts Xvfb (1024x768, 24 bits, or the screen E2E_SCREEN gives as
# WxHxDEPTH) on a free display and exports DISPLAY;
# with WM (openbox, fluxbox, icewm), starts it after the server and waits until it manages the
# screen. Pids in E2E_SERVER_PID and E2E_WM_PID. e2e_server_stop ends both.

E2E_SERVER_PID=
E2E_SERVER_DISPLAY=
E2E_WM_PID=

# Xvfb on display :$1, or on a free one it picks for ""; its number in E2E_XVFB_DISPLAY once it
# accepts clients, empty when it could not start. Its pid in E2E_SERVER_PID.
e2e_xvfb() {
  local fifo_dir display=""
  fifo_dir=$(mktemp -d)
  mkfifo "$fifo_dir/display"
  # -displayfd: the server writes its display number once it is ready.
  # -noreset: a server otherwise resets whenever its last client leaves, turning clients away.
  Xvfb ${1:+":$1"} -displayfd 3 -screen 0 "${E2E_SCREEN:-1024x768x24}" -nolisten tcp -noreset \
    3>"$fifo_dir/display" >/dev/null 2>&1 &
  E2E_SERVER_PID=$!
  read -r -t 20 display <"$fifo_dir/display" || true
  rm -rf "$fifo_dir"
  E2E_XVFB_DISPLAY=$display
}

e2e_server_start() {
  local wm=${1:-}
  local display="" n
  # E2E_DISPLAY_FROM: a range of 50 display numbers of the caller's own. Tests that end servers
  # and start new ones side by side take one each, so none gets a display whose old program
  # still ends (the program keeps one copy per display).
  if [[ -n ${E2E_DISPLAY_FROM:-} ]]; then
    for ((n = E2E_DISPLAY_FROM; n < E2E_DISPLAY_FROM + 50; ++n)); do
      [[ -e /tmp/.X$n-lock ]] && continue
      e2e_xvfb "$n"
      display=$E2E_XVFB_DISPLAY
      [[ -z $display ]] || break
      wait "$E2E_SERVER_PID" 2>/dev/null || true
    done
  else
    e2e_xvfb ""
    display=$E2E_XVFB_DISPLAY
  fi
  if [[ -z $display ]]; then
    echo "e2e: Xvfb did not start" >&2
    return 1
  fi
  E2E_SERVER_DISPLAY=$display
  export DISPLAY=:$display
  [[ -n $wm ]] || return 0
  "$wm" >/dev/null 2>&1 &
  E2E_WM_PID=$!
  # A window manager that follows the desktop conventions names its check window on the root
  # once it has taken over the screen (the root's substructure redirect).
  local deadline=$((SECONDS + 20))
  until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do
    if ((SECONDS >= deadline)) || ! kill -0 "$E2E_WM_PID" 2>/dev/null; then
      echo "e2e: $wm did not take over the screen" >&2
      return 1
    fi
    sleep 0.05
  done
  # A manager names itself before it handles new windows, and openbox loses a request to map a
  # window made in between: the program then asks again, as it must on a desktop that is still
  # starting (lost_map.sh tests that on its own).
}

# True while process `pid` runs (an ended child not yet reaped does not count).
e2e_running() {
  local state
  state=$(awk '{ sub(/^.*\) /, ""); print $1 }' "/proc/$1/stat" 2>/dev/null) || return 1
  [[ -n $state && $state != Z ]]
}

e2e_server_stop() {
  local p deadline
  for p in $E2E_WM_PID $E2E_SERVER_PID; do
    kill -0 "$p" 2>/dev/null || continue
    kill "$p" 2>/dev/null || true
    # Some window managers take their time over SIGTERM (fluxbox may never end): then SIGKILL.
    deadline=$((SECONDS + 3))
    while e2e_running "$p" && ((SECONDS < deadline)); do sleep 0.05; done
    kill -KILL "$p" 2>/dev/null || true
    wait "$p" 2>/dev/null || true
  done
  # A server killed outright leaves its lock and socket behind; they are ours to clear.
  local lock=/tmp/.X$E2E_SERVER_DISPLAY-lock
  if [[ -n $E2E_SERVER_PID && -n $E2E_SERVER_DISPLAY && -e $lock ]] &&
    (($(tr -dc 0-9 <"$lock") == E2E_SERVER_PID)); then
    rm -f "$lock" "/tmp/.X11-unix/X$E2E_SERVER_DISPLAY"
  fi
  E2E_WM_PID=
  E2E_SERVER_PID=
  E2E_SERVER_DISPLAY=
}
