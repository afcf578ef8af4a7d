import QtQuick 2.15
import QtTest 1.15
import Velmora.Ombrix 1.0

TestCase {
    id: testCase
    name: "BigDownload"

    Component { id: requestComponent; NetworkRequest {} }

    function test_oneGiBToFile() {
        var size = 1024 * 1024 * 1024;
        var before = peers.peakRssMb();
        var r = createTemporaryObject(requestComponent, testCase, {
            url: peers.http + "/big/" + size, responsePath: testEnv.tempPath + "/big.bin" });
        r.send();
        tryCompare(r, "readyState", 4, 90000);
        compare(r.errorCode, 0);
        compare(peers.fileSize(testEnv.tempPath + "/big.bin"), size);
        var grown = peers.peakRssMb() - before;
        verify(grown < 64, "peak memory grew by " + grown + " MB");
    }
}
