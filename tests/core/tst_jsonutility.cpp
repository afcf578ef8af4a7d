/*
 * Checks that JSON text and bytes parse into the expected variants, that nulls are converted where
 * asked, and that maps are written back to text and files in an exact layout. The parse rows hold
 * their result as one string, which shape() builds by walking the variant tree, so a whole tree is
 * compared at once. Debug messages are captured and compared as well, because a failed parse shows
 * itself only through an empty result and its message.
 */
#include "jsonutility.h"

#include "../common/messagecapture.h"

#include <QFile>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QString category = QStringLiteral("Velmora.Runtime.Utility");
// Compared letter for letter as the start of an expected message. Rows that pass text expect this
// byte array signature too, so a change to the parameters there must be repeated here.
const QString variantSignature = QStringLiteral("static QVariant JsonUtility::toVariant(const QByteArray &, bool)");
const QString mapSignature = QStringLiteral("static QVariantMap JsonUtility::toVariantMap(const QByteArray &, bool)");

// A compact picture of a parse result: undefined for an invalid variant, null for the null value.
QString shape(const QVariant &value)
{
    // Tested before the switch because an invalid variant has no type name, and the default branch
    // would print it as an empty string.
    if (!value.isValid())
        return QStringLiteral("undefined");
    switch (value.userType()) {
    // Map members converted by JsonUtility are expected as a null void pointer, which is kept
    // apart here from the std::nullptr_t that Qt's own conversion yields.
    case QMetaType::VoidStar:
        return value.value<void *>() ? QStringLiteral("pointer") : QStringLiteral("null");
    case QMetaType::Nullptr:
        return QStringLiteral("nullptr");
    case QMetaType::QVariantMap: {
        QStringList members;
        const QVariantMap map = value.toMap();
        // QVariantMap iterates in key order, so expected strings list their keys sorted: the input
        // order n, s, t, l comes out as l, n, s, t.
        for (auto it = map.cbegin(); it != map.cend(); ++it)
            members << it.key() + ':' + shape(it.value());
        return '{' + members.join(',') + '}';
    }
    case QMetaType::QVariantList: {
        QStringList elements;
        const QVariantList list = value.toList();
        for (const QVariant &element : list)
            elements << shape(element);
        return '[' + elements.join(',') + ']';
    }
    case QMetaType::QString:
        return '"' + value.toString() + '"';
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QMetaType::Double:
    case QMetaType::LongLong:
    case QMetaType::Int:
        // All number types go through double, so the integer 1 and the double 1.0 both print as 1,
        // and 1.5 stays 1.5.
        return QString::number(value.toDouble());
    default:
        return QString::fromLatin1(value.typeName());
    }
}

// Puts a null in each position of interest: map member, array element, map inside an array, map
// inside an array of arrays, and map inside a map. Converting rows expect e to stay undefined, as
// it lies two arrays deep.
const char nested[] = R"({"a": null, "b": [null, {"c": null}], "d": [[{"e": null}]], "f": {"g": null}})";

} // namespace

class TestJsonUtility : public QObject
{
    Q_OBJECT

private slots:
    void parse_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("message");

        QTest::newRow("empty bytes") << "bytes" << "" << "{}" << "";
        // Empty text is expected to give an invalid variant, while the empty bytes of the row
        // before give an empty map. Neither logs a message.
        QTest::newRow("empty text") << "text" << "" << "undefined" << "";
        QTest::newRow("nulls converted") << "text" << nested
                                         << "{a:null,b:[undefined,{c:null}],d:[[{e:undefined}]],f:{g:null}}" << "";
        QTest::newRow("nulls converted, bytes") << "bytes convert" << nested
                                                << "{a:null,b:[undefined,{c:null}],d:[[{e:undefined}]],f:{g:null}}"
                                                << "";
        QTest::newRow("nulls kept") << "bytes" << nested
                                    << "{a:undefined,b:[undefined,{c:undefined}],d:[[{e:undefined}]],f:{g:undefined}}"
                                    << "";
        QTest::newRow("null in array") << "text" << "[null]" << "[undefined]" << "";
        // Offset 7 is the N of NULL, counting from 0 at the opening bracket. The result is an
        // empty map even though the text starts as an array.
        QTest::newRow("upper-case NULL is no JSON") << "text" << R"([{"x": NULL}, {"x": null}])" << "{}"
                                         << variantSignature + " Error 7 Offset 7 \"illegal number\"";
        QTest::newRow("objects in array") << "text" << R"([{"x": null}, [{"y": null}]])" << "[{x:null},[{y:undefined}]]"
                                          << "";
        QTest::newRow("no null word") << "text" << R"({"n": 1, "s": "x", "t": true, "l": [1.5, "a"]})"
                                      << "{l:[1.5,\"a\"],n:1,s:\"x\",t:true}" << "";
        QTest::newRow("syntax error") << "text" << R"({"a": true )" << "{}"
                                      << variantSignature + " Error 1 Offset 11 \"unterminated object\"";
        // Qt's parser stops at 1024 levels itself.
        QTest::newRow("1024 levels") << "bytes" << QString(1023, '[') + "{}" + QString(1023, ']')
                                     << QString(1023, '[') + "{}" + QString(1023, ']') << "";
        // 1024 brackets plus the object make 1025 levels. The offset 1025 lies just past the
        // opening brace, which has index 1024.
        QTest::newRow("1025 levels") << "bytes" << QString(1024, '[') + "{}" + QString(1024, ']') << "{}"
                                     << variantSignature + " Error 12 Offset 1025 \"too deeply nested document\"";

        QTest::newRow("map: empty bytes") << "map bytes" << "" << "{}" << "";
        QTest::newRow("map: empty text") << "map text" << "" << "{}" << "";
        QTest::newRow("map: nulls converted") << "map text" << nested
                                              << "{a:null,b:[undefined,{c:null}],d:[[{e:undefined}]],f:{g:null}}" << "";
        QTest::newRow("map: nulls kept") << "map bytes" << nested
                                         << "{a:undefined,b:[undefined,{c:undefined}],d:[[{e:undefined}]],f:{g:undefined}}"
                                         << "";
        QTest::newRow("map: NULL string") << "map text" << R"({"a": "NULL"})" << "{a:\"NULL\"}" << "";
        // The text is valid JSON, hence error 0, but its top level is not an object, so the map
        // stays empty and a message is still logged.
        QTest::newRow("map: array") << "map text" << "[1, 2]" << "{}"
                                    << mapSignature + " Error 0 Offset 0 \"no error occurred\"";
        QTest::newRow("map: no closing brace") << "map text" << R"({"a": true )" << "{}"
                                               << mapSignature + " Error 1 Offset 11 \"unterminated object\"";
        QTest::newRow("map: garbage") << "map bytes" << "\x01\x02" << "{}"
                                      << mapSignature + " Error 5 Offset 1 \"illegal value\"";
    }

    void parse()
    {
        QFETCH(QString, form);
        QFETCH(QString, input);
        QFETCH(QString, expected);
        QFETCH(QString, message);

        MessageCapture capture;
        capture.setForward(false);
        const QByteArray bytes = input.toUtf8();
        QVariant result;
        // A row's form must be one of these five strings. Any other leaves result invalid, which
        // shape() prints as undefined.
        if (form == "text")
            result = JsonUtility::toVariant(input);
        else if (form == "bytes")
            result = JsonUtility::toVariant(bytes, false);
        else if (form == "bytes convert")
            result = JsonUtility::toVariant(bytes, true);
        else if (form == "map text")
            result = JsonUtility::toVariantMap(input);
        else if (form == "map bytes")
            result = JsonUtility::toVariantMap(bytes, false);
        QCOMPARE(shape(result), expected);
        // Compares the full list of debug messages, so a second message fails the row just as a
        // missing one does.
        QCOMPARE(capture.texts(category, QtDebugMsg), message.isEmpty() ? QStringList() : QStringList{message});
    }

    void convertNullValues()
    {
        // Also Qt's own conversion result, whose nulls are std::nullptr_t.
        QVariantMap map = QJsonDocument::fromJson(nested).toVariant().toMap();
        map.insert("s", QStringLiteral("text"));
        // shape() prints a QStringList as its type name, so the expected sl:["x"] also requires
        // the conversion to turn the string list into a QVariantList.
        map.insert("sl", QStringList{"x"});
        JsonUtility::convertNullValues(map);
        QCOMPARE(shape(map), QStringLiteral("{a:null,b:[undefined,{c:null}],d:[[{e:nullptr}]],f:{g:null},s:\"text\","
                                            "sl:[\"x\"]}"));
        // In a list both kinds of null end up as invalid variants; only the map member k becomes a
        // null pointer.
        QVariantList list{QVariant(), QVariant::fromValue(nullptr), QVariantMap{{"k", QVariant()}}};
        JsonUtility::convertNullValues(list);
        QCOMPARE(shape(list), QStringLiteral("[undefined,undefined,{k:null}]"));
    }

    void toText()
    {
        QCOMPARE(JsonUtility::toString(QVariantMap()), QStringLiteral("{}"));
        QCOMPARE(JsonUtility::toFormattedString(QVariantMap()), QStringLiteral("{\n}\n"));
        // The parsed map holds null pointers as well as invalid variants, and both have to be
        // written as null for the text to match the input.
        const QVariantMap map = JsonUtility::toVariantMap(QString::fromUtf8(nested));
        QCOMPARE(JsonUtility::toBytes(map),
                 QByteArray(R"({"a":null,"b":[null,{"c":null}],"d":[[{"e":null}]],"f":{"g":null}})"));
        // The accented key is given first but written last, since keys are sorted by code unit and
        // n comes before U+00E9.
        const QVariantMap text{{"\u00e9", QStringLiteral("\u00fc")}, {"n", 2}};
        QCOMPARE(JsonUtility::toString(text), QString::fromUtf8("{\"n\":2,\"\u00e9\":\"\u00fc\"}"));
        QCOMPARE(JsonUtility::toFormattedBytes(text), QByteArray("{\n    \"n\": 2,\n    \"\xc3\xa9\": \"\xc3\xbc\"\n}\n"));
        QCOMPARE(JsonUtility::toFormattedString(text), QString::fromUtf8(JsonUtility::toFormattedBytes(text)));
    }

    void files()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.path() + "/info.json";
        MessageCapture capture;
        capture.setForward(false);

        QVERIFY(JsonUtility::readFile(path).isEmpty());
        QVERIFY(!JsonUtility::writeFile(dir.path() + "/nosuch/info.json", QVariantMap{{"a", 1}}));
        QVERIFY(capture.messages().isEmpty());

        // The longer content goes first, so that the shorter write after it would leave a tail
        // behind if the file were not truncated.
        QVERIFY(JsonUtility::writeFile(path, QVariantMap{{"title", "long title"}, {"tags", QStringList{"a", "b"}}}));
        QVERIFY(JsonUtility::writeFile(path, QVariantMap{{"title", "t"}, {"none", QVariant()}}));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("{\n    \"none\": null,\n    \"title\": \"t\"\n}\n"));
        // The null comes back as undefined rather than null, so reading a file does not convert
        // nulls.
        QCOMPARE(shape(JsonUtility::readFile(path)), QStringLiteral("{none:undefined,title:\"t\"}"));

        QVERIFY(JsonUtility::writeFile(path, QVariantMap()));
        QVERIFY(file.seek(0));
        QFile reread(path);
        QVERIFY(reread.open(QIODevice::ReadOnly));
        QCOMPARE(reread.readAll(), QByteArray("{\n}\n"));

        // A file whose top level is an array reads as an empty map, even though its only element
        // is an object.
        QFile array(dir.path() + "/array.json");
        QVERIFY(array.open(QIODevice::WriteOnly));
        array.write("[{\"a\": 1}]");
        array.close();
        QVERIFY(JsonUtility::readFile(array.fileName()).isEmpty());
    }
};

// Runs the tests with a QCoreApplication, so no display is needed. The moc output is included
// below because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestJsonUtility)
#include "tst_jsonutility.moc"
