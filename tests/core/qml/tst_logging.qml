import QtQuick 2.15
import QtTest 1.15
import Velmora.Ombrix 1.0

TestCase {
    name: "Logging"

    property var logging: Ombrix.logging
    readonly property var rfc5424: /^<(\d+)>1 \d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ (\S+) (\S+) \d+ - (-|\[.*\]) (.*)$/

    SignalSpy { id: enabledSpy; target: logging; signalName: "enabledChanged" }
    SignalSpy { id: locationSpy; target: logging; signalName: "outputLocationChanged" }

    function cleanup() {
        logging.enabled = false;
        logging.outputLocation = "";
        logging.name = "";
        logging.userData = "";
        enabledSpy.clear();
        locationSpy.clear();
    }

    function session(path, emitter) {
        logging.outputLocation = "file://" + path;
        logging.enabled = true;
        verify(logging.enabled);
        emitter();
        logging.enabled = false;
        return logReader.lines(path);
    }

    function test_singleton() {
        verify(logging);
        compare(Ombrix.logging, logging);
        compare(logging.enabled, false);
        compare(logging.append, false);
        compare(logging.messagePattern, "%{if-category}%{category}: %{endif}%{message}");
    }

    function test_defaultFile() {
        logging.enabled = true;
        compare(enabledSpy.count, 1);
        compare(locationSpy.count, 1);
        var path = logging.outputLocation.toString().replace(/^file:\/\//, "");
        var folder = testEnv.homePath + "/Velmora/Zintara/Logs/";
        compare(path.substr(0, folder.length), folder);
        verify(/^.+-\d{8}-\d{6}\.log$/.test(path.substr(folder.length)), path);
        console.log("from qml");
        logging.enabled = false;
        compare(enabledSpy.count, 2);

        var lines = logReader.lines(path);
        compare(lines.length, 18);
        for (var i = 0; i < 16; ++i) {
            var match = rfc5424.exec(lines[i]);
            verify(match, lines[i]);
            compare(match[4], "-");
            verify(/^\$ [A-Za-z ]+: /.test(match[5]), match[5]);
        }
        compare(rfc5424.exec(lines[0])[5].indexOf("$ Logging started: "), 0);
        var record = rfc5424.exec(lines[16]);
        compare(record[1], "15");
        compare(record[4], '[Zintara@40391 category="qml" function="test_defaultFile" filename="tst_logging.qml" line="48"]');
        compare(record[5], "qml: from qml");
        compare(rfc5424.exec(lines[17])[5].indexOf("$ Logging ended: "), 0);
    }

    function test_locationWhileEnabled() {
        var path = testEnv.tempPath + "/qml-fixed.log";
        logging.outputLocation = "file://" + path;
        logging.enabled = true;
        locationSpy.clear();
        logging.outputLocation = "file://" + testEnv.tempPath + "/qml-other.log";
        compare(locationSpy.count, 0);
        compare(logging.outputLocation.toString(), "file://" + path);
        logging.enabled = true;
        compare(enabledSpy.count, 1);
    }

    function test_nameAndUserData() {
        logging.name = "My App";
        logging.userData = "%{line}";
        var lines = session(testEnv.tempPath + "/qml-name.log", function() { console.warn("warned"); });
        compare(lines.length, 18);
        var header = rfc5424.exec(lines[1]);
        compare(header[3], "My_App");
        compare(header[4], "[0]");
        var record = rfc5424.exec(lines[16]);
        compare(record[1], "12");
        compare(record[4], '[Zintara@40391 category="qml" filename="tst_logging.qml" line="83"][83]');
    }
}
