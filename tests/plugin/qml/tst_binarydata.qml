import QtQuick 2.15
import QtTest 1.15
import Velmora.Ombrix 1.0

TestCase {
    name: "BinaryData"

    Component { id: bufferComponent; BinaryData {} }
    Component { id: spyComponent; SignalSpy {} }

    function bytesOf(b) {
        var result = [];
        for (var i = 0; i < b.size; ++i)
            result.push(b.dataAt(i) & 0xff);
        return result;
    }

    function buffer(initial) {
        var b = createTemporaryObject(bufferComponent, this);
        if (initial !== undefined)
            b.fill(initial.value, initial.size);
        return b;
    }

    // Each row: a set-up, an action, the bytes afterwards, the signals the action emits, and the
    // warning it logs.
    function test_table_data() {
        return [
            { tag: "fill 65 x3", initial: undefined, action: function(b) { b.fill(65, 3); },
              bytes: [0x41, 0x41, 0x41], sizeChanged: 1, dataChanged: 1 },
            { tag: "fill 0 keeps size", initial: { value: 65, size: 3 }, action: function(b) { b.fill(0); },
              bytes: [0, 0, 0], sizeChanged: 0, dataChanged: 1 },
            { tag: "setDataAt 200", initial: { value: 0, size: 3 },
              action: function(b) { verify(b.setDataAt(0, 200)); compare(b.dataAt(0), -56); },
              bytes: [200, 0, 0], sizeChanged: 0, dataChanged: 1 },
            { tag: "setDataAt -1 and 255 store one byte", initial: { value: 0, size: 2 },
              action: function(b) { b.setDataAt(0, -1); b.setDataAt(1, 255); compare(b.dataAt(0), -1); },
              bytes: [255, 255], sizeChanged: 0, dataChanged: 2 },
            { tag: "dataAt past the end", initial: { value: 1, size: 3 },
              action: function(b) { compare(b.dataAt(3), undefined); },
              bytes: [1, 1, 1], sizeChanged: 0, dataChanged: 0,
              warning: "QVariant BinaryData::dataAt(double) const Index out of range: 3" },
            { tag: "dataAt 2^32", initial: { value: 1, size: 3 },
              action: function(b) { compare(b.dataAt(Math.pow(2, 32)), undefined); },
              bytes: [1, 1, 1], sizeChanged: 0, dataChanged: 0,
              warning: /^QVariant BinaryData::dataAt\(double\) const Index out of range: 4\.29497e\+09$/ },
            { tag: "dataAt NaN", initial: { value: 1, size: 3 },
              action: function(b) { compare(b.dataAt(NaN), undefined); },
              bytes: [1, 1, 1], sizeChanged: 0, dataChanged: 0,
              warning: "QVariant BinaryData::dataAt(double) const Index out of range: nan" },
            { tag: "setDataAt -1", initial: { value: 1, size: 3 },
              action: function(b) { verify(!b.setDataAt(-1, 0)); },
              bytes: [1, 1, 1], sizeChanged: 0, dataChanged: 0,
              warning: "bool BinaryData::setDataAt(double, int) Index out of range: -1" },
            { tag: "same size", initial: { value: 1, size: 3 }, action: function(b) { b.size = 3; },
              bytes: [1, 1, 1], sizeChanged: 0, dataChanged: 0 },
            { tag: "size 2^40", initial: { value: 1, size: 3 }, action: function(b) { b.size = Math.pow(2, 40); },
              bytes: [1, 1, 1], sizeChanged: 0, dataChanged: 0,
              warning: "void BinaryData::setSize(int) Size out of range: -2147483648" },
            { tag: "size -1", initial: { value: 1, size: 3 }, action: function(b) { b.size = -1; },
              bytes: [1, 1, 1], sizeChanged: 0, dataChanged: 0,
              warning: "void BinaryData::setSize(int) Size out of range: -1" },
            { tag: "size past 1 GiB", initial: { value: 1, size: 3 },
              action: function(b) { b.size = Math.pow(2, 30) + 1; },
              bytes: [1, 1, 1], sizeChanged: 0, dataChanged: 0,
              warning: "void BinaryData::setSize(int) Size out of range: 1073741825" },
            { tag: "fill 0, 2^32", initial: { value: 1, size: 3 },
              action: function(b) { b.fill(0, Math.pow(2, 32)); },
              bytes: [1, 1, 1], sizeChanged: 0, dataChanged: 0,
              warning: /^void BinaryData::fill\(int, int\) Size out of range: 4\.29497e\+09$/ },
            { tag: "fill 0, NaN", initial: { value: 1, size: 3 },
              action: function(b) { b.fill(0, NaN); },
              bytes: [1, 1, 1], sizeChanged: 0, dataChanged: 0,
              warning: "void BinaryData::fill(int, int) Size out of range: nan" },
            { tag: "fill below -1", initial: { value: 1, size: 3 },
              action: function(b) { b.fill(0, -2); },
              bytes: [1, 1, 1], sizeChanged: 0, dataChanged: 0,
              warning: "void BinaryData::fill(int, int) Size out of range: -2" },
            { tag: "grown bytes are 0", initial: { value: 7, size: 3 },
              action: function(b) { b.size = 4096; compare(b.size, 4096);
                                    var sum = 0; for (var i = 3; i < 4096; ++i) sum += Math.abs(b.dataAt(i));
                                    compare(sum, 0); b.size = 4; },
              bytes: [7, 7, 7, 0], sizeChanged: 2, dataChanged: 0 },
            { tag: "e acute in UTF-8", initial: undefined, action: function(b) { b.setStringData("\u00e9"); },
              bytes: [0xc3, 0xa9], sizeChanged: 1, dataChanged: 1 },
            { tag: "e acute in Latin-1", initial: undefined,
              action: function(b) { b.setStringData("\u00e9", BinaryData.TextEncodingLatin1);
                                    verify(b.stringData() !== "\u00e9");
                                    compare(b.stringData(BinaryData.TextEncodingLatin1), "\u00e9"); },
              bytes: [0xe9], sizeChanged: 1, dataChanged: 1 },
            { tag: "unknown means the object's encoding", initial: undefined,
              action: function(b) { b.textEncoding = BinaryData.TextEncodingUtf16;
                                    b.setStringData("A", BinaryData.TextEncodingUnknown); },
              bytes: [0x41, 0], sizeChanged: 1, dataChanged: 1 },
            { tag: "data text is UTF-8 whatever the encoding", initial: undefined,
              action: function(b) { b.textEncoding = BinaryData.TextEncodingUtf16; b.data = "abc"; },
              bytes: [0x61, 0x62, 0x63], sizeChanged: 1, dataChanged: 1 },
            { tag: "clear", initial: { value: 1, size: 3 },
              action: function(b) { b.clear(); verify(b.isNull); verify(b.isEmpty); },
              bytes: [], sizeChanged: 1, dataChanged: 1 },
        ];
    }

    function test_table(data) {
        var b = buffer(data.initial);
        var sizeSpy = createTemporaryObject(spyComponent, this, { target: b, signalName: "sizeChanged" });
        var dataSpy = createTemporaryObject(spyComponent, this, { target: b, signalName: "dataChanged" });
        if (data.warning !== undefined)
            ignoreWarning(data.warning);
        data.action(b);
        compare(bytesOf(b), data.bytes);
        compare(sizeSpy.count, data.sizeChanged, "sizeChanged");
        compare(dataSpy.count, data.dataChanged, "dataChanged");
    }

    function test_new() {
        var b = buffer();
        verify(b.isNull);
        verify(b.isEmpty);
        compare(b.size, 0);
        compare(b.textEncoding, BinaryData.TextEncodingUtf8);
    }

    function test_dataRoundTrip() {
        var b = buffer();
        b.setStringData("h\u00e9");
        var copy = buffer();
        copy.data = b.data;
        compare(bytesOf(copy), [0x68, 0xc3, 0xa9]);
        compare(copy.stringData(), "h\u00e9");
    }

    function test_factory() {
        var b = buffer({ value: 5, size: 2 });
        var copy = Ombrix.binaryData(b.data);
        compare(bytesOf(copy), [5, 5]);
        copy.setDataAt(0, 1);
        compare(bytesOf(b), [5, 5]);
        compare(bytesOf(Ombrix.binaryData("\u00e9")), [0xc3, 0xa9]);
        ignoreWarning(/Unsupported data type/);
        verify(Ombrix.binaryData().isEmpty);
    }
}
