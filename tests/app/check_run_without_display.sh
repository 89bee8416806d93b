#!/usr/bin/env bash
# scripts/run without a display: one line on standard error that says so and how to run
# with a virtual one, a failure status, and nothing done before it (no step line, so no
# package check, build or database server).
set -euo pipefail
root=$1
out=$(mktemp)
err=$(mktemp)
trap 'rm -f "$out" "$err"' EXIT
status=0
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM bash "$root/scripts/run" >"$out" 2>"$err" || status=$?
fail() { echo "FAIL: $*"; echo "--- stdout"; cat "$out"; echo "--- stderr"; cat "$err"; exit 1; }
[ "$status" -ne 0 ] || fail "exit status 0"
[ ! -s "$out" ] || fail "something was done before the display check"
[ "$(wc -l <"$err")" -eq 1 ] || fail "not one line"
grep -q "no display" "$err" || fail "does not say that the display is missing"
grep -q "xvfb-run" "$err" || fail "does not say how to run with a virtual display"
echo "PASS"
