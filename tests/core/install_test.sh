#!/bin/bash
# Installs the build into a fresh prefix and imports the module from there alone.
set -eu
cmake=$1 build=$2 runner=$3
prefix=$TMPDIR/prefix
"$cmake" --install "$build" --prefix "$prefix" > "$TMPDIR/install.log"
test -f "$prefix/qml/Velmora/Ombrix/qmldir"
test -f "$prefix/qml/Velmora/Ombrix/libOmbrixPlugin.so"
test -f "$prefix/qml/Velmora/Ombrix/plugins.qmltypes"
networking=$prefix/qml/Velmora/Ombrix/Networking
test -f "$networking/qmldir"
test -f "$networking/plugins.qmltypes"
test -f "$networking/libOmbrixNetworkingPlugin.so"
# The networking plug-in carries its own copy of the base and links no library of the project.
if ldd "$networking/libOmbrixNetworkingPlugin.so" | awk '{print $1}' | grep -i ombrix; then
    echo "the networking plug-in links a library of the project"
    exit 1
fi
# The device plug-ins carry the base library inside: no project library is loaded beside them.
for module in Desktop Sensors Multimedia; do
    dir=$prefix/qml/Velmora/Ombrix/$module
    test -f "$dir/qmldir"
    test -f "$dir/plugins.qmltypes"
    test -f "$dir/libOmbrix${module}Plugin.so"
    if ldd "$dir/libOmbrix${module}Plugin.so" | grep -i ombrix; then
        echo "$module links a project library"
        exit 1
    fi
done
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
    function test_deviceModules() {
        var types = {"Desktop": "FileSystemWatcher", "Sensors": "SensorPort", "Multimedia": "AudioRecorder"};
        for (var module in types) {
            var object = Qt.createQmlObject("import Velmora.Ombrix." + module + " 1.0\n" + types[module] + " {}\n",
                                            this, module + ".qml");
            verify(object !== null, module);
            object.destroy();
        }
    }
}
QML
cat > "$TMPDIR/qml/tst_installednetworking.qml" <<'QML'
import QtQuick 2.15
import QtTest 1.15
import Velmora.Ombrix.Networking 1.0

TestCase {
    name: "InstalledNetworking"
    function test_import() {
        compare(Networking.localHostAddress, "127.0.0.1");
    }
}
QML
env -u QML2_IMPORT_PATH QML2_IMPORT_PATH="$prefix/qml" "$runner" -input "$TMPDIR/qml/tst_installednetworking.qml"
env -u QML2_IMPORT_PATH QML2_IMPORT_PATH="$prefix/qml" "$runner" -input "$TMPDIR/qml/tst_installed.qml"
