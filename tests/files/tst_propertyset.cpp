/*
 * Tests a keyed property set built on QQmlPropertyMap: text substitution, clearing, JSON import
 * and export, refused keys and value search. Each test fills its own set, so no state passes
 * between them. Key order runs through several tests, because substitution, clearing and searching
 * follow the order of insertion. Signal spies check which writes notify listeners, and
 * MessageCapture objects count warnings or check that nothing was logged.
 */
#include "propertyset.h"

#include "../common/messagecapture.h"

#include <QSignalSpy>
#include <QtTest>

class TestPropertySet : public QObject
{
    Q_OBJECT

private slots:
    void replaceVariables_data();
    void replaceVariables();
    void clearKeepsKeys();
    void jsonWriteEmitsOnlyChanges();
    void jsonNestedAndSelf();
    void reservedKeysRefused();
    void containsValueInOrder();
};

void TestPropertySet::replaceVariables_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("caseSensitive");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("expected");
    // An empty format selects the @key@ style. This row matches @NAME@ with the key name, while
    // the next one leaves it as text.
    QTest::newRow("ignoring case") << "@NAME@ in @city@" << false << QString() << "Ann in Oslo";
    QTest::newRow("case sensitive") << "@NAME@ in @city@" << true << QString() << "@NAME@ in Oslo";
    QTest::newRow("braces") << "{name}" << false << "{key}" << "Ann";
    QTest::newRow("dollar") << "${city}/${name}" << false << "${key}" << "Oslo/Ann";
    // Without the word "key" every placeholder is the same, so the first key wins.
    QTest::newRow("no key word") << "{x}-{x}" << false << "{x}" << "Ann-Ann";
    // A value holding a later key's placeholder is replaced in turn.
    QTest::newRow("chained") << "@greeting@" << false << QString() << "hi Oslo";
}

void TestPropertySet::replaceVariables()
{
    QFETCH(QString, text);
    QFETCH(bool, caseSensitive);
    QFETCH(QString, format);
    QFETCH(QString, expected);
    MessageCapture capture;
    // The insertion order matters to two rows: name comes first, so it takes both {x}
    // placeholders, and greeting comes before city, so the @city@ it brings in is still to be
    // replaced.
    PropertySet set;
    set.insert(QStringLiteral("name"), QStringLiteral("Ann"));
    set.insert(QStringLiteral("greeting"), QStringLiteral("hi @city@"));
    set.insert(QStringLiteral("city"), QStringLiteral("Oslo"));
    QCOMPARE(set.replaceVariables(text, caseSensitive, format), expected);
    QVERIFY(capture.texts().isEmpty());
}

void TestPropertySet::clearKeepsKeys()
{
    PropertySet set;
    set.insert(QStringLiteral("name"), QStringLiteral("Ann"));
    set.insert(QStringLiteral("flag"), true);
    QCOMPARE(set.replaceVariables(QStringLiteral("{flag}"), false, QStringLiteral("{key}")), QStringLiteral("true"));
    QSignalSpy spy(&set, &QQmlPropertyMap::valueChanged);
    // clear() empties the values but keeps the keys, and signals once per key in insertion order
    // with an invalid value.
    set.clear();
    QCOMPARE(spy.count(), 2);
    QCOMPARE(spy.at(0).at(0).toString(), QStringLiteral("name"));
    QVERIFY(!spy.at(0).at(1).isValid());
    QCOMPARE(set.keys(), QStringList({"name", "flag"}));
    // A cleared key is still listed, yet value() falls back to the given default, and its
    // placeholder turns into empty text.
    QCOMPARE(set.value(QStringLiteral("name"), 7), QVariant(7));
    QCOMPARE(set.replaceVariables(QStringLiteral("{name}"), false, QStringLiteral("{key}")), QString());
}

void TestPropertySet::jsonWriteEmitsOnlyChanges()
{
    PropertySet set;
    set.insert(QStringLiteral("a"), 1);
    set.insert(QStringLiteral("b"), 2);
    QSignalSpy spy(&set, &QQmlPropertyMap::valueChanged);
    // setJson() merges: an equal value is skipped silently, a different one sends one signal, and
    // b, absent from the map, stays 2.
    set.setJson({{"a", 1}});
    QCOMPARE(spy.count(), 0);
    set.setJson({{"a", 3}});
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toString(), QStringLiteral("a"));
    QCOMPARE(spy.at(0).at(1), QVariant(3));
    QCOMPARE(set.value(QStringLiteral("b")), QVariant(2));
    set.setJson({{"c", QVariantMap{{"d", 4}}}});
    QCOMPARE(set.value(QStringLiteral("c")).toMap().value("d"), QVariant(4));
}

void TestPropertySet::jsonNestedAndSelf()
{
    PropertySet outer;
    // outer owns inner as its parent, so inner needs no delete.
    auto *inner = new PropertySet(&outer);
    inner->insert(QStringLiteral("x"), QStringLiteral("y"));
    outer.insert(QStringLiteral("inner"), QVariant::fromValue<QObject *>(inner));
    outer.insert(QStringLiteral("n"), 5);
    QCOMPARE(outer.json(), QVariantMap({{"inner", QVariantMap{{"x", "y"}}}, {"n", 5}}));

    // A set holding itself exports an empty map instead of recursing for ever.
    MessageCapture capture;
    inner->insert(QStringLiteral("back"), QVariant::fromValue<QObject *>(&outer));
    inner->insert(QStringLiteral("self"), QVariant::fromValue<QObject *>(inner));
    const QVariantMap json = outer.json();
    const QVariantMap innerJson = json.value("inner").toMap();
    QCOMPARE(innerJson.value("back"), QVariant(QVariantMap()));
    QCOMPARE(innerJson.value("self"), QVariant(QVariantMap()));
    // One warning is for back, which leads to outer while outer is being exported, and one for
    // self.
    QCOMPARE(capture.texts(QString(), QtWarningMsg).size(), 2);
}

void TestPropertySet::reservedKeysRefused()
{
    MessageCapture capture;
    PropertySet set;
    // The two reserved keys are refused with a warning each, and ok from the same map is still
    // stored.
    set.setJson({{"json", 1}, {"value", 2}, {"ok", 3}});
    QCOMPARE(set.keys(), QStringList({"ok"}));
    QCOMPARE(capture.texts(QString(), QtWarningMsg).size(), 2);
}

void TestPropertySet::containsValueInOrder()
{
    PropertySet set;
    set.insert(QStringLiteral("z"), 2);
    set.insert(QStringLiteral("a"), 1);
    set.insert(QStringLiteral("m"), 2);
    // Insertion order puts z before m, where sorting would reverse them.
    QCOMPARE(set.containsValue(2), QStringList({"z", "m"}));
    QVERIFY(set.containsValue(9).isEmpty());
    QVERIFY(set.containsKey(QStringLiteral("a")));
    QVERIFY(!set.containsKey(QStringLiteral("b")));
}

QTEST_GUILESS_MAIN(TestPropertySet)
#include "tst_propertyset.moc"
