#!/bin/bash
# Installs the build into a fresh prefix and imports the module from there alone.
set -eu
cmake=$1 build=$2 runner=$3
prefix=$TMPDIR/prefix
"$cmake" --install "$build" --prefix "$prefix" > "$TMPDIR/install.log"
test -f "$prefix/qml/Velmora/Ombrix/qmldir"
test -f "$prefix/qml/Velmora/Ombrix/libOmbrixPlugin.so"
test -f "$prefix/qml/Velmora/Ombrix/plugins.qmltypes"
mkdir -p "$TMPDIR/qml"
cat > "$TMPDIR/qml/tst_installed.qml" <<'QML'
import QtQuick 2.15
import QtTest 1.15
import Velmora.Ombrix 1.0

TestCase {
    name: "Installed"
    function test_import() {
        var failed = false;
        try {
            Qt.createQmlObject("import Velmora.Ombrix 1.0\nOmbrixError {}\n", this, "x.qml");
        } catch (e) {
            failed = e.qmlErrors[0].message === "The Velmora type OmbrixError is not creatable";
        }
        verify(failed);
    }
}
QML
env -u QML2_IMPORT_PATH QML2_IMPORT_PATH="$prefix/qml" "$runner" -input "$TMPDIR/qml/tst_installed.qml"
