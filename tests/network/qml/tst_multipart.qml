import QtQuick 2.15
import QtTest 1.15
import Velmora.Ombrix 1.0

TestCase {
    id: testCase
    name: "Multipart"

    Component { id: requestComponent; NetworkRequest {} }
    Component { id: spyComponent; SignalSpy {} }

    property string pngPath: testEnv.tempPath + "/up/pic.png"
    property string dataPath: testEnv.tempPath + "/up/digits.txt"
    property string digits: ""

    function initTestCase() {
        peers.captureMessages();
        // 8 PNG signature bytes and 1000 digits.
        verify(peers.writeBase64(pngPath, "iVBORw0KGgo="));
        for (var i = 0; i < 1000; ++i)
            digits += String(i % 10);
        verify(peers.writeText(dataPath, digits));
    }

    function upload(props, body) {
        props.responseType = "json";
        props.url = props.url || peers.http + "/echo";
        var r = createTemporaryObject(requestComponent, testCase, props);
        r.send(body);
        tryCompare(r, "readyState", 4, 10000);
        return r;
    }

    function boundaryOf(echo) {
        var type = echo.headers["Content-Type"];
        var prefix = "multipart/form-data; boundary=";
        compare(type.indexOf(prefix), 0);
        var boundary = type.substring(prefix.length);
        verify(/^---------------------------\d+$/.test(boundary));
        return boundary;
    }

    function expectedBody(boundary, fields, files) {
        var s = "";
        for (var i = 0; i < fields.length; ++i)
            s += "--" + boundary + "\r\nContent-Disposition: form-data; name=\"" + fields[i][0] + "\"\r\n\r\n" + fields[i][1] + "\r\n";
        for (var j = 0; j < files.length; ++j)
            s += "--" + boundary + "\r\nContent-Disposition: form-data; name=\"" + files[j][0] + "\"; filename=\""
                 + files[j][1] + "\"\r\nContent-Type: " + files[j][2] + "\r\n\r\n" + files[j][3] + "\r\n";
        return s + "--" + boundary + "--\r\n";
    }

    function test_textAndFile() {
        var r = upload({ method: "POST" }, { title: "Hello", image: "@" + pngPath });
        compare(r.errorCode, 0);
        var echo = r.response;
        var boundary = boundaryOf(echo);
        compare(echo.method, "POST");
        compare(Qt.atob(echo.body64), expectedBody(boundary, [["title", "Hello"]],
                                                   [["image", "pic.png", "image/png", Qt.atob("iVBORw0KGgo=")]]));
        compare(Number(echo.headers["Content-Length"]), Qt.atob(echo.body64).length);
    }

    function test_callerContentTypeReplaced_data() {
        return [ { tag: "same case", name: "Content-Type" }, { tag: "lower case", name: "content-type" } ];
    }

    function test_callerContentTypeReplaced(data) {
        var props = { responseType: "json", url: peers.http + "/echo", method: "POST" };
        var r = createTemporaryObject(requestComponent, testCase, props);
        var h = {};
        h[data.name] = "text/plain";
        r.headers.json = h;
        r.send({ f: "@" + dataPath });
        tryCompare(r, "readyState", 4, 10000);
        var types = r.response.headerList.filter(function (p) { return p[0].toLowerCase() === "content-type"; });
        compare(types.length, 1);
        compare(types[0][1].indexOf("multipart/form-data; boundary=---------------------------"), 0);
    }

    function test_verbs_data() {
        return [ { tag: "PUT", method: "PUT", wire: "PUT" }, { tag: "GET", method: "GET", wire: "POST" },
                 { tag: "put lower", method: "put", wire: "PUT" } ];
    }

    function test_verbs(data) {
        var r = upload({ method: data.method }, { f: "@" + dataPath });
        compare(r.response.method, data.wire);
        compare(r.method, data.method.toUpperCase());
    }

    function test_slices_data() {
        return [
            { tag: "offset and size", ref: ";offset=10;size=20", bytes: digits.substring(10, 30) },
            { tag: "offset past end", ref: ";offset=2000", bytes: "" },
            { tag: "size only", ref: ";size=100", bytes: digits.substring(0, 100) },
            { tag: "size beyond end", ref: ";offset=990;size=100", bytes: digits.substring(990) },
            { tag: "negative offset", ref: ";offset=-5;size=3", bytes: "012" },
            { tag: "size below -1", ref: ";size=-7", bytes: "" },
            { tag: "bad number", ref: ";size=abc", bytes: "" },
            { tag: "type and filename", ref: ";filename=renamed.csv;type=text/csv", bytes: digits,
              name: "renamed.csv", type: "text/csv" },
            { tag: "type with line end skipped", ref: ";type=text/x\r\nX-Bad: 1", bytes: digits },
        ];
    }

    function test_slices(data) {
        var r = upload({ method: "POST" }, { f: "@" + dataPath + data.ref });
        compare(r.errorCode, 0);
        var boundary = boundaryOf(r.response);
        compare(Qt.atob(r.response.body64), expectedBody(boundary, [],
            [["f", data.name || "digits.txt", data.type || "text/plain", data.bytes]]));
    }

    function test_quotedNames() {
        var r = upload({ method: "POST" }, { "a\"b\r\nc": "v", "up\"": "@" + dataPath + ";filename=x\"y\n.txt;size=1" });
        var boundary = boundaryOf(r.response);
        compare(Qt.atob(r.response.body64), expectedBody(boundary, [["a%22b%0D%0Ac", "v"]],
            [["up%22", "x%22y%0A.txt", "text/plain", "0"]]));
    }

    function test_cannotOpen_data() {
        // Only a regular file has an end to upload.
        return [
            { tag: "missing", path: testEnv.tempPath + "/nope.bin" },
            { tag: "endless device", path: "/dev/zero" },
            { tag: "folder", path: testEnv.tempPath },
        ];
    }

    function test_cannotOpen(data) {
        var r = createTemporaryObject(requestComponent, testCase, { url: peers.http + "/echo", method: "POST" });
        var errors = createTemporaryObject(spyComponent, testCase, { target: r, signalName: "error" });
        var seen = [];
        r.readyStateChanged.connect(function () { seen.push(r.readyState); });
        r.send({ a: "1", f: "@" + data.path + ";size=3" });
        compare(seen, [2, 4]);
        compare(r.errorCode, -1);
        compare(r.errorText, "Cannot open " + data.path);
        compare(errors.count, 1);
        verify(peers.logCount("bool NetworkFormData::appendPath(const QString &, qint64, qint64) Cannot open: ") >= 1);
    }

    function test_refusedWhileUploading() {
        var r = createTemporaryObject(requestComponent, testCase, { url: peers.http + "/echo", method: "POST",
                                                                     responseType: "json" });
        r.send({ f: "@" + dataPath });
        r.send({ f: "@" + pngPath });
        compare(r.errorText, "UNEXPECTED");
        tryCompare(r, "readyState", 4, 5000);
        compare(Qt.atob(r.response.body64).indexOf(digits) > 0, true);
    }

    function test_nestedSendRefused_data() {
        return [ { tag: "responseChanged" }, { tag: "progressChanged" }, { tag: "responseTextChanged" },
                 { tag: "responseHeadersChanged" } ];
    }

    function test_nestedSendRefused(data) {
        // A send from a handler of the reset that starts the next exchange must not take over
        // (and free) the body the outer send is about to upload.
        var r = upload({ method: "POST" }, "first exchange");
        compare(r.errorCode, 0);
        var armed = true;
        var nestedError = null;
        var nestedState = -1;
        r[data.tag].connect(function () {
            if (!armed)
                return;
            armed = false;
            r.send({ b: "@" + pngPath });
            nestedError = r.errorText;
            nestedState = r.readyState;
        });
        r.send({ a: "@" + dataPath });
        compare(nestedError, "UNEXPECTED");
        compare(nestedState, 2);
        tryCompare(r, "readyState", 4, 10000);
        compare(r.errorCode, 0);
        var boundary = boundaryOf(r.response);
        compare(Qt.atob(r.response.body64), expectedBody(boundary, [], [["a", "digits.txt", "text/plain", digits]]));
    }

    function test_resentAfterChallenge() {
        // The 401 makes Qt send the body again from its start.
        var r = upload({ url: peers.http + "/auth", method: "POST", user: "alice", password: "s3cretPw" },
                       { note: "x", f: "@" + dataPath });
        compare(r.errorCode, 0);
        var boundary = boundaryOf(r.response);
        compare(Qt.atob(r.response.body64), expectedBody(boundary, [["note", "x"]],
            [["f", "digits.txt", "text/plain", digits]]));
    }

    function test_uploadProgress() {
        var r = createTemporaryObject(requestComponent, testCase, { url: peers.http + "/echo", method: "POST" });
        var values = [];
        r.progressChanged.connect(function () { values.push(r.progress); });
        r.send({ f: "@" + dataPath });
        tryCompare(r, "readyState", 4, 5000);
        verify(values.indexOf(0.5) >= 0);
        compare(values[values.length - 1], 1.0);
    }

    function test_secretFileField() {
        var r = createTemporaryObject(requestComponent, testCase, { url: peers.http + "/echo", method: "POST" });
        r.send({ password: "@" + dataPath + ";s3cretPw" });
        tryCompare(r, "readyState", 4, 5000);
        verify(peers.logCount("Skipping Parameter") >= 1);
        verify(peers.logCount("param") >= 2);
    }

    function test_secretMissingFile() {
        // The file reference of a secret field is masked in every line, the failed open's too.
        var r = createTemporaryObject(requestComponent, testCase, { url: peers.http + "/echo", method: "POST" });
        r.send({ token: "@" + testEnv.tempPath + "/tok-XYZ.bin" });
        compare(r.readyState, 4);
        compare(r.errorText, "Cannot open ***");
    }

    function cleanupTestCase() {
        compare(peers.leakedLines(), []);
    }
}
