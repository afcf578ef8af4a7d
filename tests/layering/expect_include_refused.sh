#!/bin/bash
# Builds a probe target that includes a header its layer may not reach, and passes only if the
# build fails because that header is not found (any other failure means the probe proves nothing).
#   expect_include_refused.sh <cmake> <build dir> <target> <header>
set -u
cmake=$1 build=$2 target=$3 header=$4
output=$("$cmake" --build "$build" --target "$target" 2>&1)
status=$?
printf '%s\n' "$output"
if [ "$status" -eq 0 ]; then
    echo "FAIL: $target built: its layer reaches $header" >&2
    exit 1
fi
if ! printf '%s\n' "$output" | grep -Eq "'?$header'? file not found|$header: No such file or directory"; then
    echo "FAIL: $target did not fail for want of $header" >&2
    exit 1
fi
echo "PASS: $header is out of reach of $target"
