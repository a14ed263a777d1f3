#!/usr/bin/env bash
# tarnwick-page-reference DIR makes a missing DIR (and its parents), and says why when it cannot.
# Usage: folder_test.sh PROGRAM (TMPDIR is the test's own scratch folder).
set -u
program=$1
scratch=$(mktemp -d "${TMPDIR:-/tmp}/page_reference.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

"$program" "$scratch/new/deeper" || fail "a missing folder: status $?"
for f in first-frame.png range-error.png layout.json; do
  [[ -s "$scratch/new/deeper/$f" ]] || fail "no $f in the folder it made"
done

: >"$scratch/file"
"$program" "$scratch/file/below" 2>"$scratch/err"
status=$?
[[ $status -eq 1 ]] || fail "a folder under a file: status $status, not 1"
grep -q "cannot make the folder .*/file/below: Not a directory" "$scratch/err" ||
  fail "a folder under a file: $(cat "$scratch/err")"
echo "page reference folders: 2 passed, 0 failed"
