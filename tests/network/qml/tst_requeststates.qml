import QtQuick 2.15
import QtTest 1.15
import Velmora.Ombrix 1.0

TestCase {
    id: testCase
    name: "RequestStates"

    Component { id: requestComponent; NetworkRequest {} }

    function newRequest(props) {
        var r = createTemporaryObject(requestComponent, testCase, props || {});
        verify(r);
        return r;
    }

    function states(request) {
        var list = [];
        request.readyStateChanged.connect(function () { list.push(request.readyState); });
        return list;
    }

    function test_defaults() {
        var r = newRequest();
        compare(r.readyState, NetworkRequest.ReadyStateUninitialized);
        compare(r.method, "GET");
        compare(r.uploadPrefix, "@");
        compare(r.followRedirects, true);
        compare(r.ignoreSslErrors, false);
        compare(r.async, false);
        compare(r.status, 0);
        compare(r.progress, 0);
        compare(r.response, undefined);
        compare(r.headers.referer, "");
        compare(r.headers.userAgent, "");
        r.send();
        compare(r.errorText, "UNEXPECTED");
        compare(r.readyState, 0);
        compare(NetworkRequest.DONE, 4);
        compare(NetworkRequest.StatusCodeOK, 200);
    }

    function test_readyStates_data() {
        return [
            { tag: "GET with body", method: "GET", path: "/echo", states: [1, 2, 3, 4], status: 200, statusText: "200 OK" },
            { tag: "HEAD", method: "HEAD", path: "/echo", states: [1, 2, 4], status: 0, statusText: "" },
            { tag: "204", method: "GET", path: "/status/204", states: [1, 2, 4], status: 0, statusText: "" },
            { tag: "refused connection", method: "GET", url: "http://127.0.0.1:1/x", states: [1, 2, 4], status: 0, statusText: "" },
            { tag: "404", method: "GET", path: "/status/404", states: [1, 2, 3, 4], status: 404, statusText: "404 Not Found" },
        ];
    }

    function test_readyStates(data) {
        var r = newRequest();
        var seen = states(r);
        r.open(data.method, data.url || peers.http + data.path);
        r.send();
        tryCompare(r, "readyState", 4, 10000);
        compare(seen, data.states);
        compare(r.status, data.status);
        compare(r.statusText, data.statusText);
        if (data.states.length === 3)
            compare(Object.keys(r.responseHeaders).length, 0);
        else
            compare(r.responseHeaders["Content-Type"], "application/json");
    }

    function test_urlAndMethod() {
        var r = newRequest();
        var seen = states(r);
        r.url = peers.http + "/echo";
        r.url = peers.http + "/echo";
        compare(seen, [1]);
        r.method = "post";
        compare(r.method, "POST");
        r.send("payload");
        // Writes are refused while the exchange runs.
        r.url = peers.http + "/other";
        compare(r.errorText, "UNEXPECTED");
        compare(r.url.toString(), peers.http + "/echo");
        var refusals = peers.logCount("readyState error");
        r.send("again");
        compare(r.errorText, "UNEXPECTED");
        compare(peers.logCount("readyState error"), refusals + 1);
        tryCompare(r, "readyState", 4, 5000);
        compare(r.errorCode, 0);
        compare(JSON.parse(r.responseText).body, "payload");
        // A completed request sends again with the same URL.
        r.send("second");
        tryCompare(r, "readyState", 4, 5000);
        compare(JSON.parse(r.responseText).body, "second");
        compare(seen, [1, 2, 3, 4, 2, 3, 4]);
    }

    function test_getSendsNoBody() {
        var r = newRequest({ url: peers.http + "/echo", responseType: "json" });
        r.send("ignored");
        tryCompare(r, "readyState", 4, 5000);
        compare(r.response.method, "GET");
        compare(r.response.body, "");
        compare(r.response.headers["Content-Type"], "application/x-www-form-urlencoded");
        compare(r.requestBody, "ignored");
    }

    function test_headers() {
        var r = newRequest({ url: peers.http + "/echo", responseType: "json" });
        var spy = createTemporaryObject(spyComponent, testCase, { target: r.headers, signalName: "userAgentChanged" });
        r.headers.userAgent = "OmbrixTest/1";
        r.headers.userAgent = "OmbrixTest/1";
        compare(spy.count, 1);
        r.headers.referrer = "http://example.test/";
        compare(r.headers.referer, "http://example.test/");
        r.headers.json = { "X-Custom": "v1", "Content-Type": "text/plain" };
        r.send();
        tryCompare(r, "readyState", 4, 5000);
        var h = r.response.headers;
        compare(h["User-Agent"], "OmbrixTest/1");
        compare(h["Referer"], "http://example.test/");
        compare(h["X-Custom"], "v1");
        compare(h["Content-Type"], "text/plain");
    }

    function test_lowerCaseReferer() {
        var r = newRequest({ url: peers.http + "/echo", responseType: "json" });
        var spy = createTemporaryObject(spyComponent, testCase, { target: r.headers, signalName: "refererChanged" });
        r.headers.json = { "referer": "http://lower.test/" };
        compare(spy.count, 1);
        r.send();
        tryCompare(r, "readyState", 4, 5000);
        compare(r.response.headers["referer"], "http://lower.test/");
    }

    function test_invalidHeader_data() {
        return [
            { tag: "CR LF in value", headers: { "X-A": "v\r\nX-Injected: 1" }, name: "X-A" },
            { tag: "LF in name", headers: { "X\nB": "v" }, name: "X\nB" },
        ];
    }

    function test_invalidHeader(data) {
        var r = newRequest({ url: peers.http + "/echo" });
        var errors = createTemporaryObject(spyComponent, testCase, { target: r, signalName: "error" });
        var seen = states(r);
        r.headers.json = data.headers;
        r.send();
        compare(seen, [2, 4]);
        compare(r.errorCode, -1);
        compare(r.errorText, "Invalid header " + data.name);
        compare(errors.count, 1);
    }

    function test_twoRequestsOneManager() {
        var a = newRequest({ url: peers.http + "/echo?a", responseType: "json" });
        var b = newRequest({ url: peers.http + "/echo?b", responseType: "json" });
        a.send();
        b.send();
        tryCompare(a, "readyState", 4, 5000);
        tryCompare(b, "readyState", 4, 5000);
        compare(a.response.path, "/echo?a");
        compare(b.response.path, "/echo?b");
    }

    function test_fileUrl() {
        var path = testEnv.tempPath + "/local.txt";
        verify(peers.writeText(path, "local text"));
        var r = newRequest({ url: "file://" + path });
        r.send();
        tryCompare(r, "readyState", 4, 5000);
        compare(r.status, 0);
        compare(r.statusText, " ");
        compare(r.response, "local text");
    }

    function test_progress() {
        var r = newRequest({ url: peers.http + "/slow?pause=1" });
        r.send();
        tryCompare(r, "readyState", 3, 5000);
        tryCompare(r, "progress", 0.625, 2000);
        tryCompare(r, "readyState", 4, 5000);
        compare(r.progress, 1.0);
        var c = newRequest({ url: peers.http + "/chunked" });
        var values = [];
        c.progressChanged.connect(function () { values.push(c.progress); });
        c.send();
        tryCompare(c, "readyState", 4, 5000);
        compare(values[values.length - 1], 1.0);
        compare(values.filter(function (v) { return v > 0 && v < 1; }).length, 0);
    }

    function initTestCase() {
        peers.captureMessages();
    }

    function cleanupTestCase() {
        compare(peers.leakedLines(), []);
    }

    Component { id: spyComponent; SignalSpy {} }
}
