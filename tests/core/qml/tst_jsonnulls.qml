import QtQuick 2.15
import QtTest 1.15

TestCase {
    name: "JsonNulls"

    readonly property string nested: '{"a": null, "b": [null, {"c": null}], "d": [[{"e": null}]], "n": 2}'

    function test_converted() {
        var r = json.toVariant(nested);
        verify(r.a === null);
        verify("a" in r);
        compare(r.b.length, 2);
        verify(r.b[0] === undefined);
        verify(r.b[1].c === null);
        verify(r.d[0][0].e === undefined);
        compare(r.n, 2);
        compare(typeof r.n, "number");
    }

    function test_kept() {
        var r = json.toVariantBytes(nested, false);
        verify("a" in r);
        verify(r.a === undefined);
        verify(r.b[1].c === undefined);
    }

    function test_map() {
        var m = json.toVariantMap('{"x": {"y": null}, "z": "NULL"}');
        verify(m.x.y === null);
        compare(m.z, "NULL");
    }

    function test_arrayNull() {
        var r = json.toVariant("[null, 1]");
        compare(r.length, 2);
        verify(r[0] === undefined);
    }

    function test_empty() {
        verify(json.toVariant("") === undefined);
        compare(Object.keys(json.toVariantBytes("", true)).length, 0);
        compare(Object.keys(json.toVariantMap("[1]")).length, 0);
    }
}
