#!/usr/bin/env bash
# The program's main road: its window where it belongs, a rate typed, Plot, the curve revealed to
# its end (axes, red curve, prompts checked on the screenshot), then Close and exit status 0.
# Usage: plot_reveal.sh PROGRAM ARTEFACT_DIR (inside tests/e2e/xvfb.sh)
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/window_checks.sh"
e2e_begin plot_reveal "$1" "$2"

start_main main
wid=$MAIN_WINDOW
e2e_keep start "$wid"
check_placement "$wid"
check_desktop_names "$wid"
check_prompts "$E2E_DIR/poll.ppm"

e2e_click "$wid" $(e2e_centre RATE)
e2e_type "0.1"
e2e_poll 10 "the typed rate in the entry" "$wid" entry_has_text
e2e_keep typed "$wid"
e2e_click "$wid" $(e2e_centre PLOT)
e2e_poll 10 "the axes" "$wid" axes_drawn
e2e_keep axes "$wid"
wait_reveal_end "$wid" 20
e2e_keep revealed "$wid"

file=$E2E_DIR/poll.ppm
axes_drawn "$file" || e2e_fail "axes gone at the end of the reveal"
red=$(red_in_graph "$file")
((red >= 100)) || e2e_fail "only $red red pixels in the graph"
right=$(rightmost_red "$file")
# The curve reaches the last generation, near the right end of the x axis.
((right >= GRAPH_LEFT + 200)) || e2e_fail "the curve ends at x=$right, short of the right end"
check_prompts "$file"
e2e_note "reveal complete: $red red pixels, curve up to x=$right"

close_main
[[ ! -s $E2E_DIR/main.stderr ]] || e2e_fail "the program wrote to stderr: $(cat "$E2E_DIR/main.stderr")"
