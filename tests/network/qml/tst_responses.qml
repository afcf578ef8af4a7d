import QtQuick 2.15
import QtTest 1.15
import Velmora.Ombrix 1.0

TestCase {
    id: testCase
    name: "Responses"

    Component { id: requestComponent; NetworkRequest {} }
    Component { id: spyComponent; SignalSpy {} }

    function fetch(path, type) {
        var r = createTemporaryObject(requestComponent, testCase, { url: peers.http + path, responseType: type });
        r.send();
        tryCompare(r, "readyState", 4, 5000);
        return r;
    }

    function bytesPath(b64) {
        return "/bytes?b64=" + encodeURIComponent(b64);
    }

    function test_responseType_data() {
        // "ab\0cd" and {"a":null,"b":[1]}
        return [
            { tag: "json", type: "json", b64: Qt.btoa('{"a":1,"b":[1,2]}'), expected: { a: 1, b: [1, 2] } },
            { tag: "JSON any case", type: "JSON", b64: Qt.btoa('{"a":"x"}'), expected: { a: "x" } },
            { tag: "json null", type: "json", b64: Qt.btoa('{"a":null}'), expected: { a: null } },
            { tag: "json empty", type: "json", b64: "", expected: {} },
            { tag: "text", type: "text", b64: Qt.btoa("ab\u0000cd"), expected: "ab" },
            { tag: "empty type", type: "", b64: Qt.btoa("plain"), expected: "plain" },
            { tag: "base64 all bytes", type: "base64", b64: Qt.btoa("ab\u0000cd"), expected: Qt.btoa("ab\u0000cd") },
            { tag: "unknown type", type: "xml", b64: Qt.btoa("<a/>"), expected: undefined },
        ];
    }

    function test_responseType(data) {
        var r = fetch(bytesPath(data.b64), data.type);
        compare(r.errorCode, 0);
        compare(r.response, data.expected);
    }

    function test_responseTextStopsAtNul() {
        var r = fetch(bytesPath(Qt.btoa("ab\u0000cd")), "base64");
        compare(r.responseText, "ab");
    }

    function test_responseTextFollowsEachChunk() {
        // The decoded text is kept between reads; every chunk and every new send must renew it.
        var r = createTemporaryObject(requestComponent, testCase, { url: peers.http + "/slow?pause=0.3" });
        var seen = [];
        r.responseTextChanged.connect(function () { seen.push(r.responseText); });
        r.send();
        tryCompare(r, "readyState", 4, 5000);
        var full = new Array(251).join("a") + new Array(751).join("b");
        compare(seen.indexOf(new Array(251).join("a")) >= 0, true);
        compare(seen[seen.length - 1], full);
        compare(r.response, full);
        compare(r.responseText, full);
        r.url = peers.http + bytesPath(Qt.btoa("second"));
        seen = [];
        r.send();
        compare(seen[0], "");
        tryCompare(r, "readyState", 4, 5000);
        compare(r.responseText, "second");
        compare(r.response, "second");
    }

    function test_errorStatusKeepsBody() {
        var r = createTemporaryObject(requestComponent, testCase, { url: peers.http + "/status/404", responseType: "json" });
        var errors = createTemporaryObject(spyComponent, testCase, { target: r, signalName: "error" });
        r.send();
        tryCompare(r, "readyState", 4, 5000);
        compare(r.status, 404);
        compare(r.response, { status: 404 });
        verify(r.errorCode !== 0);
        compare(errors.count, 1);
    }

    function test_cutOffBodies_data() {
        return [
            { tag: "short of Content-Length", path: "/truncated" },
            { tag: "broken chunk", path: "/chunked/broken", qtMayMiss: true },
        ];
    }

    function test_cutOffBodies(data) {
        var r = fetch(data.path, "text");
        // A chunked body gives no length to check: there Qt 5.15 now and then takes the cut for
        // the end of the body.
        if (data.qtMayMiss && r.errorCode === 0)
            skip("Qt finished a cut chunked body as complete");
        compare(r.errorCode, 2);
        compare(r.errorText, "Connection closed");
    }

    function test_chunked() {
        var r = fetch("/chunked", "text");
        compare(r.errorCode, 0);
        compare(r.response, "hello chunked world");
    }

    function test_secretsNotLogged() {
        // Qt's text for an error status holds the whole URL.
        var r = createTemporaryObject(requestComponent, testCase, {
            url: peers.http.replace("://", "://bob:urlPW@") + "/status/404?token=tok-XYZ&api_key=keyVAL&x=1" });
        r.headers.json = { "Authorization": "Bearer authVAL", "Cookie": "c=cookieVAL" };
        r.send();
        tryCompare(r, "readyState", 4, 5000);
        compare(r.status, 404);
        verify(r.errorText.indexOf("/status/404?token=***&api_key=***&x=1") >= 0);
        verify(r.errorText.indexOf("urlPW") < 0);
        verify(r.errorText.indexOf("tok-XYZ") < 0);
        verify(r.errorText.indexOf("keyVAL") < 0);
        // The request was logged, masked.
        verify(peers.logCount("Authorization: ***") >= 1);
        verify(peers.logCount("token=***") >= 1);
        var c = fetch("/cookie", "json");
        compare(c.responseHeaders["Set-Cookie"], "session=cookieVAL");
        // An unsupported body logs its type only.
        var b = createTemporaryObject(requestComponent, testCase, { url: peers.http + "/echo" });
        b.send(123.5);
        compare(b.readyState, 1);
        verify(peers.logCount("TODO") >= 1);
    }

    function initTestCase() {
        peers.captureMessages();
    }

    function cleanupTestCase() {
        compare(peers.leakedLines(), []);
    }
}
