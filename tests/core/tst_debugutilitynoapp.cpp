#include "debugutility.h"

#include <QLoggingCategory>
#include <QtTest>

// The switches without an application object: no property is touched, the remembered values and
// the critical rule are still installed.
class TestDebugUtilityNoApp : public QObject
{
    Q_OBJECT

private slots:
    void withoutApplication()
    {
        QVERIFY(!QCoreApplication::instance());
        const QLoggingCategory runtime("Velmora.Runtime.Utility");
        const QLoggingCategory extras("Velmora.Extras.Thing");
        QVERIFY(runtime.isDebugEnabled());
        DebugUtility::setAllEnabled(QStringLiteral("Velmora.Runtime"), true);
        QVERIFY(!runtime.isDebugEnabled());
        QVERIFY(!extras.isWarningEnabled());
        QVERIFY(runtime.isCriticalEnabled());
        QVERIFY(extras.isCriticalEnabled());
    }
};

QTEST_APPLESS_MAIN(TestDebugUtilityNoApp)
#include "tst_debugutilitynoapp.moc"
