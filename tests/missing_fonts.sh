#!/usr/bin/env bash
# Pictures keep their text when the fonts cannot be had: with a fontconfig configuration that lists
# no font folders, and with too few file descriptors for fontconfig and FreeType (prlimit
# --nofile), `plot`, `balance --out` and `atlas --picture` write the very picture they write with
# the fonts, status 0, and say once on stderr that the text comes from the program's own copy.
# Usage: missing_fonts.sh TARNWICK_SIM SCRATCH_DIR [sanitized]
# A sanitized program runs only the configuration rows: its sanitizers need descriptors of their
# own (a pipe to test memory before they trust it), and report faults that are not there without.
set -euo pipefail
sim=$1 dir=$2/missing_fonts sanitized=${3:-}
readonly SAID="text is drawn from the program's own copy of its fonts"
fail() {
  echo "FAIL (missing_fonts): $*" >&2
  exit 1
}
rm -rf "$dir"
mkdir -p "$dir"
cd "$dir"
# The limits count from the three standard descriptors: none other may be left open to the program.
for fd in /proc/$$/fd/*; do
  fd=${fd##*/}
  ((fd > 2)) && eval "exec $fd>&-" 2>/dev/null || true
done
cat >no-folders.conf <<'CONF'
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig>
</fontconfig>
CONF

# Each command with OUT standing for its picture's name.
declare -A commands=(
  [plot]="plot --rate 0.29 --seed 1234 --out OUT"
  [balance]="balance --seeds 0-3 --threads 1 --out OUT"
  [atlas]="atlas --cull 20-21 --crossover 99-100 --seeds 0-3 --threads 1 --out OUT.csv --picture OUT"
)
# How the fonts are kept away from each: a configuration without folders, or a descriptor limit
# (5: fontconfig cannot read its configuration; 6: it reads part of it and offers a serif). The
# atlas holds its table open besides, so it starts from 6.
cases=(
  "plot no-folders" "plot nofile-5" "plot nofile-6"
  "balance no-folders" "balance nofile-5" "balance nofile-6"
  "atlas no-folders" "atlas nofile-6"
)

run() {
  local tag=$1 way=$2 command=$3
  local status=0
  local -a args
  read -r -a args <<<"${command//OUT/$tag.png}"
  case $way in
    fonts) "$sim" "${args[@]}" >"$tag.out" 2>"$tag.err" || status=$? ;;
    no-folders) FONTCONFIG_FILE=$dir/no-folders.conf "$sim" "${args[@]}" >"$tag.out" 2>"$tag.err" || status=$? ;;
    nofile-*)
      prlimit --nofile="${way#nofile-}" "$sim" "${args[@]}" >"$tag.out" 2>"$tag.err" || status=$?
      ;;
  esac
  ((status == 0)) || fail "$tag: status $status: $(cat "$tag.err")"
}

for name in "${!commands[@]}"; do
  run "$name" fonts "${commands[$name]}"
  [[ ! -s $name.err ]] || fail "$name with the fonts wrote: $(cat "$name.err")"
done
ran=0
for case in "${cases[@]}"; do
  read -r name way <<<"$case"
  if [[ -n $sanitized && $way == nofile-* ]]; then
    echo "-- $name-$way: skipped in a sanitized build"
    continue
  fi
  tag=$name-$way
  run "$tag" "$way" "${commands[$name]}"
  cmp -s "$name.png" "$tag.png" || fail "$tag: the picture differs from the one drawn with the fonts ($dir/$tag.png)"
  said=$(grep -c -F "$SAID" "$tag.err" || true)
  ((said == 1)) || fail "$tag: said $said times that the text comes from the program's copy: $(cat "$tag.err")"
  echo "-- $tag: $(grep -F "$SAID" "$tag.err")"
  ran=$((ran + 1))
done
echo "-- $ran of ${#cases[@]} cases run: the same pictures"
