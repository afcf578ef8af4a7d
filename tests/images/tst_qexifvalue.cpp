/*
 * Checks the constructors, equality, text encodings and typed getters of QExifValue against
 * literal bytes and counts. Qt Test runs the private slots one by one, and text() once for each
 * row that text_data() adds. Getters are also called on values of another type or with several
 * elements, because a mismatch must give a neutral result such as 0 or an empty list. The last
 * test copies and releases one value on four threads.
 */
#include "qexifvalue.h"

#include <QtTest>

using Rational = QPair<quint32, quint32>;

Q_DECLARE_METATYPE(QExifValue)
Q_DECLARE_METATYPE(QExifValue::TextEncoding)

class TestQExifValue : public QObject
{
    Q_OBJECT

private slots:
    void nullAndIdentity()
    {
        const QExifValue null;
        QVERIFY(null.isNull());
        QCOMPARE(null.type(), int(QExifValue::Byte));
        QCOMPARE(null.count(), 0);
        QVERIFY(null == QExifValue());

        // Braces are needed: with parentheses the line would declare a function. An empty byte
        // list has the same type and count as the null value, so only isNull() and == tell them
        // apart.
        const QExifValue empty{QVector<quint8>()};
        QCOMPARE(empty.type(), int(QExifValue::Byte));
        QCOMPARE(empty.count(), 0);
        QVERIFY(!empty.isNull());
        QVERIFY(!(empty == null));

        const QExifValue seven(quint16(7));
        const QExifValue copy = seven;
        QVERIFY(copy == seven);
        // Equality follows the shared data, not the content: two values built separately from 7
        // differ, while a copy or an assigned value equals its source.
        QVERIFY(!(QExifValue(quint16(7)) == seven));
        QExifValue assigned;
        assigned = seven;
        const QExifValue &self = assigned;
        assigned = self;
        QVERIFY(assigned == seven);
    }

    void text_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QExifValue::TextEncoding>("encoding");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("count");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QExifValue::TextEncoding>("readEncoding");
        QTest::addColumn<QString>("readText");

        // Encoded text starts with an eight-byte code, so "abc" counts 8 + 3 = 11. The explicit
        // length keeps the zeros, at which a plain C string would stop.
        const QByteArray ascii("ASCII\0\0\0", 8);
        const QByteArray zeros(8, '\0');
        // Plain text counts its terminating zero, 5 + 1 = 6, but toByteArray() leaves that zero
        // out.
        QTest::newRow("plain") << "hello" << QExifValue::NoEncoding << 2 << 6 << QByteArray("hello")
                               << QExifValue::NoEncoding << "hello";
        QTest::newRow("plain empty") << "" << QExifValue::NoEncoding << 2 << 1 << QByteArray()
                                     << QExifValue::NoEncoding << "";
        // An encoding number outside the enumeration falls back to plain text.
        QTest::newRow("out of range") << "x" << QExifValue::TextEncoding(9) << 2 << 2 << QByteArray("x")
                                      << QExifValue::NoEncoding << "x";
        QTest::newRow("ascii") << "abc" << QExifValue::AsciiEncoding << 7 << 11 << ascii + "abc"
                               << QExifValue::AsciiEncoding << "abc";
        // With nothing after the code, the value reads back with no encoding and a null string;
        // the plain empty row gives a string that is empty but not null.
        QTest::newRow("ascii empty") << "" << QExifValue::AsciiEncoding << 7 << 8 << ascii
                                     << QExifValue::NoEncoding << QString();
        QTest::newRow("undefined") << "abc" << QExifValue::UndefinedEncoding << 7 << 11 << zeros + "abc"
                                   << QExifValue::UndefinedEncoding << "abc";
        // Qt's "UTF-16" codec writes a byte-order mark, which readers of the file honour.
        QTest::newRow("unicode") << "a" << QExifValue::UnicodeEncoding << 7 << 12
                                 << QByteArray("UNICODE\0\xff\xfe" "a\0", 12) << QExifValue::UnicodeEncoding << "a";
    }

    void text()
    {
        QFETCH(QString, text);
        QFETCH(QExifValue::TextEncoding, encoding);
        const QExifValue value(text, encoding);
        QTEST(value.type(), "type");
        QTEST(value.count(), "count");
        QTEST(value.toByteArray(), "bytes");
        QTEST(value.encoding(), "readEncoding");
        QFETCH(QString, readText);
        QCOMPARE(value.toString(), readText);
        // QString's == treats null and empty as equal, so the comparison above cannot tell them
        // apart.
        QCOMPARE(value.toString().isNull(), readText.isNull());
    }

    // This Qt has no JIS codec: the text constructor gives the null value, and JIS bytes read
    // from a file stay bytes.
    void jis()
    {
        QVERIFY(QExifValue(QStringLiteral("abc"), QExifValue::JisEncoding).isNull());
        // Three letters and five zeros form the eight-byte code, and two bytes of text follow. The
        // code is recognised though the text cannot be decoded.
        const QExifValue read(QByteArray("JIS\0\0\0\0\0\x24\x22", 10));
        QCOMPARE(read.encoding(), QExifValue::JisEncoding);
        QVERIFY(read.toString().isNull());
        QCOMPARE(read.toByteArray().size(), 10);

        // The first eight bytes match no known code, so no text is offered although the bytes are
        // readable letters.
        const QExifValue unknown(QByteArray("ABCDEFGHij"));
        QCOMPARE(unknown.encoding(), QExifValue::NoEncoding);
        QVERIFY(unknown.toString().isNull());
        QVERIFY(QExifValue(quint32(5)).toString().isNull());
    }

    void accessors()
    {
        const QExifValue shortValue(quint16(7));
        QCOMPARE(shortValue.toLong(), 7u);
        QCOMPARE(shortValue.toShort(), quint16(7));
        QCOMPARE(shortValue.toSignedLong(), 7);
        QCOMPARE(QExifValue(quint8(200)).toShort(), quint16(200));
        QCOMPARE(QExifValue(quint8(200)).toSignedLong(), 200);
        // A single-value getter wants exactly one element: two shorts give 0, not the first of
        // them.
        QCOMPARE(QExifValue(QVector<quint16>{1, 2}).toLong(), 0u);
        QCOMPARE(QExifValue(QVector<quint16>{1, 2}).toShortVector(), (QVector<quint16>{1, 2}));
        // Numbers widen, as the byte 200 does above, but are not narrowed: a quint32 read as a
        // short gives 0 even when it would fit.
        QCOMPARE(QExifValue(quint32(7)).toShort(), quint16(0));
        // Between quint32 and qint32 the 32 bits are kept and read anew, so 4294967295 becomes -1.
        // The list getter does not convert and returns an empty list.
        QCOMPARE(QExifValue(quint32(4294967295u)).toSignedLong(), -1);
        QCOMPARE(QExifValue(qint32(-1)).toLong(), 4294967295u);
        QCOMPARE(QExifValue(qint32(-1)).toLongVector(), QVector<quint32>());
        QCOMPARE(QExifValue(QVector<qint32>{-1, 2}).toSignedLongVector(), (QVector<qint32>{-1, 2}));

        const QVector<Rational> three{{1, 2}, {3, 4}, {5, 6}};
        const QExifValue rationals(three);
        QCOMPARE(rationals.toRational(), Rational(0, 0));
        QCOMPARE(rationals.toRationalVector(), three);
        QCOMPARE(QExifValue(Rational(1, 3)).toRational(), Rational(1, 3));
        QCOMPARE(QExifValue(Rational(1, 3)).toLong(), 0u);
        QCOMPARE(QExifValue(qMakePair(qint32(-1), qint32(3))).toSignedRational(), qMakePair(qint32(-1), qint32(3)));
        QCOMPARE(QExifValue(qMakePair(qint32(-1), qint32(3))).toRational(), Rational(0, 0));

        QCOMPARE(QExifValue(quint8(3)).toByte(), quint8(3));
        QCOMPARE(QExifValue(quint16(3)).toByte(), quint8(0));
        // Bytes given as a QByteArray are not a Byte list, so toByteVector() is empty although
        // count() is 2.
        QCOMPARE(QExifValue(QByteArray("\x01\x02", 2)).toByteVector(), QVector<quint8>());
        QCOMPARE(QExifValue(QByteArray("\x01\x02", 2)).count(), 2);
        QCOMPARE(QExifValue(quint32(1)).toByteArray(), QByteArray());
        QVERIFY(QExifValue().toByteArray().isEmpty());
    }

    void dateTime()
    {
        const QDateTime when(QDate(2014, 5, 6), QTime(7, 8, 9));
        const QExifValue value(when);
        QCOMPARE(value.type(), int(QExifValue::Ascii));
        // The text form has 19 characters, and the terminating zero makes 20.
        QCOMPARE(value.count(), 20);
        QCOMPARE(value.toString(), QStringLiteral("2014:05:06 07:08:09"));
        QCOMPARE(value.toDateTime(), when);
        QCOMPARE(QExifValue(QStringLiteral("2014:05:06 07:08:09")).toDateTime(), when);
        // A date alone, dashes for colons, or the right text behind an encoding code must not
        // parse.
        QVERIFY(!QExifValue(QStringLiteral("2014:05:06")).toDateTime().isValid());
        QVERIFY(!QExifValue(QStringLiteral("2014-05-06 07:08:09")).toDateTime().isValid());
        QVERIFY(!QExifValue(QStringLiteral("2014:05:06 07:08:09"), QExifValue::AsciiEncoding).toDateTime().isValid());

        const QExifValue invalid{QDateTime()};
        QCOMPARE(invalid.count(), 1);
        QVERIFY(invalid.toString().isEmpty());
    }

    // Values are shared across threads: copies and releases on several threads at once.
    void sharedAcrossThreads()
    {
        const QExifValue value(QStringLiteral("shared"));
        QVector<QThread *> threads;
        for (int i = 0; i < 4; ++i) {
            // The lambda captures value by copy, so each thread holds its own reference while this
            // loop goes on making more.
            threads << QThread::create([value] {
                for (int n = 0; n < 10000; ++n) {
                    QExifValue copy = value;
                    QExifValue null;
                    // qFatal ends the whole process, so a failure in a worker cannot go unnoticed.
                    if (copy.isNull() || !null.isNull())
                        qFatal("shared value changed");
                }
            });
            threads.last()->start();
        }
        for (QThread *thread : threads) {
            // Destroying a running QThread is fatal, so the wait has to succeed before the delete.
            QVERIFY(thread->wait(30000));
            delete thread;
        }
        QCOMPARE(value.toString(), QStringLiteral("shared"));
    }
};

QTEST_APPLESS_MAIN(TestQExifValue)
#include "tst_qexifvalue.moc"
