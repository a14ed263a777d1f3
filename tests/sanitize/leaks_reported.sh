#!/usr/bin/env bash
# The leak checker with the project's suppressions (scripts/lsan-suppressions.txt), on a program
# that starts SDL's video and forgets a block and an SDL surface of its own: both of ours are
# reported and end it with a failure status, and nothing of libdbus's is.
# Usage: leaks_reported.sh OWN_LEAK_PROGRAM SUPPRESSIONS (inside tests/e2e/xvfb.sh)
set -euo pipefail
program=$1
suppressions=$2
fail() { echo "FAIL: $*" >&2; exit 1; }
[[ -r $suppressions ]] || fail "no suppressions at $suppressions"
err=$(mktemp)
trap 'rm -f "$err"' EXIT
status=0
# The slower unwinder follows the stack through libraries built without frame pointers (SDL).
ASAN_OPTIONS=detect_leaks=1:fast_unwind_on_malloc=0 LSAN_OPTIONS=suppressions=$suppressions:print_suppressions=0 "$program" 2>"$err" || status=$?
echo "-- status $status; the report:"
cat "$err"
[[ $status -ne 0 && $status -ne 3 ]] || fail "ended with status $status: our leaks did not make it fail"
grep -q "LeakSanitizer: detected memory leaks" "$err" || fail "no leak report"
grep -q "ForgetABlock" "$err" || fail "the block our code forgot is not reported"
grep -q "ForgetASurface" "$err" || fail "the SDL surface our code forgot is not reported"
! grep -q "libdbus" "$err" || fail "a leak of libdbus's own is reported"
echo "our leaks reported, libdbus's suppressed"
