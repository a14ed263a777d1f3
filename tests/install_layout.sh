#!/usr/bin/env bash
# What `cmake --install` lays out: the programs and the picture in bin/, the desktop entry, and the
# icon it names where icon themes look for it (hicolor, 48x48 and scalable), each the committed file.
# Usage: install_layout.sh BUILD_DIR SOURCE_DIR SCRATCH_DIR
set -euo pipefail
build=$1 source=$2 prefix=$3/prefix
fail() {
  echo "FAIL (install_layout): $*" >&2
  exit 1
}
rm -rf "$prefix"
cmake --install "$build" --prefix "$prefix" >"$3/install.log" || fail "cmake --install failed: $(cat "$3/install.log")"

expected=(
  bin/tarnwick bin/tarnwick-sim bin/BKGND.BMP
  share/applications/tarnwick.desktop
  share/icons/hicolor/48x48/apps/tarnwick.png
  share/icons/hicolor/scalable/apps/tarnwick.svg
)
for file in "${expected[@]}"; do
  [[ -f $prefix/$file ]] || fail "no $file under the prefix; installed: $(cd "$prefix" && find . -type f | sort)"
done
[[ -x $prefix/bin/tarnwick ]] || fail "bin/tarnwick is not executable"
cmp -s "$prefix/share/icons/hicolor/48x48/apps/tarnwick.png" "$source/app/icons/tarnwick-48.png" ||
  fail "the 48x48 icon is not the committed one"
cmp -s "$prefix/share/icons/hicolor/scalable/apps/tarnwick.svg" "$source/app/icons/tarnwick.svg" ||
  fail "the scalable icon is not the committed one"

# The PNG's header says 48 x 48: the IHDR's width and height, big-endian, at bytes 16 and 20.
size=$(od -An -tu1 -j16 -N8 "$prefix/share/icons/hicolor/48x48/apps/tarnwick.png" | tr -s ' ')
[[ $size == " 0 0 0 48 0 0 0 48" ]] || fail "the 48x48 icon's header gives the size$size"

# The entry names the icon by the installed files' name, and the window class the program sets.
entry=$prefix/share/applications/tarnwick.desktop
for line in "Icon=tarnwick" "StartupWMClass=tarnwick" "Exec=tarnwick"; do
  grep -qx "$line" "$entry" || fail "the desktop entry has no line $line"
done
echo "-- installed: ${expected[*]}"
