#!/bin/bash
# Runs a QML file with Qt's qml tool; fails on a non-zero exit or a script error in its output.
#   run_qml.sh <qml tool> <file.qml>
set -u
output=$(timeout --kill-after=5 30 "$1" "$2" 2>&1)
status=$?
printf '%s\n' "$output"
if [ "$status" -ne 0 ]; then
    echo "exit status $status" >&2
    exit 1
fi
if printf '%s\n' "$output" | grep -Eq 'TypeError|ReferenceError|SyntaxError|Error:'; then
    echo "script errors in the output" >&2
    exit 1
fi
