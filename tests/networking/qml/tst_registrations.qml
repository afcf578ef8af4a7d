import QtQuick 2.15
import QtTest 1.15
import Velmora.Ombrix.Networking 1.0

// The module's registrations in the order of the plug-in's table.
TestCase {
    name: "Registrations"

    Item { id: holder }

    // Rows 1 and 2 share the name "Networking": the name reaches the singleton.
    property Networking typedNetworking: Networking

    function test_singleton() {
        compare(typeof Networking.isOnline, "boolean");
        compare(typedNetworking, Networking);
        compare(Networking.localHostAddress, "127.0.0.1");
    }

    // The uncreatable registration is shadowed by the singleton: Qt's own reason.
    function test_networkingNotCreatable() {
        var failed = false;
        try {
            Qt.createQmlObject("import Velmora.Ombrix.Networking 1.0\nNetworking {}\n", holder, "Networking.qml");
        } catch (e) {
            failed = true;
            compare(e.qmlErrors.length, 1);
            compare(e.qmlErrors[0].message, "Element is not creatable.");
        }
        verify(failed);
    }

    function test_rows_data() {
        return [
            { tag: "3 NetworkAddress", name: "NetworkAddress", creatable: true },
            { tag: "4 NetworkHost", name: "NetworkHost", creatable: true },
            { tag: "5 NetworkInterface", name: "NetworkInterface", creatable: false },
            { tag: "6 NetworkConfiguration", name: "NetworkConfiguration", creatable: false },
            { tag: "7 AbstractSocket", name: "AbstractSocket", creatable: false },
            { tag: "8 TcpSocket", name: "TcpSocket", creatable: true },
            { tag: "9 UdpSocket", name: "UdpSocket", creatable: true },
        ];
    }

    function test_rows(data) {
        var source = "import Velmora.Ombrix.Networking 1.0\n" + data.name + " {}\n";
        if (data.creatable) {
            var object = Qt.createQmlObject(source, holder, data.name + ".qml");
            verify(object);
            // A document made by createQmlObject runs as "<name>_QMLTYPE_<n>".
            verify(object.toString().startsWith(data.name + "_QMLTYPE_"), object.toString());
            object.destroy();
            return;
        }
        var failed = false;
        try {
            Qt.createQmlObject(source, holder, data.name + ".qml");
        } catch (e) {
            failed = true;
            compare(e.qmlErrors[0].message, "The Velmora type " + data.name + " is not creatable");
        }
        verify(failed);
    }
}
