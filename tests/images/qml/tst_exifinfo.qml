import QtQuick 2.15
import QtTest 1.15
import Velmora.Ombrix 1.0

TestCase {
    name: "ExifInfo"

    readonly property string fixtures: testEnv.buildDir + "/tests/images/exiffixtures/"

    ExifInfo { id: info }

    property var order: []
    Connections {
        target: info
        function onFilePathChanged() { order.push("filePath"); }
        function onExifChanged() { order.push("exif"); }
    }

    function load(name) {
        order = [];
        info.filePath = fixtures + name;
    }

    function test_a_new() {
        verify(!info.isExifValid);
        compare(info.imageTags, []);
        verify(isNaN(info.gpsLatitude));
        verify(isNaN(info.gpsAltitude));
        compare(info.imageValue(271), undefined);
    }

    function test_load() {
        load("tagged-MM.jpg");
        compare(order, ["filePath", "exif"]);
        verify(info.isExifValid);
        compare(info.imageTags, [271, 274, 282, 283, 296, 531]);
        compare(info.extendedTags, [36864, 36867, 37121, 37510, 40960, 40961]);
        compare(info.gpsTags, [0, 1, 2, 3, 4, 5, 6]);
        compare(info.imageValue(271), ["Velmora"]);
        compare(info.imageValue(274), 1);
        compare(info.imageValue(282), 100);
        compare(info.extendedValue(36867), ["2014:05:06 07:08:09"]);
        compare(info.gpsValue(5), 1);
        compare(info.gpsValue(2), [37, 30, 0]);
        compare(info.gpsLatitude, -37.5);
        compare(info.gpsLongitude, -122.25);
        // Below sea level by its reference, yet positive: the reference is not applied.
        compare(info.gpsAltitude, 123.4);
        compare(info.imageValue(270), undefined);
        compare(info.imageValue(34665), undefined);
        compare(info.imageValue(271 + 65536), undefined);

        order = [];
        info.filePath = fixtures + "tagged-MM.jpg";
        compare(order, []);
    }

    function test_url() {
        load("no-app1.jpg");
        order = [];
        info.url = "file://" + fixtures + "tagged-II.jpg";
        compare(order, ["filePath", "exif"]);
        verify(info.isExifValid);
        order = [];
        info.url = "file://" + fixtures + "tagged-II.jpg";
        compare(order, []);
    }

    function test_failures_data() {
        return [{ tag: "missing", file: "missing.jpg" }, { tag: "no exif", file: "no-app1.jpg" },
                { tag: "xmp first", file: "xmp-first.jpg" }];
    }

    function test_failures(data) {
        load("tagged-II.jpg");
        load(data.file);
        compare(order, ["filePath", "exif"]);
        verify(!info.isExifValid);
        compare(info.imageTags, []);
        compare(info.extendedTags, []);
        compare(info.gpsTags, []);
        verify(isNaN(info.gpsLatitude));
        verify(isNaN(info.gpsLongitude));
        verify(isNaN(info.gpsAltitude));
        compare(info.imageValue(271), undefined);
        compare(info.gpsValue(2), undefined);
    }

    function test_shapes() {
        load("gps-lower.jpg");
        verify(info.isExifValid);
        // An empty text is a plain string; three Shorts are an array.
        compare(info.imageValue(271), "");
        compare(info.imageValue(258), [8, 8, 8]);
        // Only an upper-case reference letter negates.
        compare(info.gpsLatitude, 37.5);
        compare(info.gpsLongitude, 122.25);
        verify(isNaN(info.gpsAltitude));
        compare(info.gpsValue(6), [123.4, 5]);

        load("gps-shapes.jpg");
        // A field type the reader does not read: listed, with the number 0 as its value.
        verify(info.gpsTags.indexOf(2) >= 0);
        compare(info.gpsValue(2), 0);
        verify(isNaN(info.gpsLatitude));
        // Two rationals are not degrees, minutes and seconds.
        verify(isNaN(info.gpsLongitude));
        compare(info.gpsAltitude, 77);
    }
}
