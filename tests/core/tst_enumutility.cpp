/*
 * Checks the lookup of enums by name and the conversion between their keys and values, through
 * both the meta-object and the object overloads. Two small classes supply the enums, with one enum
 * name declared in both base and derived class. The tests capture log output as well, because a
 * value that is not in the enum must quietly give the fallback, while a null argument or an
 * invalid enum must be logged as critical.
 */
#include "../common/messagecapture.h"
#include "enumutility.h"

#include <QtTest>

class EnumBase : public QObject
{
    Q_OBJECT
public:
    enum Shared { BaseOne = 1 };
    Q_ENUM(Shared)
};

// Redeclares Shared with another key, so a lookup by that name shows which of the two declarations
// is found.
class EnumHolder : public EnumBase
{
    Q_OBJECT
public:
    enum Shared { OwnFive = 5 };
    Q_ENUM(Shared)
    enum Kind { KindUnknown = 0, KindApp = 2, KindTool = 7 };
    Q_ENUM(Kind)
};

class TestEnumUtility : public QObject
{
    Q_OBJECT

private slots:
    void enumerator()
    {
        MessageCapture capture;
        capture.setForward(false);
        EnumHolder holder;

        QCOMPARE(QByteArray(EnumUtility::enumerator(EnumHolder::staticMetaObject, "Kind").name()), QByteArray("Kind"));
        QCOMPARE(EnumUtility::enumerator(&holder, "Kind").keyCount(), 3);
        // Inherited enums come first in index order.
        QCOMPARE(QByteArray(EnumUtility::enumerator(&holder, "Shared").key(0)), QByteArray("BaseOne"));
        // The enum name is matched with its case, and a name that is not found gives an invalid
        // enum without a message.
        QVERIFY(!EnumUtility::enumerator(&holder, "kind").isValid());
        QVERIFY(capture.texts().isEmpty());

        QVERIFY(!EnumUtility::enumerator(EnumHolder::staticMetaObject, nullptr).isValid());
        // The cast selects the object overload, since a bare nullptr does not say which pointer
        // type is meant.
        QVERIFY(!EnumUtility::enumerator(static_cast<QObject *>(nullptr), "Kind").isValid());
        QCOMPARE(capture.texts("Velmora.Ombrix.Utility", QtCriticalMsg),
                 QStringList() << "static QMetaEnum EnumUtility::enumerator(const QMetaObject &, const char *) Null enum name"
                               << "static QMetaEnum EnumUtility::enumerator(const QObject *, const char *) Null object Kind");
    }

    // The fallback is -3, a value that no key of Kind has, so an expected -3 means that the input
    // was rejected.
    void values_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<int>("expected");

        QTest::newRow("key") << QVariant("KindTool") << 7;
        // Keys are matched regardless of case, unlike the name of the enum itself.
        QTest::newRow("key in other case") << QVariant("kindapp") << 2;
        QTest::newRow("unknown key") << QVariant("KindOther") << -3;
        QTest::newRow("number") << QVariant(7) << 7;
        QTest::newRow("number not in enum") << QVariant(3) << -3;
        // Text made of digits is read as a number, and that number must still belong to the enum.
        QTest::newRow("text number") << QVariant("2") << 2;
        QTest::newRow("text number not in enum") << QVariant("3") << -3;
        QTest::newRow("real") << QVariant(2.0) << 2;
        QTest::newRow("invalid") << QVariant() << -3;
        // Numbers beyond int wrap onto small ones when cut to int: 2^32 + 2 is no 2.
        QTest::newRow("long past int") << QVariant(qlonglong(4294967298LL)) << -3;
        // 4294967303 is 2^32 + 7, which would become 7, the value of KindTool, if cut to 32 bits.
        QTest::newRow("real past int") << QVariant(4294967303.0) << -3;
        QTest::newRow("text past int") << QVariant("4294967298") << -3;
    }

    void values()
    {
        QFETCH(QVariant, value);
        QFETCH(int, expected);

        MessageCapture capture;
        capture.setForward(false);
        EnumHolder holder;
        QCOMPARE(EnumUtility::enumValue(&holder, "Kind", value, -3), expected);
        QCOMPARE(EnumUtility::enumValue(EnumHolder::staticMetaObject, "Kind", value, -3), expected);
        // The QString overload is tried just for rows whose text is a key that resolves, here
        // "KindTool" and "kindapp". The order of the conditions keeps at(0) away from values that
        // are not strings.
        if (value.userType() == QMetaType::QString && expected != -3 && !value.toString().at(0).isDigit())
            QCOMPARE(EnumUtility::enumValue(&holder, "Kind", value.toString(), -3), expected);
        QVERIFY(capture.texts().isEmpty());
    }

    void names()
    {
        MessageCapture capture;
        capture.setForward(false);
        EnumHolder holder;
        QCOMPARE(QByteArray(EnumUtility::enumValueName(&holder, "Kind", 7)), QByteArray("KindTool"));
        // No key has the value 4, and this gives a null pointer rather than an empty name.
        QCOMPARE(EnumUtility::enumValueName(EnumHolder::staticMetaObject, "Kind", 4), nullptr);
        QVERIFY(capture.texts().isEmpty());
    }

    void invalidEnum()
    {
        MessageCapture capture;
        capture.setForward(false);
        EnumHolder holder;

        // The fallback 9 differs from KindApp's 2, so getting 9 back proves that the value was not
        // resolved. This call takes the QString overload and the next one the QVariant overload,
        // which the logged signatures tell apart.
        QCOMPARE(EnumUtility::enumValue(&holder, "Missing", QStringLiteral("KindApp"), 9), 9);
        QCOMPARE(EnumUtility::enumValue(&holder, "Missing", QVariant(2), 9), 9);
        QCOMPARE(EnumUtility::enumValueName(&holder, "Missing", 2), nullptr);
        // Logs twice: the lookup reports the null object, then the conversion reports the invalid
        // enum it was handed. That is why four calls produce five messages.
        QCOMPARE(EnumUtility::enumValue(static_cast<QObject *>(nullptr), "Kind", QStringLiteral("KindApp"), 9), 9);
        QCOMPARE(capture.texts("Velmora.Ombrix.Utility", QtCriticalMsg),
                 QStringList()
                     << "static int EnumUtility::enumValue(const QMetaEnum &, const QString &, int) Invalid metaEnum \"KindApp\""
                     << "static int EnumUtility::enumValue(const QMetaEnum &, const QVariant &, int) Invalid metaEnum QVariant(int, 2)"
                     << "static const char *EnumUtility::enumValueName(const QMetaEnum &, int) Invalid metaEnum 2"
                     << "static QMetaEnum EnumUtility::enumerator(const QObject *, const char *) Null object Kind"
                     << "static int EnumUtility::enumValue(const QMetaEnum &, const QString &, int) Invalid metaEnum \"KindApp\"");
    }
};

QTEST_GUILESS_MAIN(TestEnumUtility)
#include "tst_enumutility.moc"
