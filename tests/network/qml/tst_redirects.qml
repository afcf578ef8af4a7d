import QtQuick 2.15
import QtTest 1.15
import Velmora.Ombrix 1.0

TestCase {
    id: testCase
    name: "Redirects"

    Component { id: requestComponent; NetworkRequest {} }
    Component { id: spyComponent; SignalSpy {} }

    function redirectUrl(code, to) {
        return peers.http + "/redirect/" + code + "?to=" + encodeURIComponent(to);
    }

    function test_redirect_data() {
        var abs = peers.http + "/echo?target";
        return [
            { tag: "301 absolute", code: 301, follow: true, to: abs, status: 200, path: "/echo?target" },
            { tag: "302 relative", code: 302, follow: true, to: "/echo?rel", status: 200, path: "/echo?rel" },
            { tag: "303 relative no slash", code: 303, follow: true, to: "../echo?dots", status: 200, path: "/echo?dots" },
            { tag: "302 not followed", code: 302, follow: false, to: abs, status: 302, error: 0 },
            { tag: "307 kept", code: 307, follow: true, to: abs, status: 307, error: 0 },
            { tag: "308 kept", code: 308, follow: true, to: abs, status: 308, error: 0 },
            { tag: "302 to file", code: 302, follow: true, to: "file:///etc/hostname", status: 302, error: 11, text: "Insecure redirect" },
            { tag: "302 to ftp", code: 302, follow: true, to: "ftp://127.0.0.1/x", status: 302, error: 11, text: "Insecure redirect" },
        ];
    }

    function test_redirect(data) {
        var r = createTemporaryObject(requestComponent, testCase, {
            url: redirectUrl(data.code, data.to), method: "POST", followRedirects: data.follow });
        var errors = createTemporaryObject(spyComponent, testCase, { target: r, signalName: "error" });
        var seen = [];
        r.readyStateChanged.connect(function () { seen.push(r.readyState); });
        r.headers.json = { "X-Secret-Header": "only-for-first" };
        r.send("first body");
        tryCompare(r, "readyState", 4, 5000);
        compare(r.status, data.status);
        if (data.path) {
            var echo = JSON.parse(r.responseText);
            compare(echo.path, data.path);
            compare(echo.method, "GET");
            compare(echo.body, "");
            compare(echo.headers["X-Secret-Header"], undefined);
            compare(seen, [2, 3, 4]);
            compare(r.errorCode, 0);
        } else {
            compare(r.errorCode, data.error);
            if (data.text) {
                compare(r.errorText, data.text);
                compare(errors.count, 1);
                compare(r.response, undefined);
            }
        }
    }

    function test_redirectWithBigBody_data() {
        // Bodies beyond the request's read buffer (4 MiB).
        return [ { tag: "301", code: 301 }, { tag: "302", code: 302 }, { tag: "303", code: 303 },
                 { tag: "302 without Location", code: 302, kept: true } ];
    }

    function test_redirectWithBigBody(data) {
        var pad = 6 * 1024 * 1024;
        var url = data.kept ? peers.http + "/redirect/" + data.code + "?pad=" + pad
                            : redirectUrl(data.code, "/echo?afterBig") + "&pad=" + pad;
        var r = createTemporaryObject(requestComponent, testCase, { url: url });
        r.send();
        tryCompare(r, "readyState", 4, 10000);
        compare(r.errorCode, 0);
        if (data.kept) {
            // Nothing to follow: the redirect is the answer, body and all.
            compare(r.status, data.code);
            compare(r.responseText.length, pad);
        } else {
            compare(r.status, 200);
            compare(JSON.parse(r.responseText).path, "/echo?afterBig");
        }
    }

    function test_tooManyRedirects() {
        var r = createTemporaryObject(requestComponent, testCase, { url: peers.http + "/loop/0" });
        var errors = createTemporaryObject(spyComponent, testCase, { target: r, signalName: "error" });
        r.send();
        tryCompare(r, "readyState", 4, 10000);
        compare(r.errorCode, 10);
        compare(r.errorText, "Too many redirects");
        compare(r.status, 302);
        compare(errors.count, 1);
    }

    function test_redirectLimit_data() {
        // /loop/1?end=20 ends on /echo after 20 redirects; /loop/0?end=20 needs 21.
        return [
            { tag: "20 followed", path: "/loop/1?end=20", error: 0, status: 200 },
            { tag: "21st refused", path: "/loop/0?end=20", error: 10, status: 302 },
            { tag: "two, relative", path: "/redirect/302?to=" + encodeURIComponent("/loop/19?end=20"), error: 0, status: 200 },
        ];
    }

    function test_redirectLimit(data) {
        var r = createTemporaryObject(requestComponent, testCase, { url: peers.http + data.path });
        r.send();
        tryCompare(r, "readyState", 4, 10000);
        compare(r.errorCode, data.error);
        compare(r.status, data.status);
        if (data.error === 0)
            compare(JSON.parse(r.responseText).path, "/echo?looped");
        else
            compare(r.errorText, "Too many redirects");
    }

    function test_credentials_data() {
        return [
            // Qt caches accepted credentials per host, so the refusals come first.
            { tag: "none", method: "GET", user: "", password: "", error: 204, status: 401 },
            { tag: "wrong password", method: "GET", user: "alice", password: "wrongPw", error: 204, status: 401 },
            { tag: "GET", method: "GET", user: "alice", password: "s3cretPw", error: 0, status: 200 },
            { tag: "POST", method: "POST", user: "alice", password: "s3cretPw", error: 0, status: 200, body: "posted" },
        ];
    }

    function test_credentials(data) {
        var r = createTemporaryObject(requestComponent, testCase, {
            url: peers.http + "/auth", method: data.method, user: data.user, password: data.password });
        r.send(data.body || "");
        tryCompare(r, "readyState", 4, 10000);
        compare(r.errorCode, data.error);
        if (data.body)
            compare(JSON.parse(r.responseText).body, data.body);
    }

    function test_credentialsNotSentElsewhere() {
        // A redirect to another port: another origin, so no credentials.
        var target = peers.otherHttp + "/auth";
        var r = createTemporaryObject(requestComponent, testCase, {
            url: redirectUrl(302, target), user: "alice", password: "s3cretPw" });
        r.send();
        tryCompare(r, "readyState", 4, 10000);
        compare(r.errorCode, 204);
    }

    function test_abort_data() {
        return [
            { tag: "silent server", path: "/silent" },
            { tag: "slow body", path: "/slow?pause=3" },
            { tag: "before a redirect", path: "/redirect/302?to=%2Fecho" },
        ];
    }

    function test_abort(data) {
        var r = createTemporaryObject(requestComponent, testCase, { url: peers.http + data.path });
        var errors = createTemporaryObject(spyComponent, testCase, { target: r, signalName: "error" });
        r.send();
        r.abort();
        tryCompare(r, "readyState", 4, 2000);
        compare(r.errorCode, 5);
        compare(r.errorText, "Operation canceled");
        compare(r.response, undefined);
        compare(errors.count, 1);
    }

    function test_abortAfterCleanFinish() {
        var r = createTemporaryObject(requestComponent, testCase, { url: peers.http + "/echo" });
        // The whole reply is in by then; the exchange still ends as canceled.
        r.readyStateChanged.connect(function () { if (r.readyState === 3) r.abort(); });
        r.send();
        tryCompare(r, "readyState", 4, 2000);
        compare(r.errorCode, 5);
        compare(r.response, undefined);
    }

    function initTestCase() {
        peers.captureMessages();
    }

    function cleanupTestCase() {
        compare(peers.leakedLines(), []);
    }
}
