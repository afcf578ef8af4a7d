import QtQuick 2.15
import QtTest 1.15
import Velmora.Ombrix 1.0

TestCase {
    id: testCase
    name: "ResponseFile"

    Component { id: requestComponent; NetworkRequest {} }
    Component { id: spyComponent; SignalSpy {} }

    property string folder: testEnv.tempPath + "/downloads"

    function init() {
        peers.writeText(folder + "/.keep", "");
        verify(peers.writeText(folder + "/target.bin", "old contents"));
    }

    function download(path, props) {
        var p = props || {};
        p.url = peers.http + path;
        p.responsePath = folder + "/target.bin";
        var r = createTemporaryObject(requestComponent, testCase, p);
        return r;
    }

    function test_replacesAtCompletion() {
        var r = download("/bytes?b64=" + encodeURIComponent(Qt.btoa("new contents")));
        var texts = createTemporaryObject(spyComponent, testCase, { target: r, signalName: "responseTextChanged" });
        var responses = createTemporaryObject(spyComponent, testCase, { target: r, signalName: "responseChanged" });
        r.send();
        tryCompare(r, "readyState", 4, 5000);
        compare(r.errorCode, 0);
        compare(peers.readText(folder + "/target.bin"), "new contents");
        compare(r.response, undefined);
        compare(r.responseText, "");
        verify(texts.count >= 2);
        // Only the send's reset emits responseChanged.
        compare(responses.count, 1);
        compare(peers.entries(folder), [".keep", "target.bin"]);
    }

    function test_oldFileSurvives_data() {
        return [
            { tag: "error status", path: "/status/500", code: 401 },
            { tag: "short body", path: "/truncated", code: 2 },
            { tag: "broken chunking", path: "/chunked/broken", code: 2, qtMayMiss: true },
            { tag: "abort", path: "/slow?pause=2", code: 5, abort: true },
        ];
    }

    function test_oldFileSurvives(data) {
        var r = download(data.path);
        var errors = createTemporaryObject(spyComponent, testCase, { target: r, signalName: "error" });
        r.send();
        if (data.abort) {
            tryCompare(r, "readyState", 3, 5000);
            r.abort();
        }
        tryCompare(r, "readyState", 4, 5000);
        if (data.qtMayMiss && r.errorCode === 0)
            skip("Qt finished a cut chunked body as complete");
        compare(r.errorCode, data.code);
        compare(errors.count, 1);
        compare(peers.readText(folder + "/target.bin"), "old contents");
        compare(peers.entries(folder), [".keep", "target.bin"]);
    }

    function test_pathLockedWhileOpen() {
        var r = download("/slow?pause=1");
        r.send();
        tryCompare(r, "readyState", 3, 5000);
        r.responsePath = folder + "/other.bin";
        compare(r.errorText, "Error: responsePath cannot be set when file is open");
        compare(r.responsePath, folder + "/target.bin");
        tryCompare(r, "readyState", 4, 5000);
        compare(r.errorCode, 0);
        compare(peers.fileSize(folder + "/target.bin"), 1000);
    }

    function test_cannotOpen() {
        var r = createTemporaryObject(requestComponent, testCase, {
            url: peers.http + "/bytes?b64=" + encodeURIComponent(Qt.btoa("kept in memory")),
            responsePath: folder + "/missing-folder/x.bin" });
        var texts = [];
        r.errorTextChanged.connect(function () { texts.push(r.errorText); });
        r.send();
        tryCompare(r, "readyState", 4, 5000);
        // Reported while the exchange goes on; a clean completion clears it again.
        compare(texts, ["Cannot open " + folder + "/missing-folder/x.bin", ""]);
        compare(r.response, "kept in memory");
    }

    function test_opensLate() {
        // The first piece finds no folder and stays in memory; the folder appears before the rest.
        var late = folder + "/late-" + Date.now();
        var r = createTemporaryObject(requestComponent, testCase, {
            url: peers.http + "/slow?pause=1", responsePath: late + "/x.bin" });
        r.send();
        tryCompare(r, "readyState", 3, 5000);
        compare(r.errorText, "Cannot open " + late + "/x.bin");
        verify(peers.writeText(late + "/.keep", ""));
        tryCompare(r, "readyState", 4, 5000);
        compare(r.errorCode, 0);
        compare(peers.fileSize(late + "/x.bin"), 1000);
        compare(peers.readText(late + "/x.bin").substring(0, 251), "a".repeat(250) + "b");
        compare(r.responseText, "");
    }

    function test_resolvedPath() {
        var r = createTemporaryObject(requestComponent, testCase, {
            url: peers.http + "/bytes?b64=" + encodeURIComponent(Qt.btoa("in temp")), responsePath: "$TEMP/resolved.bin" });
        r.send();
        tryCompare(r, "readyState", 4, 5000);
        compare(peers.readText(testEnv.tempPath + "/resolved.bin"), "in temp");
    }

    function initTestCase() {
        peers.captureMessages();
    }

    function cleanupTestCase() {
        compare(peers.leakedLines(), []);
    }
}
