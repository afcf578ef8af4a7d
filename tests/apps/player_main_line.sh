#!/bin/bash
# The README's main line: the example app stays up in the player under a virtual display until
# the timeout ends it (status 124), with no QML warning on the way.
set -u
player=$1
example=$2
command -v xvfb-run >/dev/null || { echo "xvfb-run is missing"; exit 1; }
export QT_QPA_PLATFORM=xcb LIBGL_ALWAYS_SOFTWARE=1
unset QT_QUICK_BACKEND
# The software GL driver leaks at unload and is slow to unwind under the sanitizers.
export ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0:fast_unwind_on_malloc=1"
unset LSAN_OPTIONS
log=$(mktemp)
xvfb-run -a timeout 10 "$player" "$example" >"$log" 2>&1
status=$?
if [ "$status" -ne 124 ]; then
    tail -40 "$log"
    echo "exit $status, expected 124 (still running when the timeout came)"
    exit 1
fi
if grep -nE '\.qml:[0-9]+|TypeError|ReferenceError|is not defined|Unable to load' "$log"; then
    echo "the example logged a QML warning"
    exit 1
fi
grep -q 'Instantiate applet: "'"$example"'"' "$log" || { tail -40 "$log"; echo "the example never loaded"; exit 1; }
echo "the example ran for 10 s without a warning"
