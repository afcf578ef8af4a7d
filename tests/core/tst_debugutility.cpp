/*
 * Checks the debugging helpers through what they log and through the state of logging categories.
 * The dump test captures messages and compares them line by line, in order. The rules test writes
 * a Qt logging configuration file and loads it with different key filters, and the switch test
 * turns category families on and off through the helper and through application properties. Filter
 * rules are global to the process, so the tests that change them reset them with an empty rule set
 * at the end.
 */
#include "../common/messagecapture.h"
#include "debugutility.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QStandardPaths>
#include <QtTest>

namespace {

const QString utility = QStringLiteral("Velmora.Runtime.Utility");

// Has one harmless property and one whose name marks it as secret, so that a dump has to show the
// first and hide the second.
class Account : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString user MEMBER m_user)
    Q_PROPERTY(QString secretKey MEMBER m_secretKey)

public:
    QString m_user = QStringLiteral("ann");
    QString m_secretKey = QStringLiteral("s3cr3t");
};

// Replaces the logging configuration in the user's generic configuration folder. A failed QVERIFY
// here marks the test as failed but returns from this helper alone, so the caller runs on.
void writeRules(const QByteArray &content)
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
                           + QStringLiteral("/QtProject");
    QDir().mkpath(folder);
    QFile file(folder + QStringLiteral("/qtlogging.ini"));
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
}

} // namespace

class TestDebugUtility : public QObject
{
    Q_OBJECT

private slots:
    void dumps()
    {
        MessageCapture capture;
        // Keeps the expected dumps out of the test output.
        capture.setForward(false);

        QObject parent;
        parent.setObjectName(QStringLiteral("par"));
        Account account;
        account.setObjectName(QStringLiteral("acct"));
        account.setParent(&parent);
        account.setProperty("color", QStringLiteral("red"));
        // Hiding goes by the property name whatever its case, and applies to the number stored
        // under "PASSWORD" as well as to text.
        account.setProperty("apiToken", QStringLiteral("abc"));
        account.setProperty("PASSWORD", 7);

        // The expected lines fix the order: the object, its parent, the declared properties from
        // the base class on, then the dynamic ones in the order they were set.
        DebugUtility::dumpObject("label", &account);
        QCOMPARE(capture.texts(utility, QtDebugMsg),
                 (QStringList{
                     QStringLiteral("label objectName: \"acct\""),
                     QStringLiteral("label className: Account"),
                     QStringLiteral("label parent->objectName: \"par\""),
                     QStringLiteral("label parent->className: QObject"),
                     QStringLiteral("Properties: Account"),
                     QStringLiteral("  objectName = QVariant(QString, \"acct\")"),
                     QStringLiteral("  user = QVariant(QString, \"ann\")"),
                     QStringLiteral("  secretKey = <hidden>"),
                     QStringLiteral("Dynamic properties: \"acct\" Account"),
                     QStringLiteral("  color = QVariant(QString, \"red\")"),
                     QStringLiteral("  apiToken = <hidden>"),
                     QStringLiteral("  PASSWORD = <hidden>"),
                 }));

        capture.clear();
        QObject orphan;
        // Without dynamic properties there is no heading for them, and without a parent a single
        // line replaces the two parent lines.
        DebugUtility::dumpObject("orphan", &orphan);
        DebugUtility::dumpObject("none", nullptr);
        // These two null calls add no debug line to the expected list, unlike dumpObject(), which
        // reports its null object.
        DebugUtility::dumpProperties(nullptr);
        DebugUtility::dumpDynamicProperties(nullptr);
        QCOMPARE(capture.texts(utility, QtDebugMsg),
                 (QStringList{
                     QStringLiteral("orphan objectName: \"\""),
                     QStringLiteral("orphan className: QObject"),
                     QStringLiteral("orphan NULL parent object"),
                     QStringLiteral("Properties: QObject"),
                     QStringLiteral("  objectName = QVariant(QString, \"\")"),
                     QStringLiteral("none NULL object"),
                 }));
    }

    // The same rules must load whichever case the section heading is written in.
    void rulesFile_data()
    {
        QTest::addColumn<QByteArray>("section");
        QTest::newRow("Rules") << QByteArray("Rules");
        QTest::newRow("rules") << QByteArray("rules");
        QTest::newRow("RULES") << QByteArray("RULES");
    }

    void rulesFile()
    {
        QFETCH(QByteArray, section);
        const QLoggingCategory core("Velmora.Ombrix.Core");
        const QLoggingCategory other("other.thing");
        // Clears rules left by an earlier row, so the categories start enabled.
        QLoggingCategory::setFilterRules(QString());
        QVERIFY(core.isDebugEnabled());

        // Qt reads the file at start; it is written afterwards, so only our call applies it.
        writeRules("[" + section + "]\nother.thing.debug=false\nVelmora.Ombrix.Core.debug=false\n");
        // The filter picks the keys to apply: "velmora" matches "Velmora.Ombrix.Core.debug"
        // despite the case and skips "other.thing.debug". The rule names the debug level, so
        // warnings stay on.
        DebugUtility::loadLoggingFilterRules(QStringLiteral("velmora"));
        QVERIFY(!core.isDebugEnabled());
        QVERIFY(core.isWarningEnabled());
        QVERIFY(other.isDebugEnabled());

        // An empty filter applies every key in the file, which now silences the other category
        // too.
        DebugUtility::loadLoggingFilterRules(QString());
        QVERIFY(!core.isDebugEnabled());
        QVERIFY(!other.isDebugEnabled());

        // No key matches: the rules in force stay.
        DebugUtility::loadLoggingFilterRules(QStringLiteral("nothing-matches"));
        QVERIFY(!other.isDebugEnabled());

        // With the rules cleared and the file removed, a load has nothing to apply and must leave
        // the category enabled.
        QLoggingCategory::setFilterRules(QString());
        QFile::remove(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
                      + QStringLiteral("/QtProject/qtlogging.ini"));
        DebugUtility::loadLoggingFilterRules(QString());
        QVERIFY(other.isDebugEnabled());
    }

    void switches()
    {
        QCoreApplication *app = QCoreApplication::instance();
        const QLoggingCategory runtime("Velmora.Runtime.Utility");
        const QLoggingCategory extras("Velmora.Extras.Thing");
        const QLoggingCategory core("Velmora.Ombrix.Core");

        // Turning one family on also installs rules for the other: Extras has no switch set, so it
        // loses debug and warning output but keeps critical. The property is written for the named
        // family alone, and the Ombrix category is not affected.
        DebugUtility::setAllEnabled(QStringLiteral("Velmora.Runtime"), true);
        QCOMPARE(app->property("Velmora.Runtime.loggingEnabled"), QVariant(true));
        QVERIFY(!app->property("Velmora.Extras.loggingEnabled").isValid());
        QVERIFY(runtime.isDebugEnabled());
        QVERIFY(!extras.isDebugEnabled());
        QVERIFY(!extras.isWarningEnabled());
        QVERIFY(extras.isCriticalEnabled());
        QVERIFY(core.isDebugEnabled());

        // A switch the host set itself is taken over by any call.
        app->setProperty("Velmora.Extras.loggingEnabled", true);
        // The named family matches neither category here. The call still rereads the application
        // properties, which turns Extras on and leaves Runtime as it was.
        DebugUtility::setAllEnabled(QStringLiteral("Velmora.Other"), false);
        QVERIFY(extras.isDebugEnabled());
        QVERIFY(runtime.isDebugEnabled());

        // Turning Runtime off must not disturb Extras, whose switch was set through the property.
        DebugUtility::setAllEnabled(QStringLiteral("Velmora.Runtime"), false);
        QCOMPARE(app->property("Velmora.Runtime.loggingEnabled"), QVariant(false));
        QVERIFY(!runtime.isDebugEnabled());
        QVERIFY(!runtime.isWarningEnabled());
        QVERIFY(runtime.isCriticalEnabled());
        QVERIFY(extras.isDebugEnabled());

        // The family name is compared exactly.
        DebugUtility::setAllEnabled(QStringLiteral("velmora.extras"), false);
        // The lower-case name is another family, so the switch of "Velmora.Extras" keeps its
        // value.
        QVERIFY(extras.isDebugEnabled());
        QLoggingCategory::setFilterRules(QString());
    }
};

// Creates a core application without a GUI; switches() needs that object to hold its properties.
QTEST_GUILESS_MAIN(TestDebugUtility)
#include "tst_debugutility.moc"
