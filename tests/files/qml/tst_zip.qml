import QtQuick 2.15
import QtTest 1.15
import Velmora.Ombrix 1.0

TestCase {
    name: "Zip"

    property string fixtures: testEnv.buildDir + "/tests/files/zipfixtures"

    ZipReader { id: reader }
    ZipWriter { id: writer }
    ZipFileInfo { id: blankInfo }
    SignalSpy { id: progressSpy; target: reader; signalName: "progress" }
    SignalSpy { id: errorSpy; target: reader; signalName: "error" }
    SignalSpy { id: completedSpy; target: reader; signalName: "completed" }
    SignalSpy { id: writerSpy; target: writer; signalName: "pathChanged" }

    function init() {
        progressSpy.clear();
        errorSpy.clear();
        completedSpy.clear();
        reader.caseSensitive = false;
        reader.path = "";
    }

    function test_listsAndLookups() {
        reader.path = fixtures + "/basic.zip";
        compare(reader.isOpen, false);
        compare(reader.fileNames.slice(0, 3), ["docs/a.txt", "docs/sub/b.txt", "c.txt"]);
        compare(reader.isOpen, true);
        compare(reader.folderNames, ["docs", "docs/sub", "."]);
        verify(reader.exists("DOCS/A.TXT"));
        var info = reader.fileInfo("DOCS/A.TXT");
        compare(info.filePath, "DOCS/A.TXT");
        compare(info.fileName, "A.TXT");
        compare(info.path, "DOCS");
        compare(info.size, 5);
        compare(info.lastModified.getTime(), new Date(2014, 0, 31, 10, 20, 30).getTime());
        reader.caseSensitive = true;
        verify(!reader.exists("DOCS/A.TXT"));
        compare(reader.fileInfo("DOCS/A.TXT"), null);
        compare(reader.readTextFile("c.txt"), "gamma");
        compare(reader.readTextFile("text\u00e9.txt"), "caf\u00e9");
        var object = reader.readJsonFile("object.json");
        compare(object.a, 1);
        compare(object.n, null);
        compare(Object.keys(reader.readJsonFile("array.json")).length, 0);
    }

    function test_infoZip() {
        reader.path = fixtures + "/infozip.zip";
        compare(reader.fileNames, ["top/dir/f.txt", "top/\u00e9t\u00e9.txt", "top/link"]);
        compare(reader.folderNames, ["top", "top/dir"]);
        compare(reader.readTextFile("top/link"), "dir/f.txt");
    }

    function test_progressAndBase() {
        reader.path = fixtures + "/basic.zip";
        var out = testEnv.tempPath + "/qml-out";
        progressSpy.clear();
        verify(reader.extractAll(out, "docs"));
        compare(completedSpy.count, 1);
        compare(progressSpy.count, 2);
        compare(progressSpy.signalArguments[0][0], "docs/a.txt");
        compare(progressSpy.signalArguments[0][1], out + "/a.txt");
        compare(progressSpy.signalArguments[1][2], 100);
        progressSpy.clear();
        verify(reader.extractFile("big.bin", testEnv.tempPath + "/big.bin"));
        var percents = [];
        for (var i = 0; i < progressSpy.count; ++i)
            percents.push(progressSpy.signalArguments[i][2]);
        compare(percents, [0, 40.96, 81.92, 100]);
    }

    function test_errorSignal() {
        reader.path = fixtures + "/crc.zip";
        var out = testEnv.tempPath + "/qml-crc";
        compare(reader.extractAll(out), false);
        compare(errorSpy.count, 1);
        compare(errorSpy.signalArguments[0][0], "s.txt");
        compare(errorSpy.signalArguments[0][2], ZipReader.CrcError);
        compare(completedSpy.count, 1);
    }

    function test_blankInfo() {
        compare(blankInfo.size, 0);
        compare(blankInfo.crc, 0);
        verify(isNaN(blankInfo.lastModified.getTime()));
    }

    function test_writer() {
        reader.path = fixtures + "/basic.zip";
        verify(reader.extractFile("c.txt", testEnv.tempPath + "/c.txt"));
        writer.path = testEnv.tempPath + "/written.zip";
        writerSpy.clear();
        verify(writer.addFile(testEnv.tempPath + "/c.txt", "docs//./c.txt"));
        verify(!writer.addFile(testEnv.tempPath + "/missing.txt"));
        compare(writerSpy.count, 1);
        reader.path = testEnv.tempPath + "/written.zip";
        compare(reader.fileNames, ["docs/c.txt"]);
        compare(reader.fileInfo("docs/c.txt").lastModified.getTime(), new Date(2014, 0, 31, 10, 20, 30).getTime());
    }
}
