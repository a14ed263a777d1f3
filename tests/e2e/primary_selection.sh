#!/usr/bin/env bash
# X11's primary selection through the real window: text selected in the rate entry (a double
# click) is what another program reads as the primary selection, and a middle click in the entry
# pastes the primary selection another program holds, at the click. Close ends with status 0.
# Usage: primary_selection.sh PROGRAM ARTEFACT_DIR (inside tests/e2e/xvfb.sh)
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/window_checks.sh"
e2e_begin primary_selection "$1" "$2"
command -v xclip >/dev/null || e2e_fail "xclip is not installed"

# The entry's text as the primary selection, within 5 s; empty when nobody answers.
primary() { e2e_x timeout 5 xclip -o -selection primary 2>/dev/null || true; }

# Waits until the primary selection reads exactly `want`.
wait_primary() {
  local want=$1 what=$2 got=""
  local deadline=$((SECONDS + 10))
  while :; do
    got=$(primary)
    [[ $got == "$want" ]] && return 0
    ((SECONDS < deadline)) || e2e_fail "$what: the primary selection reads \"$got\", not \"$want\""
    sleep 0.1
  done
}

start_main main
wid=$MAIN_WINDOW

e2e_click "$wid" $(e2e_centre RATE)
e2e_type "0.25"
e2e_poll 10 "the typed rate in the entry" "$wid" entry_has_text
# A double click selects the whole rate, and the desktop can read it.
e2e_x xdotool mousemove --window "$wid" $((LAYOUT_RATE_LEFT + 14)) "$(e2e_centre RATE | cut -d" " -f2)" click --repeat 2 --delay 80 1
wait_primary "0.25" "after a double click in the entry"
e2e_keep double-click-selected "$wid"
e2e_note "the double-clicked rate is the primary selection"

# Another program takes the primary selection over; a middle click at the end of the text
# pastes it there (End first: the paste goes where the click is, not over a selection).
e2e_keys End
printf '0.7' >"$E2E_DIR/offered.txt"
xclip -selection primary -quiet <"$E2E_DIR/offered.txt" >/dev/null 2>&1 &
E2E_PIDS+=("$!")
wait_primary "0.7" "xclip offering its text"
e2e_x xdotool mousemove --window "$wid" $((LAYOUT_RATE_RIGHT - 5)) "$(e2e_centre RATE | cut -d" " -f2)" click 2
# Selecting all hands the entry's whole text back to the primary selection, to be read.
e2e_keys ctrl+a
wait_primary "0.250.7" "after a middle click at the end of the entry"
e2e_keep middle-click-pasted "$wid"
e2e_note "the middle click pasted the primary selection at the click"

close_main
