#!/bin/sh
# A MODULE plug-in exports its two plug-in entry points and nothing of the libraries linked in.
set -eu
extra=$(nm -D --defined-only "$1" | awk '{print $3}' \
        | grep -v -x -E 'qt_plugin_instance|qt_plugin_query_metadata|__bss_start|_edata|_end' || true)
for s in qt_plugin_instance qt_plugin_query_metadata; do
    nm -D --defined-only "$1" | awk '{print $3}' | grep -q -x "$s" || { echo "missing: $s"; exit 1; }
done
if [ -n "$extra" ]; then
    echo "exported beyond the plug-in entry points:"
    echo "$extra"
    exit 1
fi
