import QtQuick 2.15
import QtTest 1.15
import Velmora.Ombrix 1.0

TestCase {
    name: "ImageObject"

    ImageObject { id: subject }
    ImageObject { id: other }

    // A url-typed value reaches the url forms of load and save; a string the path forms.
    property url fileUrl

    // Signals in the order they arrive, from receivers connected after construction: the relay
    // made in the constructor runs first.
    property var order: []
    function record(object) {
        order = [];
        object.imageChanged.connect(function () { order.push("image"); });
        object.imageContentChanged.connect(function () { order.push("content"); });
        object.textChanged.connect(function () { order.push("text"); });
    }

    // A colour as "#rrggbb" text, whatever form it comes in.
    function hex(color) {
        return Qt.lighter(color, 1.0).toString();
    }

    function fresh() {
        var object = Qt.createQmlObject("import Velmora.Ombrix 1.0\nImageObject {}\n", subject, "fresh.qml");
        record(object);
        return object;
    }

    function test_newObject() {
        var object = fresh();
        verify(object.empty);
        compare(object.width, 0);
        compare(object.height, 0);
        compare(object.format, ImageObject.ImageFormatInvalid);
        compare(object.url.toString(), "");
        compare(object.textKeys, []);
        compare(object.byteCount, 0);
        object.destroy();
    }

    function test_clear() {
        var object = fresh();
        object.clear();
        compare(order, []);
        object.clear(4, 3);
        compare(order, ["content", "image", "text"]);
        compare(object.width, 4);
        compare(object.format, ImageObject.ImageFormatARGB32);
        compare(object.byteCount, 4 * 3 * 4);
        verify(object.url.toString().indexOf("image://imageobject/") === 0);
        order = [];
        object.clear(100);
        compare(order, ["content", "image", "text"]);
        verify(object.empty);
        compare(object.url.toString(), "");
        object.destroy();
    }

    function test_loadFile() {
        var object = fresh();
        verify(!object.load(testEnv.tempPath + "/missing.png"));
        compare(order, ["content", "image", "text"]);

        var source = fresh();
        source.clear(6, 5, ImageObject.ImageFormatRGB32);
        source.fill("#336699");
        source.setText("Title", "six by five");
        verify(source.save("~/six.png"));
        order = [];
        verify(object.load("~/six.png"));
        compare(order, ["content", "image", "text"]);
        compare(object.size, Qt.size(6, 5));
        compare(hex(object.pixel(2, 2)), hex("#336699"));
        compare(object.text("Title"), "six by five");
        compare(object.textValues, { "Title": "six by five" });
        fileUrl = "file://" + testEnv.homePath + "/six.png";
        verify(object.load(fileUrl));
        object.destroy();
        source.destroy();
    }

    function test_loadProvider() {
        var object = fresh();
        other.clear(3, 2);
        other.fill("red");
        verify(object.load(other.url, "jpg"));
        compare(order, ["content", "image", "text"]);
        compare(hex(object.pixel(1, 1)), hex("red"));
        // The object's own url names the image it holds: nothing changes.
        order = [];
        verify(object.load(object.url));
        compare(order, []);
        object.destroy();
    }

    function test_unchanged() {
        var object = fresh();
        object.clear(8, 4);
        object.fill("blue");
        order = [];
        object.rotate(0);
        object.mirror(false, false);
        object.scale(8, 4);
        object.scaleToWidth(8);
        object.convertToFormat(ImageObject.ImageFormatARGB32);
        object.clip(0, 0, 8, 4);
        compare(order, []);
        object.image = object.image;
        compare(order, []);
        object.destroy();
    }

    function test_pixels() {
        var object = fresh();
        object.clear(4, 4, ImageObject.ImageFormatARGB32);
        object.fill("transparent");
        order = [];
        var url = object.url.toString();
        object.fill("#00ff00");
        compare(order, []);
        verify(object.url.toString() !== url);
        url = object.url.toString();
        object.setPixel(1, 2, "#ff0000");
        compare(order, []);
        verify(object.url.toString() !== url);
        compare(hex(object.pixel(1, 2)), hex("#ff0000"));
        object.sync();
        compare(order, ["content"]);
        order = [];
        object.invertPixels();
        compare(order, ["content"]);
        compare(hex(object.pixel(1, 2)), hex("#00ffff"));

        // Alpha is forced to 255 on the way in, ignored on the way out.
        object.clear(2, 2, ImageObject.ImageFormatARGB32);
        object.image = object.image;
        var transparent = object.convertedToFormat(ImageObject.ImageFormatARGB32);
        transparent.fill("#80ff0000");
        compare(transparent.pixel(0, 0).a, 1);
        transparent.destroy();
        object.destroy();
    }

    function test_text() {
        var object = fresh();
        object.clear(1, 1);
        order = [];
        object.setText("k", "v");
        object.setText("k", "v");
        compare(order, ["text", "text"]);
        compare(object.textKeys, ["k"]);
        compare(object.text("k"), "v");
        compare(object.text(), "k: v");
        object.destroy();
    }

    function test_newObjects() {
        other.clear(10, 6);
        other.fill("#204060");
        other.setPixel(0, 0, "white");
        var empty = other.create(0, 0);
        verify(empty.empty);
        var created = other.create(3, 2, ImageObject.ImageFormatRGB32);
        compare(created.size, Qt.size(3, 2));
        compare(created.format, ImageObject.ImageFormatRGB32);
        var whole = other.copy(0, 0, 0, 0);
        compare(whole.size, Qt.size(10, 6));
        var part = other.copy(Qt.rect(0, 0, 2, 3));
        compare(part.size, Qt.size(2, 3));
        compare(hex(part.pixel(0, 0)), hex("white"));
        var outside = other.copy(8, 4, 4, 4);
        compare(hex(outside.pixel(3, 3)), hex("black"));
        compare(other.scaled(5, 5).size, Qt.size(5, 3));
        compare(other.scaled(5, 5, ImageObject.AspectRatioIgnore).size, Qt.size(5, 5));
        compare(other.scaledToHeight(3).size, Qt.size(5, 3));
        compare(hex(other.mirrored(true, false).pixel(9, 0)), hex("white"));
        compare(other.rotated(90).size, Qt.size(6, 10));
        compare(hex(other.rotated(90).pixel(5, 0)), hex("white"));
        compare(other.size, Qt.size(10, 6));
        compare(hex(other.pixel(0, 0)), hex("white"));
        compare(other.convertedToFormat(ImageObject.ImageFormatGrayscale8).format, ImageObject.ImageFormatGrayscale8);
    }

    function test_inPlace() {
        var object = fresh();
        object.clear(10, 6);
        object.fill("#204060");
        object.setPixel(0, 0, "white");
        order = [];
        object.rotate(90, 3, 3);
        compare(order, ["content", "image", "text"]);
        compare(object.size, Qt.size(6, 10));
        compare(hex(object.pixel(5, 0)), hex("white"));
        object.clip(Qt.rect(4, 0, 2, 2));
        compare(object.size, Qt.size(2, 2));
        compare(hex(object.pixel(1, 0)), hex("white"));
        object.mirror(true, true);
        compare(hex(object.pixel(0, 1)), hex("white"));
        object.scale(4, 8, ImageObject.AspectRatioKeepByExpanding);
        compare(object.size, Qt.size(8, 8));
        object.scaleToHeight(2);
        compare(object.size, Qt.size(2, 2));
        object.destroy();
    }

    // QML passes any number for an enumeration: a format outside the image formats gives an
    // invalid one, never a crash, and the modes stay defined behaviour.
    function test_unknownEnumValue_data() {
        return [ { tag: "above", value: 99 }, { tag: "count", value: 30 }, { tag: "negative", value: -3 } ];
    }

    function test_unknownEnumValue(data) {
        var object = fresh();
        object.clear(4, 4);
        object.scale(8, 2, data.value, data.value);
        object.invertPixels(data.value);
        object.rotate(30, -1, -1, data.value);
        verify(!object.empty);
        object.clear(4, 4, data.value);
        verify(object.empty);
        var created = object.create(4, 4, data.value);
        verify(created.empty);
        object.clear(4, 4);
        var converted = object.convertedToFormat(data.value, data.value);
        verify(converted.empty);
        object.convertToFormat(data.value);
        verify(object.empty);
        created.destroy();
        converted.destroy();
        object.destroy();
    }

    function test_formats() {
        var read = subject.availableReadFormats;
        verify(read.indexOf("png") >= 0);
        verify(read.indexOf("jpg") >= 0);
        subject.clear(2, 2);
        compare(subject.availableReadFormats, read);
        verify(subject.availableWriteFormats.indexOf("png") >= 0);
        compare(subject.availableWriteFormats, subject.availableWriteFormats);
    }

    function test_save() {
        var object = fresh();
        verify(!object.save("~/empty.png"));
        object.clear(3, 3);
        object.fill("#102030");
        verify(!object.save("~/noformat"));
        verify(!object.save("~/unknown.xyz"));
        verify(object.save("~/noformat", "png"));
        fileUrl = "file://" + testEnv.homePath + "/u.jpg";
        verify(object.save(fileUrl, "", 90));
        var back = fresh();
        verify(back.load("~/noformat"));
        compare(hex(back.pixel(1, 1)), hex("#102030"));
        verify(back.load("~/u.jpg"));
        compare(back.size, Qt.size(3, 3));
        back.destroy();
        object.destroy();
    }
}
