#!/usr/bin/env bash
# Runs a command on a private X server of its own (1024x768, 24 bits), as every end-to-end test
# does. xvfb-run -a picks a free display; starting the search at a number of our own keeps tests
# that start together from racing for the same one. -noreset: an X server otherwise resets
# whenever its last client leaves, and a client that connects meanwhile waits for the reset or is
# turned away; tests connect and leave all the time (xdotool, import).
set -euo pipefail
start=$(( 100 + ($$ * 7 + RANDOM) % 800 ))
exec xvfb-run -a -n "$start" -s "-screen 0 1024x768x24 -nolisten tcp -noreset" "$@"
