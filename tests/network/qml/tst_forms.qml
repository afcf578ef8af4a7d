import QtQuick 2.15
import QtTest 1.15
import Velmora.Ombrix 1.0

TestCase {
    id: testCase
    name: "Forms"

    Component { id: requestComponent; NetworkRequest {} }
    Component { id: spyComponent; SignalSpy {} }

    function exchange(props, body) {
        props.responseType = "json";
        var r = createTemporaryObject(requestComponent, testCase, props);
        r.send(body);
        tryCompare(r, "readyState", 4, 10000);
        compare(r.errorCode, 0);
        return r.response;
    }

    function test_urlEncoded_data() {
        return [
            { tag: "POST in key order", method: "POST", query: "", body: { b: 2, a: 1 },
              path: "/echo", wire: "a=1&b=2" },
            { tag: "GET with the url's query", method: "GET", query: "?f=json", body: { b: 2, a: 1 },
              path: "/echo?f=json&a=1&b=2", wire: "" },
            { tag: "POST keeps the url's query", method: "POST", query: "?f=json", body: { b: 2, a: 1 },
              path: "/echo?f=json", wire: "f=json&a=1&b=2" },
            { tag: "GET of an empty map", method: "GET", query: "", body: {}, path: "/echo?", wire: "" },
            { tag: "percent and plus", method: "POST", query: "", body: { "k+%": "1+1=2 %41" },
              path: "/echo", wire: "k%2B%25=1%2B1%3D2 %2541" },
            { tag: "GET percent and plus", method: "GET", query: "?own=%2B", body: { q: "a+b%" },
              path: "/echo?own=%2B&q=a%2Bb%25", wire: "" },
            { tag: "DELETE uses the query", method: "DELETE", query: "", body: { x: "y" },
              path: "/echo?x=y", wire: "" },
            { tag: "PUT", method: "PUT", query: "", body: { x: true, n: 1.5 }, path: "/echo", wire: "n=1.5&x=true" },
        ];
    }

    function test_urlEncoded(data) {
        var echo = exchange({ url: peers.http + "/echo" + data.query, method: data.method }, data.body);
        compare(echo.path, data.path);
        compare(Qt.atob(echo.body64), data.wire);
        compare(echo.method, data.method);
        if (data.method === "POST" || data.method === "PUT")
            compare(echo.headers["Content-Type"], "application/x-www-form-urlencoded");
    }

    function test_callerContentTypeKept_data() {
        return [ { tag: "lower case", name: "content-type" }, { tag: "upper case", name: "CONTENT-TYPE" } ];
    }

    function test_callerContentTypeKept(data) {
        var r = createTemporaryObject(requestComponent, testCase, {
            url: peers.http + "/echo", method: "POST", responseType: "json" });
        var h = {};
        h[data.name] = "application/json";
        r.headers.json = h;
        r.send("{}");
        tryCompare(r, "readyState", 4, 10000);
        var types = r.response.headerList.filter(function (p) { return p[0].toLowerCase() === "content-type"; });
        compare(types.length, 1);
        compare(types[0][1], "application/json");
    }

    function test_emptyPrefixSendsAtValues() {
        var echo = exchange({ url: peers.http + "/echo", method: "POST", uploadPrefix: "" }, { f: "@/etc/hostname" });
        compare(echo.body, "f=@/etc/hostname");
    }

    function test_notAnObject() {
        var r = createTemporaryObject(requestComponent, testCase, { url: peers.http + "/echo" });
        r.send(Qt.point(1, 2));
        compare(r.readyState, 1);
    }

    function test_secretFieldsNotLogged() {
        var r = createTemporaryObject(requestComponent, testCase, {
            url: "http://127.0.0.1:1/x?password=s3cretPw", method: "GET" });
        r.send({ token: "tok-XYZ", apiKey: "keyVAL", plain: "shown" });
        tryCompare(r, "readyState", 4, 5000);
        verify(r.errorCode !== 0);
        verify(peers.logCount("\"***\"") >= 2);
        verify(peers.logCount("\"shown\"") >= 1);
    }

    function initTestCase() {
        peers.captureMessages();
    }

    function cleanupTestCase() {
        compare(peers.leakedLines(), []);
    }
}
