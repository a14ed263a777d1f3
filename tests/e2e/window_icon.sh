#!/usr/bin/env bash
# The real window's icon as the desktop reads it (_NET_WM_ICON): 48 x 48, and pixel for pixel, with
# its opacity, the committed app/icons/tarnwick-48.png. The icon read back stays as icon.png.
# Usage: window_icon.sh PROGRAM ARTEFACT_DIR (inside tests/e2e/xvfb.sh)
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/window_checks.sh"
e2e_begin window_icon "$1" "$2"
committed=$(dirname "$0")/../../app/icons/tarnwick-48.png

start_main main
e2e_keep start "$MAIN_WINDOW"

# "_NET_WM_ICON = 48, 48, p, p, ...": width, height, then 0xAARRGGBB pixels row by row.
property=$(e2e_x xprop -id "$MAIN_WINDOW" -notype -f _NET_WM_ICON 32c _NET_WM_ICON)
[[ $property == "_NET_WM_ICON = "* ]] || e2e_fail "the window has no icon: $property"
read -ra values <<<"$(tr -d ',' <<<"${property#*= }")"
((values[0] == 48 && values[1] == 48)) || e2e_fail "the icon is ${values[0]} x ${values[1]}, not 48 x 48"
((${#values[@]} == 2 + 48 * 48)) || e2e_fail "the icon holds $((${#values[@]} - 2)) pixels, not 48 x 48"
printf '%s\n' "${values[@]:2}" >"$E2E_DIR/icon.argb"

# The committed file's pixels as the same numbers: opacity above red, green and blue.
convert "$committed" -depth 8 rgba:- | od -An -v -tu1 -w4 |
  awk '{ printf "%.0f\n", $4 * 16777216 + $1 * 65536 + $2 * 256 + $3 }' >"$E2E_DIR/committed.argb"
cmp -s "$E2E_DIR/icon.argb" "$E2E_DIR/committed.argb" ||
  e2e_fail "the window's icon differs from $committed (see icon.argb and committed.argb)"

# For people to look at: the icon read back from the window, as a PNG again.
LC_ALL=C awk '{ v = $1; a = int(v / 16777216); r = int(v / 65536) % 256; g = int(v / 256) % 256
                printf "%c%c%c%c", r, g, (v % 256), a }' "$E2E_DIR/icon.argb" |
  convert -size 48x48 -depth 8 rgba:- "$E2E_DIR/icon.png" || true
e2e_note "icon $E2E_DIR/icon.png"

close_main
e2e_note "the window shows the committed 48 x 48 icon"
