import QtQuick 2.15
import QtTest 1.15
import Velmora.Ombrix.Networking 1.0

// UdpSocket against the peer: datagrams out and in, encodings, order, multicast on lo.
TestCase {
    id: testCase
    name: "UdpSocket"

    Component { id: socketComponent; UdpSocket {} }
    Component { id: spyComponent; SignalSpy {} }

    // A socket bound to 127.0.0.1; every datagram lands in `received` as { data, address, port }.
    function boundSocket() {
        var socket = createTemporaryObject(socketComponent, testCase);
        var received = [];
        socket.datagramReceived.connect(function (datagram, address, port) {
            received.push({ data: datagram, address: address, port: port });
        });
        verify(socket.bind("127.0.0.1"));
        compare(socket.state, AbstractSocket.StateBound);
        return { socket: socket, received: received };
    }

    function send(s, payload) {
        s.socket.sendDatagram(payload, "127.0.0.1", peer.udpPort);
    }

    function hexOf(buffer) {
        var view = new Uint8Array(buffer);
        var hex = "";
        for (var i = 0; i < view.length; ++i)
            hex += (view[i] < 16 ? "0" : "") + view[i].toString(16);
        return hex;
    }

    function test_burstWithSender() {
        var s = boundSocket();
        send(s, "!BURST");
        tryCompare(s.received, "length", 3);
        compare(s.received.map(function (r) { return r.data; }), ["one", "two", "three"]);
        for (var i = 0; i < 3; ++i) {
            compare(s.received[i].address, "127.0.0.1");
            compare(s.received[i].port, peer.udpPort);
        }
    }

    // Each row: what is sent, then a marker; the peer answers the hex of every datagram it gets.
    function test_payloads_data() {
        var signature = "static QByteArray StringUtility::";
        return [
            { tag: "text", payload: "abc", replies: ["hex:616263"] },
            { tag: "empty string is an empty datagram", payload: "", replies: ["hex:"] },
            { tag: "ArrayBuffer", payload: new Uint8Array([0, 255, 10]).buffer, replies: ["hex:00ff0a"] },
            { tag: "Latin-1 text", encoding: AbstractSocket.TextEncodingLatin1, payload: "é", replies: ["hex:e9"] },
            { tag: "null sends nothing", payload: null, replies: [] },
            { tag: "undefined sends nothing", payload: undefined, replies: [] },
            { tag: "number sends nothing", payload: 42, replies: [],
              warning: signature + "toValueData(const QJSValue &, StringUtility::TextEncoding) Unsupported data type: QVariant(int, 42)" },
            { tag: "text in the unknown encoding sends nothing", encoding: AbstractSocket.TextEncodingUnknown,
              payload: "abc", replies: [],
              warning: signature + "toStringData(const QString &, StringUtility::TextEncoding) Undefined encoding: -1" },
        ];
    }

    function test_payloads(data) {
        var s = boundSocket();
        if (data.encoding !== undefined)
            s.socket.textEncoding = data.encoding;
        log.clear();
        send(s, data.payload);
        if (data.warning)
            compare(log.count(1, data.warning), 1, log.texts().join("\n"));
        s.socket.textEncoding = AbstractSocket.TextEncodingUtf8;
        send(s, "end");
        var expected = data.replies.concat(["hex:656e64"]);
        tryCompare(s.received, "length", expected.length);
        compare(s.received.map(function (r) { return r.data; }), expected);
    }

    // Each row: bytes the peer sends, the encoding, and what arrives.
    function test_receiving_data() {
        return [
            { tag: "UTF-8", hex: "c3a9", text: "é" },
            { tag: "Latin-1", hex: "e9", encoding: AbstractSocket.TextEncodingLatin1, text: "é" },
            { tag: "unknown gives bytes", hex: "e900", encoding: AbstractSocket.TextEncodingUnknown, bytes: "e900" },
            { tag: "empty datagram", hex: "", text: "" },
        ];
    }

    function test_receiving(data) {
        var s = boundSocket();
        send(s, data.hex === "" ? "!SEND" : "!SEND " + data.hex);
        // Set once the request is out: the unknown encoding would send no text.
        if (data.encoding !== undefined)
            s.socket.textEncoding = data.encoding;
        tryCompare(s.received, "length", 1);
        if (data.bytes !== undefined) {
            verify(s.received[0].data instanceof ArrayBuffer);
            compare(hexOf(s.received[0].data), data.bytes);
        } else {
            compare(typeof s.received[0].data, "string");
            compare(s.received[0].data, data.text);
        }
    }

    function test_manyInOrder() {
        var s = boundSocket();
        send(s, "!FLOOD 300");
        tryCompare(s.received, "length", 300, 10000);
        for (var i = 0; i < 300; ++i)
            compare(s.received[i].data, String(i));
    }

    // Through connectToHost: each datagram is one dataReceived, as text in text mode and as the
    // stream of bytes otherwise.
    function test_connected_data() {
        return [
            { tag: "text", mode: AbstractSocket.OpenModeReadWrite | AbstractSocket.OpenModeText,
              expected: ["one", "two", "three", "hi\n"] },
            { tag: "binary", mode: AbstractSocket.OpenModeReadWrite, bytes: "6f6e6574776f746872656568690a" },
        ];
    }

    function test_connected(data) {
        var socket = createTemporaryObject(socketComponent, testCase);
        var received = [];
        socket.dataReceived.connect(function (d) { received.push(d); });
        socket.connectToHost("127.0.0.1", peer.udpPort, data.mode);
        tryCompare(socket, "state", AbstractSocket.StateConnected);
        var end = data.bytes === undefined ? "" : "\n";
        socket.sendData("!BURST" + end);
        socket.sendData("!SEND 68690a" + end);
        if (data.expected !== undefined) {
            tryCompare(received, "length", 4);
            compare(received, data.expected);
            return;
        }
        tryVerify(function () {
            var hex = "";
            for (var i = 0; i < received.length; ++i)
                hex += hexOf(received[i]);
            return hex === data.bytes;
        });
    }

    function test_nullGroup() {
        var s = boundSocket();
        var errors = createTemporaryObject(spyComponent, testCase, { target: s.socket, signalName: "errorChanged" });
        log.clear();
        verify(!s.socket.joinMulticastGroup(""));
        compare(log.count(1, "bool UdpSocket::joinMulticastGroup(const QJSValue &, NetworkInterface *) Null address: QVariant(QString, \"\")"),
                1, log.texts().join("\n"));
        verify(!s.socket.leaveMulticastGroup(null));
        compare(errors.count, 0);
    }

    function loopback() {
        var interfaces = Networking.interfaces;
        for (var i = 0; i < interfaces.length; ++i) {
            if (interfaces[i].isLoopback)
                return interfaces[i];
        }
        return null;
    }

    function test_multicastOnLoopback() {
        var lo = loopback();
        verify(lo);
        var socket = createTemporaryObject(socketComponent, testCase);
        var received = [];
        socket.datagramReceived.connect(function (datagram) { received.push(datagram); });
        var changes = createTemporaryObject(spyComponent, testCase, { target: socket, signalName: "multicastInterfaceChanged" });
        verify(socket.bind("0.0.0.0", 0, AbstractSocket.BindModeShareAddress | AbstractSocket.BindModeReuseAddressHint));
        var group = "239.255.43.21";
        if (!socket.joinMulticastGroup(group, lo))
            skip("the kernel refuses a group join on lo: " + socket.errorString);
        compare(changes.count, 1);
        socket.multicastInterface = lo;
        compare(socket.multicastInterface.name, lo.name);

        var sender = createTemporaryObject(socketComponent, testCase);
        verify(sender.bind("127.0.0.1"));
        sender.sendDatagram("!GROUP " + group + " " + socket.localPort, "127.0.0.1", peer.udpPort);
        tryCompare(received, "length", 1);
        compare(received[0], "group hello");

        verify(socket.leaveMulticastGroup(group, lo));
        compare(changes.count, 3);
    }
}
