#!/bin/bash
# Runs a test program in a real X server with software OpenGL, as a person's desktop would show it.
set -eu
command -v xvfb-run > /dev/null || { echo "xvfb-run is missing"; exit 1; }
unset QT_QUICK_BACKEND LSAN_OPTIONS
export QT_QPA_PLATFORM=xcb LIBGL_ALWAYS_SOFTWARE=1
# The software GL driver leaks at unload; our own leaks are checked by the offscreen runs.
export ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0:fast_unwind_on_malloc=1"
exec xvfb-run -a "$@"
