#!/bin/bash
# The example app with a local app and the test portal: it must load without QML warnings.
#   example_portal.sh <tst_example> <main.qml>
set -eu
python=${OMBRIX_PYTHON:-python3}
server=$OMBRIX_SOURCE_DIR/tests/apps/portalserver.py
"$python" "$server" generate "$TMPDIR/portal" 60 --no-thumbnail 2
coproc PORTAL { exec "$python" "$server" serve "$TMPDIR/portal"; }
read -r _ port <&"${PORTAL[0]}"
app=$HOME/Velmora/Zintara/Apps/local
mkdir -p "$app"
echo '{}' > "$app/appinfo.json"
echo '{"id": "item0003", "title": "Local copy", "modified": 1700000000123}' > "$app/iteminfo.json"
status=0
OMBRIX_EXAMPLE=$2 OMBRIX_EXAMPLE_PORTAL=http://127.0.0.1:$port "$1" || status=$?
grep -q '"/sharing/rest/search"' "$TMPDIR/portal/requests.log" || { echo "no search reached the portal"; status=1; }
exec {PORTAL[1]}>&-
wait "$PORTAL_PID" || true
exit $status
