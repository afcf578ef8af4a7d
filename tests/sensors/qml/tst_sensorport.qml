import QtQuick 2.15
import QtTest 1.15
import Velmora.Ombrix.Sensors 1.0

// The two ports stay connected at the end, so that the engine destroys them open.
TestCase {
    name: "SensorPort"

    SensorPort { id: reader; portName: ptys.a }
    SensorPort { id: writer; portName: ptys.b }

    SignalSpy { id: textSpy; target: reader; signalName: "textReceived" }
    SignalSpy { id: csvSpy; target: reader; signalName: "csvReceived" }
    SignalSpy { id: nmeaSpy; target: reader; signalName: "nmeaReceived" }
    SignalSpy { id: stateSpy; target: reader; signalName: "connectionStateChanged" }

    function initTestCase() {
        compare(reader.baudRate, 9600);
        compare(reader.dataFormat, SensorPort.Text);
        compare(reader.csvSeparator, ",");
        compare(reader.endOfLine, "\r\n");
        reader.connect();
        writer.connect();
        verify(reader.isConnected);
        verify(writer.isConnected);
        compare(stateSpy.count, 1);
        compare(stateSpy.signalArguments[0][0], true);
    }

    // The close at the engine's end is not for the spy, which goes first.
    function cleanupTestCase() {
        stateSpy.target = null;
    }

    function init() {
        textSpy.clear();
        csvSpy.clear();
        nmeaSpy.clear();
    }

    function test_text() {
        reader.dataFormat = SensorPort.Text;
        writer.sendLine("hello");
        textSpy.wait();
        compare(textSpy.signalArguments[0][0], "hello\n");
    }

    function test_csv() {
        reader.dataFormat = SensorPort.Csv;
        writer.send("a,,b\r\n");
        csvSpy.wait();
        compare(csvSpy.signalArguments[0][0], ["a", "", "b"]);

        reader.csvSeparator = ";";
        compare(reader.csvSeparator, ";");
        writer.sendLine("1;2 ;  3  ");
        csvSpy.wait();
        compare(csvSpy.signalArguments[1][0], ["1", "2 ", "3"]);
        reader.csvSeparator = ",";
    }

    function test_nmea() {
        reader.dataFormat = SensorPort.Nmea;
        writer.sendLine("not a sentence");
        writer.sendLine("$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47");
        nmeaSpy.wait();
        compare(nmeaSpy.count, 1);
        var args = nmeaSpy.signalArguments[0];
        compare(args[0], "GP");
        compare(args[1], "GGA");
        compare(args[2], ["123519", "4807.038", "N", "01131.000", "E", "1", "08", "0.9", "545.4", "M",
                          "46.9", "M", "", ""]);
        compare(args[3], true);
    }

    function test_availablePorts() {
        var ports = reader.availablePorts();
        verify(Array.isArray(ports));
        for (var i = 0; i < ports.length; ++i)
            compare(Object.keys(ports[i]).sort(), ["description", "manufacturer", "portName",
                                                   "productIdentifier", "systemLocation", "vendorIdentifier"]);
    }
}
