import QtQuick 2.15
import QtTest 1.15
import Velmora.Ombrix 1.0

TestCase {
    id: testCase
    name: "TlsProxy"

    Component { id: requestComponent; NetworkRequest {} }
    Component { id: spyComponent; SignalSpy {} }

    function initTestCase() {
        peers.captureMessages();
    }

    function test_selfSigned_data() {
        // An accepted connection is reused by Qt, so the refusal comes first.
        return [ { tag: "refused", ignore: false }, { tag: "ignored", ignore: true } ];
    }

    function test_selfSigned(data) {
        // The certificate's name is the subject here, so the URL names the host.
        if (!peers.resolvesToLoopback("localhost"))
            skip("localhost does not resolve to a loopback address: add \"127.0.0.1 localhost\" to /etc/hosts");
        var r = createTemporaryObject(requestComponent, testCase, {
            url: peers.https + "/echo", ignoreSslErrors: data.ignore, responseType: "json" });
        var refused = createTemporaryObject(spyComponent, testCase, { target: r, signalName: "sslErrors" });
        var ignored = createTemporaryObject(spyComponent, testCase, { target: r, signalName: "sslErrorsIgnored" });
        var errors = createTemporaryObject(spyComponent, testCase, { target: r, signalName: "error" });
        r.send();
        tryCompare(r, "readyState", 4, 10000);
        var spy = data.ignore ? ignored : refused;
        compare(spy.count, 1);
        compare((data.ignore ? refused : ignored).count, 0);
        var list = spy.signalArguments[0][0];
        compare(list.length, 1);
        compare(list[0].error, 9);
        compare(list[0].certificate.subject.CN, ["localhost"]);
        compare(list[0].certificate.subject.OU.length, 2);
        compare(list[0].certificate.subject.EM, []);
        compare(list[0].certificate.isSelfSigned, true);
        if (data.ignore) {
            compare(r.errorCode, 0);
            compare(r.response.path, "/echo");
        } else {
            verify(r.errorCode !== 0);
            compare(errors.count, 1);
        }
    }

    function test_proxy() {
        var r = createTemporaryObject(requestComponent, testCase, {
            url: "http://service.ombrix.invalid/item?token=tok-XYZ", responseType: "json" });
        r.send();
        tryCompare(r, "readyState", 4, 10000);
        compare(r.errorCode, 0);
        compare(r.response.proxied, true);
        compare(r.response.target, "http://service.ombrix.invalid/item?token=tok-XYZ");
        compare(r.response.proxyAuthOk, true);
    }

    function cleanupTestCase() {
        compare(peers.leakedLines(), []);
    }
}
