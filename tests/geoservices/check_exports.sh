#!/bin/sh
# A MODULE plug-in exports its two plug-in entry points and nothing of the libraries linked in.
#   check_exports.sh <plug-in> [sanitized: ON|OFF]
# A sanitized build also exports the type information that UBSan's vptr and function checks
# compare (typeinfo objects and names, "_ZTI..." and "_ZTS..."); it holds no code.
set -eu
allowed='qt_plugin_instance|qt_plugin_query_metadata|__bss_start|_edata|_end'
if [ "${2:-OFF}" = ON ]; then
    allowed="$allowed|_ZT[IS].*"
fi
extra=$(nm -D --defined-only "$1" | awk '{print $3}' | grep -v -x -E "$allowed" || true)
for s in qt_plugin_instance qt_plugin_query_metadata; do
    nm -D --defined-only "$1" | awk '{print $3}' | grep -q -x "$s" || { echo "missing: $s"; exit 1; }
done
if [ -n "$extra" ]; then
    echo "exported beyond the plug-in entry points:"
    echo "$extra"
    exit 1
fi
