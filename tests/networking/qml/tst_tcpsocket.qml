import QtQuick 2.15
import QtTest 1.15
import Velmora.Ombrix.Networking 1.0

// TcpSocket against the peer: reading in text and binary mode, sending, errors.
TestCase {
    id: testCase
    name: "TcpSocket"

    Component { id: socketComponent; TcpSocket {} }

    readonly property int cap: 1048576

    // A socket connected to the peer; every dataReceived lands in `received`.
    function connectedSocket(mode) {
        var socket = createTemporaryObject(socketComponent, testCase);
        var received = [];
        socket.dataReceived.connect(function (data) { received.push(data); });
        if (mode === undefined)
            socket.connectToHost("127.0.0.1", peer.tcpPort);
        else
            socket.connectToHost("127.0.0.1", peer.tcpPort, mode);
        tryCompare(socket, "state", AbstractSocket.StateConnected);
        return { socket: socket, received: received };
    }

    function bytesOf(buffer) {
        var view = new Uint8Array(buffer);
        var hex = "";
        for (var i = 0; i < view.length; ++i)
            hex += (view[i] < 16 ? "0" : "") + view[i].toString(16);
        return hex;
    }

    function textOf(buffer) {
        var view = new Uint8Array(buffer);
        var text = "";
        for (var i = 0; i < view.length; ++i)
            text += String.fromCharCode(view[i]);
        return text;
    }

    function repeated(text, count) {
        var result = "";
        for (var i = 0; i < count; ++i)
            result += text;
        return result;
    }

    function loggedEnding(type, ending) {
        var texts = log.texts();
        for (var i = 0; i < texts.length; ++i) {
            if (texts[i].endsWith(ending))
                return true;
        }
        return false;
    }

    function test_modeOfConnect() {
        var socket = createTemporaryObject(socketComponent, testCase);
        var spy = createTemporaryObject(spyComponent, testCase, { target: socket, signalName: "textModeChanged" });
        // Closed: the signal comes, the flag stays; connectToHost decides it.
        log.clear();
        socket.textMode = true;
        compare(spy.count, 1);
        compare(socket.textMode, false);
        compare(log.texts().length, 0);

        var text = connectedSocket();
        compare(text.socket.textMode, true);
        var binary = connectedSocket(AbstractSocket.OpenModeReadWrite);
        compare(binary.socket.textMode, false);
        compare(AbstractSocket.OpenModeReadWrite | AbstractSocket.OpenModeText, 19);
    }

    Component { id: spyComponent; SignalSpy {} }

    // Every row: a command in text mode, then the lines it must give, nothing more.
    function test_reading_data() {
        return [
            { tag: "three lines in one write", command: "BURST", expected: ["one\n", "two\n", "three\n"] },
            { tag: "CR LF end folded, other CR kept", command: "CRLF", expected: ["a\n", "b\rc\n"] },
            { tag: "one line in two writes", command: "SPLIT", expected: ["partial\n"] },
            { tag: "UTF-8", command: "UTF8", expected: ["grüße €\n"] },
            { tag: "Latin-1", command: "LATIN1", encoding: AbstractSocket.TextEncodingLatin1, expected: ["grüße\n"] },
            { tag: "local 8-bit", command: "UTF8", encoding: AbstractSocket.TextEncodingLocal8Bit, expected: ["grüße €\n"] },
            { tag: "unknown decodes as UTF-8", command: "UTF8", encoding: AbstractSocket.TextEncodingUnknown,
              expected: ["grüße €\n"], warning: "Undefined encoding: -1" },
            { tag: "cut at NUL", command: "NUL", expected: ["ab"] },
            { tag: "300,000-byte line", command: "LONG 300000", expected: [repeated("x", 300000) + "\n", "next\n"] },
            { tag: "last bytes without a line end before the peer closes", command: "FLOOD 10",
              expected: ["xxxxxxxxxx"] },
        ];
    }

    function test_reading(data) {
        var s = connectedSocket();
        log.clear();
        s.socket.sendData(data.command);
        // Set after the command went out: a string in the unknown encoding would send a lone line feed.
        if (data.encoding !== undefined)
            s.socket.textEncoding = data.encoding;
        tryVerify(function () { return s.received.length >= data.expected.length; });
        wait(100);
        compare(s.received.length, data.expected.length);
        for (var i = 0; i < data.expected.length; ++i) {
            compare(typeof s.received[i], "string");
            verify(s.received[i] === data.expected[i], "line " + i + " has " + s.received[i].length + " characters");
        }
        if (data.warning)
            verify(loggedEnding(1, data.warning));
    }

    function test_binaryMode() {
        var s = connectedSocket(AbstractSocket.OpenModeReadWrite);
        s.socket.sendData("BIN\n");
        tryVerify(function () {
            var all = "";
            for (var i = 0; i < s.received.length; ++i)
                all += bytesOf(s.received[i]);
            return all === "0001ff0d0a80";
        });
        verify(s.received[0] instanceof ArrayBuffer);
    }

    // 3 MiB of three-byte characters without a line end: pieces of at most the cap, none with a
    // split character, joined the whole text; the line end comes with the last piece.
    function test_piecesPastTheCap() {
        var s = connectedSocket();
        s.socket.sendData("EUROS 3145728");
        tryVerify(function () { return s.received.length > 0 && s.received[s.received.length - 1] === "next\n"; }, 20000);
        var pieces = s.received.slice(0, s.received.length - 1);
        verify(pieces.length >= 3, pieces.length + " pieces");
        for (var i = 0; i < pieces.length; ++i) {
            var body = pieces[i].endsWith("\n") ? pieces[i].slice(0, -1) : pieces[i];
            verify(body.length * 3 + (body === pieces[i] ? 0 : 1) <= cap, "piece " + i + " too long");
            verify(body.indexOf("\ufffd") < 0, "piece " + i + " splits a character");
            verify(body.replace(/€/g, "") === "");
        }
        verify(pieces[pieces.length - 1].endsWith("\n"));
        verify(pieces.join("") === repeated("€", 1048576) + "\n");
    }

    function test_closeInHandler() {
        var s = connectedSocket();
        s.socket.dataReceived.connect(function () { s.socket.close(); });
        s.socket.sendData("BURST");
        tryCompare(s.received, "length", 1);
        wait(200);
        compare(s.received, ["one\n"]);
        compare(s.socket.state, AbstractSocket.StateUnconnected);
    }

    // The rest of the run comes as bytes once a handler leaves text mode.
    function test_textModeSwitchInHandler() {
        var s = connectedSocket();
        s.socket.dataReceived.connect(function () { s.socket.textMode = false; });
        s.socket.sendData("BURST");
        tryCompare(s.received, "length", 2);
        compare(s.received[0], "one\n");
        verify(s.received[1] instanceof ArrayBuffer);
        compare(textOf(s.received[1]), "two\nthree\n");
    }

    // Each row: the payloads sent after "DUMP <length>", and the peer's hex of those bytes.
    function test_sendText_data() {
        return [
            { tag: "empty string is a lone line feed", payloads: [""], hex: "0a" },
            { tag: "number refused", payloads: [42, "x"], hex: "780a",
              debug: "void AbstractSocket::sendData(const QJSValue &) Unsupported data type: QVariant(int, 42)" },
            { tag: "ArrayBuffer refused", payloads: [new Uint8Array([65]).buffer, "x"], hex: "780a",
              debugEnding: "Unsupported data type: QVariant(QByteArray, \"A\")" },
            { tag: "Latin-1", encoding: AbstractSocket.TextEncodingLatin1, payloads: ["é"], hex: "e90a" },
            { tag: "unknown sends a lone line feed", encoding: AbstractSocket.TextEncodingUnknown, payloads: ["abc"],
              hex: "0a", warning: "Undefined encoding: -1" },
        ];
    }

    function test_sendText(data) {
        var s = connectedSocket();
        var length = data.hex.length / 2;
        s.socket.sendData("DUMP " + length);
        if (data.encoding !== undefined)
            s.socket.textEncoding = data.encoding;
        log.clear();
        for (var i = 0; i < data.payloads.length; ++i)
            s.socket.sendData(data.payloads[i]);
        if (data.debug)
            compare(log.count(0, data.debug), 1);
        if (data.debugEnding)
            verify(loggedEnding(0, data.debugEnding), log.texts().join("\n"));
        if (data.warning)
            verify(loggedEnding(1, data.warning));
        s.socket.textEncoding = AbstractSocket.TextEncodingUtf8;
        tryCompare(s.received, "length", 1);
        compare(s.received[0], data.hex + "\n");
    }

    // Each row: one payload in binary mode and the bytes the peer gets (none for a refused one).
    function test_sendBinary_data() {
        var signature = "static QByteArray StringUtility::toValueData(const QJSValue &, StringUtility::TextEncoding) ";
        return [
            { tag: "ArrayBuffer unchanged", payload: new Uint8Array([0, 1, 255, 13, 10, 128]).buffer, hex: "0001ff0d0a80" },
            { tag: "string without a line feed", payload: "abc", hex: "616263" },
            { tag: "number", payload: 42, hex: "", warning: signature + "Unsupported data type: QVariant(int, 42)" },
            { tag: "typed array", payload: new Uint8Array([1]), hex: "",
              warningStart: signature + "Unsupported data type: " },
            { tag: "wrapped variant with bytes", payload: variants.uuid,
              hex: "7b31323334353637382d303030312d303030322d303330342d3035303630373038303930617d" },
            { tag: "wrapped variant without bytes", payload: variants.bits, hex: "",
              warning: signature + "Unsupported variant type: QVariant(QBitArray, QBitArray(101))" },
        ];
    }

    function test_sendBinary(data) {
        var s = connectedSocket(AbstractSocket.OpenModeReadWrite);
        // A marker byte after the payload shows that a refused one wrote nothing.
        s.socket.sendData("DUMP " + (data.hex.length / 2 + 1) + "\n");
        log.clear();
        s.socket.sendData(data.payload);
        if (data.warning)
            compare(log.count(1, data.warning), 1, log.texts().join("\n"));
        if (data.warningStart)
            verify(log.texts().length === 1 && log.texts()[0].startsWith(data.warningStart), log.texts().join("\n"));
        s.socket.sendData("!");
        var reply = "";
        tryVerify(function () {
            reply = "";
            for (var i = 0; i < s.received.length; ++i)
                reply += textOf(s.received[i]);
            return reply.endsWith("\n");
        });
        compare(reply, data.hex + "21\n");
    }

    function test_errors() {
        var socket = createTemporaryObject(socketComponent, testCase);
        var errors = createTemporaryObject(spyComponent, testCase, { target: socket, signalName: "errorChanged" });
        socket.connectToHost("127.0.0.1", peer.closedPort);
        tryCompare(socket, "error", AbstractSocket.ErrorConnectionRefused);
        verify(errors.count > 0);
        verify(socket.errorString.length > 0);
        tryCompare(socket, "state", AbstractSocket.StateUnconnected);

        var s = connectedSocket();
        var closes = createTemporaryObject(spyComponent, testCase, { target: s.socket, signalName: "errorChanged" });
        s.socket.sendData("CLOSE");
        tryCompare(s.socket, "error", AbstractSocket.ErrorRemoteHostClosed);
        verify(closes.count > 0);
        tryCompare(s.socket, "state", AbstractSocket.StateUnconnected);
    }

    function test_addressesAndPorts() {
        var s = connectedSocket();
        compare(s.socket.remoteName, "127.0.0.1");
        compare(s.socket.remotePort, peer.tcpPort);
        verify(s.socket.valid);
        var first = s.socket.remoteAddress;
        var second = s.socket.remoteAddress;
        verify(first !== second);
        compare(first.address, "127.0.0.1");
        compare(second.address, "127.0.0.1");
        compare(s.socket.localAddress.address, "127.0.0.1");
        verify(s.socket.localPort > 0);
    }

    function test_bind() {
        var socket = createTemporaryObject(socketComponent, testCase);
        log.clear();
        verify(!socket.bind("no address"));
        compare(log.count(0, "bool AbstractSocket::bind(const QJSValue &, quint16, int) Invalid address: QVariant(QString, \"no address\")"), 1,
                log.texts().join("\n"));
        compare(socket.state, AbstractSocket.StateUnconnected);

        verify(socket.bind());
        compare(socket.state, AbstractSocket.StateBound);
        verify(socket.localPort > 0);
        compare(log.count(0, "bool AbstractSocket::bind(const QJSValue &, quint16, int) \"0.0.0.0\" 0"), 1, log.texts().join("\n"));
    }
}
