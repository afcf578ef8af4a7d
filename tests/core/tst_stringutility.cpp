/*
 * Exercises the conversions between QString, raw bytes, script values and text files, mostly
 * through tables whose rows carry an encoding number that is cast to StringUtility::TextEncoding.
 * Where warnings matter, a MessageCapture with forwarding off is created before the call under
 * test, and its list is compared as a whole, so an extra message fails just like a missing one.
 * UTF-16 rows build their bytes in host order with small helpers, so they do not depend on the
 * machine's byte order. The file test reuses one path, so its steps must stay in sequence.
 */
#include "../common/messagecapture.h"
#include "stringutility.h"

#include <QJSEngine>
#include <QTemporaryDir>
#include <QUuid>
#include <QtTest>

namespace {

// The size is doubled because QString counts 16-bit units, not bytes or characters: U+1F600 is a
// surrogate pair and gives 4 bytes. No byte order mark is added.
QByteArray utf16Of(const QString &text)
{
    return QByteArray(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
}

// The UTF-16 code unit u in the byte order opposite to the host's.
QByteArray swapped(ushort u)
{
    // Swapping the two bytes turns 0xfeff into 0xfffe, which is how a mark written in the other
    // byte order reads on this host.
    const ushort s = ushort((u >> 8) | (u << 8));
    return QByteArray(reinterpret_cast<const char *>(&s), 2);
}

} // namespace

class TestStringUtility : public QObject
{
    Q_OBJECT

private slots:
    void toString_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("encoding");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<bool>("warns");

        // The explicit length keeps the NUL and what follows; without it the constructor would
        // stop after "AB".
        const QByteArray abNulCd("AB\0CD", 5);
        QTest::newRow("utf8 to NUL") << abNulCd << 0 << "AB" << false;
        QTest::newRow("unknown to NUL") << abNulCd << -1 << "AB" << true;
        // An undefined number still decodes as UTF-8, with a warning: c3 a9 becomes one character
        // here, where Latin-1 would give two.
        QTest::newRow("undefined 7") << QByteArray("h\xc3\xa9") << 7 << "h\u00e9" << true;
        QTest::newRow("utf8") << QByteArray("h\xc3\xa9") << 0 << "h\u00e9" << false;
        // Four bytes, h e9 00 78, so Latin-1 decoding also has to stop at the NUL.
        QTest::newRow("latin1") << QByteArray("h\xe9\0x", 4) << 1 << "h\u00e9" << false;
        // The bytes are UTF-8, so this row presumes that the local 8-bit encoding is UTF-8.
        QTest::newRow("local 8-bit") << QByteArray("h\xc3\xa9") << 2 << "h\u00e9" << false;
        QTest::newRow("utf16") << utf16Of("A\u00e9\U0001F600") << 3 << "A\u00e9\U0001F600" << false;
        // For UTF-16 the text ends at a whole zero unit, here the third one, and "CD" is dropped.
        QTest::newRow("utf16 to zero unit") << utf16Of(QString::fromLatin1("AB\0CD", 5)) << 3 << "AB" << false;
        // A zero byte inside a unit does not end the text.
        QTest::newRow("utf16 zero byte") << utf16Of("A\u0100") << 3 << "A\u0100" << false;
        // A leading mark in host order is consumed and does not show up in the text.
        QTest::newRow("utf16 host mark") << utf16Of("\ufeffAB") << 3 << "AB" << false;
        // The mark reads as 0xfffe, so the units after it must be swapped back: 0x4100 becomes
        // 0x0041, "A".
        QTest::newRow("utf16 swapped mark") << swapped(0xfeff) + swapped('A') + swapped(0x00e9) << 3 << "A\u00e9" << false;
        // Five bytes hold two whole units; the odd last byte is dropped without a warning.
        QTest::newRow("utf16 odd") << utf16Of("AB") + 'C' << 3 << "AB" << false;
        QTest::newRow("utf16 one byte") << QByteArray("C") << 3 << "" << false;
        QTest::newRow("utf16 odd after zero") << utf16Of(QString::fromLatin1("A\0", 2)) + 'C' << 3 << "A" << false;
    }

    void toString()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, encoding);
        QFETCH(QString, expected);
        QFETCH(bool, warns);

        MessageCapture capture;
        capture.setForward(false);
        QCOMPARE(StringUtility::toString(bytes, StringUtility::TextEncoding(encoding)), expected);
        // The message starts with the full function signature, so changing the parameter types of
        // toString() means changing this text too.
        const QStringList expectedWarnings =
            warns ? QStringList(QStringLiteral("static QString StringUtility::toString(const QByteArray &, "
                                               "StringUtility::TextEncoding) Undefined encoding: %1")
                                    .arg(encoding))
                  : QStringList();
        QCOMPARE(capture.texts(), expectedWarnings);
    }

    void nullAndEmpty()
    {
        for (int encoding : {0, 1, 2, 3}) {
            const auto e = StringUtility::TextEncoding(encoding);
            // Null and empty input are kept apart: a null array gives a null string, an empty one
            // gives an empty string that is not null. QCOMPARE would not notice a mix-up, since Qt
            // treats the two as equal.
            QVERIFY(StringUtility::toString(QByteArray(), e).isNull());
            const QString empty = StringUtility::toString(QByteArray(""), e);
            QVERIFY(empty.isEmpty());
            // The loop has no row names, so the encoding number is printed to tell which pass
            // failed.
            QVERIFY2(!empty.isNull(), qPrintable(QString::number(encoding)));
        }
    }

    void toStringData_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("encoding");
        QTest::addColumn<QByteArray>("expected");

        QTest::newRow("utf8") << "h\u00e9" << 0 << QByteArray("h\xc3\xa9");
        // The euro sign has no Latin-1 code and comes out as a question mark, without a warning.
        QTest::newRow("latin1") << "h\u00e9\u20ac" << 1 << QByteArray("h\xe9?");
        QTest::newRow("local 8-bit") << "h\u00e9" << 2 << QByteArray("h\xc3\xa9");
        QTest::newRow("utf16 no mark") << "A\U0001F600" << 3 << utf16Of("A\U0001F600");
        // Encoding stops at the first zero character, as decoding does, and the terminator itself
        // is not written.
        QTest::newRow("utf16 to zero unit") << QString::fromLatin1("AB\0CD", 5) << 3 << utf16Of("AB");
        QTest::newRow("utf16 empty") << "" << 3 << QByteArray();
    }

    void toStringData()
    {
        QFETCH(QString, text);
        QFETCH(int, encoding);
        QFETCH(QByteArray, expected);

        MessageCapture capture;
        capture.setForward(false);
        const QByteArray bytes = StringUtility::toStringData(text, StringUtility::TextEncoding(encoding));
        QCOMPARE(bytes, expected);
        QVERIFY(capture.texts().isEmpty());
        // Round trip for UTF-16. Text with a zero character is left out because it was cut on the
        // way to bytes and cannot come back whole.
        if (encoding == 3 && !text.contains(QChar(0)))
            QCOMPARE(StringUtility::toString(bytes, StringUtility::TextEncodingUtf16), text);
    }

    void toStringDataUndefined()
    {
        MessageCapture capture;
        capture.setForward(false);
        // Unlike toString(), which falls back to UTF-8, the encoding direction returns nothing for
        // an undefined encoding.
        QVERIFY(StringUtility::toStringData(QStringLiteral("x"), StringUtility::TextEncodingUnknown).isEmpty());
        QCOMPARE(capture.texts(), QStringList("static QByteArray StringUtility::toStringData(const QString &, "
                                              "StringUtility::TextEncoding) Undefined encoding: -1"));
    }

    void toValueData_data()
    {
        // The script is JavaScript source whose result is converted; the warning column holds the
        // part after the function signature, and an empty one means no message may appear.
        QTest::addColumn<QString>("script");
        QTest::addColumn<int>("encoding");
        QTest::addColumn<QByteArray>("expected");
        QTest::addColumn<QString>("warning");

        QTest::newRow("string utf8") << "'h\u00e9'" << 0 << QByteArray("h\xc3\xa9") << QString();
        QTest::newRow("string utf16") << "'AB'" << 3 << utf16Of("AB") << QString();
        QTest::newRow("string latin1") << "'h\u00e9'" << 1 << QByteArray("h\xe9") << QString();
        // Buffer bytes are taken as they are, including the zero; the length 3 keeps the expected
        // array from ending at once.
        QTest::newRow("array buffer") << "new Uint8Array([0, 1, 255]).buffer" << 0 << QByteArray("\0\1\xff", 3)
                                      << QString();
        QTest::newRow("empty array buffer") << "new ArrayBuffer(0)" << 0 << QByteArray() << QString();
        // A wrapped UUID is converted to its text form with braces,
        // "{12345678-0001-0002-0304-05060708090a}", not to its 16 raw bytes.
        QTest::newRow("wrapped uuid") << "uuid" << 0 << QUuid(0x12345678, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10).toByteArray()
                                      << QString();
        QTest::newRow("number") << "42" << 0 << QByteArray() << "Unsupported data type: QVariant(int, 42)";
        // The typed array itself is refused, although its buffer is accepted two rows up; the
        // warning shows it as a map from index to number.
        QTest::newRow("typed array") << "new Uint8Array([1, 2])" << 0 << QByteArray()
                                     << "Unsupported data type: QVariant(QVariantMap, QMap((\"0\", QVariant(int, 1))"
                                        "(\"1\", QVariant(int, 2))))";
        QTest::newRow("wrapped bits") << "bits" << 0 << QByteArray() << "Unsupported variant type: QVariant(QBitArray, QBitArray(101))";
    }

    void toValueData()
    {
        QFETCH(QString, script);
        QFETCH(int, encoding);
        QFETCH(QByteArray, expected);
        QFETCH(QString, warning);

        QJSEngine engine;
        // Both globals exist in every row, since the scripts "uuid" and "bits" refer to them by
        // name.
        engine.globalObject().setProperty(
            "uuid", engine.toScriptValue(QVariant::fromValue(QUuid(0x12345678, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10))));
        QBitArray bits(3);
        bits.setBit(0);
        bits.setBit(2);
        engine.globalObject().setProperty("bits", engine.toScriptValue(QVariant(bits)));
        const QJSValue value = engine.evaluate(script);
        // A faulty script yields an error object, which would otherwise go on to the conversion
        // and blur the cause.
        QVERIFY(!value.isError());

        MessageCapture capture;
        capture.setForward(false);
        QCOMPARE(StringUtility::toValueData(value, StringUtility::TextEncoding(encoding)), expected);
        const QString signature =
            QStringLiteral("static QByteArray StringUtility::toValueData(const QJSValue &, StringUtility::TextEncoding) ");
        QCOMPARE(capture.texts(), warning.isEmpty() ? QStringList() : QStringList(signature + warning));
    }

    void files()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("text.txt");
        QVERIFY(StringUtility::writeFile(path, QStringLiteral("a longer first text")));
        // The second text is shorter than the first, so leftovers would show if writing did not
        // replace the old content.
        QVERIFY(StringUtility::writeFile(path, QStringLiteral("h\u00e9\n")));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("h\xc3\xa9\n"));
        file.close();
        QCOMPARE(StringUtility::readFile(path), QStringLiteral("h\u00e9\n"));

        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("ab\0cd", 5);
        file.close();
        // Reading a file stops at a NUL byte like UTF-8 decoding does: five bytes give "ab".
        QCOMPARE(StringUtility::readFile(path), QStringLiteral("ab"));

        // Writing a null string succeeds and leaves an empty file. Reading that gives a null
        // string, the same answer as for a missing file, so the result alone does not tell the two
        // apart.
        QVERIFY(StringUtility::writeFile(path, QString()));
        QCOMPARE(QFileInfo(path).size(), 0);
        QVERIFY(StringUtility::readFile(path).isNull());
        QVERIFY(StringUtility::readFile(dir.filePath("missing.txt")).isNull());
        // Missing parent directories are not created; the write reports failure.
        QVERIFY(!StringUtility::writeFile(dir.filePath("missing/text.txt"), QStringLiteral("x")));
    }
};

// No GUI is needed, so a core application is enough. The moc output is included below because the
// Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestStringUtility)
#include "tst_stringutility.moc"
