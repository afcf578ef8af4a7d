import QtQuick 2.15
import QtTest 1.15
import Velmora.Ombrix 1.0

// A PUT to a file: URL completes only once the whole body is in the file. The target is read in
// the completion handler itself, many times over, so that a body written late shows.
TestCase {
    id: testCase
    name: "FilePut"

    Component { id: requestComponent; NetworkRequest {} }

    property string binPath: testEnv.tempPath + "/put-src/all.bin"
    property string digitsPath: testEnv.tempPath + "/put-src/digits.txt"
    property string allBytes: ""
    property string digits: ""

    function initTestCase() {
        // Every byte value once, so the file part is compared byte for byte.
        verify(peers.writeBase64(binPath, "AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwdHh8gISIjJCUmJygpKissLS4vMDEyMzQ1Njc4OTo7PD0+P0BBQkNERUZHSElKS0xNTk9QUVJTVFVWV1hZWltcXV5fYGFiY2RlZmdoaWprbG1ub3BxcnN0dXZ3eHl6e3x9fn"
            + "+AgYKDhIWGh4iJiouMjY6PkJGSk5SVlpeYmZqbnJ2en6ChoqOkpaanqKmqq6ytrq+wsbKztLW2t7i5uru8vb6/wMHCw8TFxsfIycrLzM3Oz9DR0tPU1dbX2Nna29zd3t/g4eLj5OXm5+jp6uvs7e7v8PHy8/T19vf4+fr7/P3+/w=="));
        for (var i = 0; i < 256; ++i)
            allBytes += String.fromCharCode(i);
        for (var j = 0; j < 1000; ++j)
            digits += String(j % 10);
        verify(peers.writeText(digitsPath, digits));
    }

    // The body as the file holds it in the readyState 4 handler: its text, or its bytes one per character.
    function put(path, body, binary) {
        var r = createTemporaryObject(requestComponent, testCase, { url: "file://" + path, method: "PUT" });
        var atCompletion = null;
        var code = -2;
        r.readyStateChanged.connect(function () {
            if (r.readyState === 4) {
                code = r.errorCode;
                atCompletion = binary ? peers.readLatin1(path) : peers.readText(path);
            }
        });
        r.send(body);
        tryVerify(function () { return atCompletion !== null; }, 10000);
        compare(code, 0);
        r.destroy();
        return atCompletion;
    }

    function test_bodyInFileAtCompletion_data() {
        var text = "Grüße, body\r\nline 2 ✓ " + new Array(2000).join("0123456789");
        return [
            { tag: "string", body: text, expected: text },
            { tag: "url-encoded map", body: { b: "x y", a: "1+1=2 %", c: "é" }, expected: "a=1%2B1%3D2 %25&b=x y&c=é" },
            { tag: "multipart with a file and a slice", multipart: true,
              body: { title: "Hello", a: "@" + binPath, b: "@" + digitsPath + ";offset=10;size=20" } },
        ];
    }

    function test_bodyInFileAtCompletion(data) {
        for (var i = 0; i < 50; ++i) {
            var path = testEnv.tempPath + "/put-" + data.tag.replace(/ /g, "-") + "-" + i + ".bin";
            var got = put(path, data.body, data.multipart);
            var expected = data.expected;
            if (data.multipart) {
                var boundary = got.substring(2, got.indexOf("\r\n"));
                verify(/^---------------------------\d+$/.test(boundary), "boundary in " + path);
                var delimiter = "--" + boundary + "\r\n";
                expected = delimiter + "Content-Disposition: form-data; name=\"title\"\r\n\r\nHello\r\n"
                    + delimiter + "Content-Disposition: form-data; name=\"a\"; filename=\"all.bin\"\r\n"
                    + "Content-Type: application/octet-stream\r\n\r\n" + allBytes + "\r\n"
                    + delimiter + "Content-Disposition: form-data; name=\"b\"; filename=\"digits.txt\"\r\n"
                    + "Content-Type: text/plain\r\n\r\n" + digits.substring(10, 30) + "\r\n"
                    + "--" + boundary + "--\r\n";
            }
            compare(got, expected, "round " + i);
        }
    }
}
