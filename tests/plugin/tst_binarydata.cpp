#include "binarydata.h"

#include <QPointF>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QtTest>

class TestBinaryData : public QObject
{
    Q_OBJECT

private slots:
    void logLines();
    void setData();
    void factories();
    void textOfFullBuffer();
    void textsPastCeiling();
};

void TestBinaryData::logLines()
{
    BinaryData b;
    QTest::ignoreMessage(QtDebugMsg, "void BinaryData::fill(int, int) byteValue: 321 size: 3");
    b.fill(321, 3);
    QCOMPARE(b.bytes(), QByteArray(3, char(321 & 0xff)));

    QSignalSpy dataSpy(&b, &BinaryData::dataChanged);
    QTest::ignoreMessage(QtWarningMsg, "void BinaryData::setData(const QVariant &) Unsupported: QVariant(QPointF, QPointF(1,2))");
    b.setData(QPointF(1, 2));
    QCOMPARE(dataSpy.count(), 0);
    QCOMPARE(b.size(), 3);
}

void TestBinaryData::setData()
{
    BinaryData b;
    b.setTextEncoding(BinaryData::TextEncodingUtf16);
    QSignalSpy dataSpy(&b, &BinaryData::dataChanged);
    QSignalSpy sizeSpy(&b, &BinaryData::sizeChanged);
    // Byte arrays, and texts, numbers and bools through their UTF-8 text.
    b.setData(QByteArray("\x00\x01", 2));
    QCOMPARE(b.bytes(), QByteArray("\x00\x01", 2));
    b.setData(QStringLiteral("h\u00e9"));
    QCOMPARE(b.bytes(), QByteArray("h\xc3\xa9"));
    b.setData(2.5);
    QCOMPARE(b.bytes(), QByteArray("2.5"));
    b.setData(true);
    QCOMPARE(b.bytes(), QByteArray("true"));
    // Emitted whether or not the bytes changed.
    b.setData(true);
    QCOMPARE(dataSpy.count(), 5);
    QCOMPARE(sizeSpy.count(), 5);

    b.setStringData(QString());
    QVERIFY(b.isNull());
    QCOMPARE(dataSpy.count(), 6);
    b.setStringData(QString());
    QCOMPARE(dataSpy.count(), 6);

    // An encoding outside the enum, as QML may pass it: the encoder's warning and no bytes.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("Undefined encoding: 7$")));
    b.setStringData(QStringLiteral("x"), BinaryData::TextEncoding(7));
    QVERIFY(b.isEmpty());
}

void TestBinaryData::factories()
{
    QScopedPointer<BinaryData> b(BinaryData::fromByteArray(QByteArray("abc")));
    QCOMPARE(QQmlEngine::objectOwnership(b.data()), QQmlEngine::JavaScriptOwnership);
    QCOMPARE(b->stringData(), QStringLiteral("abc"));

    QJSEngine engine;
    QScopedPointer<BinaryData> fromString(BinaryData::fromValue(engine.toScriptValue(QStringLiteral("\u00e9"))));
    QCOMPARE(fromString->bytes(), QByteArray("\xc3\xa9"));
    // A byte array from the engine arrives as an ArrayBuffer and is copied.
    QScopedPointer<BinaryData> fromBuffer(BinaryData::fromValue(engine.toScriptValue(QByteArray("xyz"))));
    QCOMPARE(fromBuffer->bytes(), QByteArray("xyz"));
}

void TestBinaryData::textOfFullBuffer()
{
    if (qEnvironmentVariableIsEmpty("BINARYDATA_LARGE"))
        QSKIP("run as tst_binarydata.large");
    // A buffer at the ceiling is more than Qt's decoders can take: refused, not aborted.
    BinaryData b;
    b.fill('A', BinaryData::maximumSize);
    QCOMPARE(b.size(), BinaryData::maximumSize);
    for (const auto encoding : {BinaryData::TextEncodingUtf8, BinaryData::TextEncodingLatin1,
                                BinaryData::TextEncodingLocal8Bit, BinaryData::TextEncodingUtf16}) {
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("Size out of range: 1073741824$")));
        QVERIFY(b.stringData(encoding).isEmpty());
    }
    // A text in the buffer ends at its first zero byte.
    b.setDataAt(4, 0);
    QCOMPARE(b.stringData(), QStringLiteral("AAAA"));
}

void TestBinaryData::textsPastCeiling()
{
    if (qEnvironmentVariableIsEmpty("BINARYDATA_LARGE"))
        QSKIP("run as tst_binarydata.large");
    // A text whose encoding could pass the ceiling is refused, whatever its actual bytes.
    const QRegularExpression refused(QStringLiteral("Size out of range: 1073741826$"));
    BinaryData b(QByteArray("abc"));
    QSignalSpy dataSpy(&b, &BinaryData::dataChanged);
    // Two bytes per unit in UTF-16.
    QString text(BinaryData::maximumSize / 2 + 1, QLatin1Char('a'));
    QTest::ignoreMessage(QtWarningMsg, refused);
    b.setStringData(text, BinaryData::TextEncodingUtf16);
    text.clear();
    // Three in UTF-8.
    const int fits = BinaryData::maximumSize / 3;
    text = QString(fits + 1, QLatin1Char('a'));
    QTest::ignoreMessage(QtWarningMsg, refused);
    b.setStringData(text);
    QTest::ignoreMessage(QtWarningMsg, refused);
    b.setData(text);
    QCOMPARE(b.bytes(), QByteArray("abc"));
    QCOMPARE(dataSpy.count(), 0);

    QJSEngine engine;
    QTest::ignoreMessage(QtWarningMsg, refused);
    QScopedPointer<BinaryData> past(BinaryData::fromValue(engine.toScriptValue(text)));
    QVERIFY(past->isNull());
    QCOMPARE(QQmlEngine::objectOwnership(past.data()), QQmlEngine::JavaScriptOwnership);
    text.chop(1);
    QScopedPointer<BinaryData> atCeiling(BinaryData::fromValue(engine.toScriptValue(text)));
    QCOMPARE(atCeiling->size(), fits);
}

QTEST_GUILESS_MAIN(TestBinaryData)
#include "tst_binarydata.moc"
