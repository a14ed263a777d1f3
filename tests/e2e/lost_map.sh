#!/usr/bin/env bash
# A window manager that loses a request to map a window, as openbox does with a window mapped while
# it is still starting: the program asks again, so its main window and the "Range Error" box are
# both shown and answer, instead of the program waiting for ever for a window that never comes.
# The manager (tarnwick-e2e-lossy-wm, which E2E_LOSSY_WM names) loses the first request for each
# window and grants the rest.
# Usage: lost_map.sh PROGRAM ARTEFACT_DIR (inside tests/e2e/xvfb.sh, on a bare server)
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/window_checks.sh"
e2e_begin lost_map "$1" "$2"

[[ -x ${E2E_LOSSY_WM:-} ]] || e2e_fail "no E2E_LOSSY_WM (the tarnwick-e2e-lossy-wm target builds it)"
"$E2E_LOSSY_WM" >"$E2E_DIR/wm.stdout" 2>"$E2E_DIR/wm.stderr" &
wm=$!
E2E_PIDS+=("$wm")
deadline=$((SECONDS + 20))
until grep -qx ready "$E2E_DIR/wm.stdout"; do
  kill -0 "$wm" 2>/dev/null || e2e_fail "the manager ended: $(cat "$E2E_DIR/wm.stderr")"
  ((SECONDS < deadline)) || e2e_fail "the manager did not take the screen in 20 s"
  sleep 0.05
done

# A window never shown is found within these seconds or never.
export E2E_FIND_SECONDS=20
start_main main
e2e_keep main root
lost=$(grep -c "^lost the first request" "$E2E_DIR/wm.stdout" || true)
((lost >= 1)) || e2e_fail "the manager lost no request, so this tried nothing"
e2e_note "the main window is shown after the manager lost $lost request(s) to map"

e2e_type "2"
e2e_poll 10 "the typed rate in the entry" "$MAIN_WINDOW" entry_has_text
e2e_click "$MAIN_WINDOW" $(e2e_centre PLOT)
box=$(e2e_find_window "Range Error")
((box != MAIN_WINDOW)) || e2e_fail "the box is the main window"
e2e_keep box root
e2e_note "the box is shown after $(grep -c "^lost the first request" "$E2E_DIR/wm.stdout") lost request(s) in all"
dismiss_range_error
close_main
[[ ! -s $E2E_DIR/main.stderr ]] || e2e_fail "the program wrote: $(cat "$E2E_DIR/main.stderr")"
