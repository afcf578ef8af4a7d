#!/bin/bash
# The installed player finds its library and its module beside it, with no import path set.
set -eu
cmake=$1 build=$2
prefix=$TMPDIR/prefix
"$cmake" --install "$build" --prefix "$prefix" > "$TMPDIR/install.log"
test -x "$prefix/bin/ombrix-player"
app=$TMPDIR/app
mkdir -p "$app"
echo '{}' > "$app/appinfo.json"
cat > "$app/main.qml" <<'QML'
import QtQuick 2.15
import Velmora.Ombrix 1.0
App { Component.onCompleted: { console.log("RUNNING " + productVersion); Qt.quit(); } }
QML
status=0
env -u QML2_IMPORT_PATH "$prefix/bin/ombrix-player" "$app" > "$TMPDIR/out.log" 2>&1 || status=$?
if [ "$status" -ne 0 ] || ! grep -q "RUNNING 1.2.15" "$TMPDIR/out.log"; then
    tail -20 "$TMPDIR/out.log"
    echo "exit $status"
    exit 1
fi
# The library comes from the prefix, not from the build tree.
ldd "$prefix/bin/ombrix-player" | grep libOmbrixPlugin | grep -q "$prefix/bin/../qml/Velmora/Ombrix/"
