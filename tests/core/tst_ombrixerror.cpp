/*
 * Checks an error value object, a helper that changes QML ownership, and the logging categories
 * with their global switch. The error tests build objects on the stack and count change signals
 * with a spy, while the category tests compare names row by row and then turn output off and on.
 * Logging filter rules belong to the whole process, so those set by the last test stay in force
 * after it. Qt Test runs the slots in the order of their declaration.
 */
#include "debug.h"
#include "loggingcategories.h"
#include "ombrixerror.h"
#include "ombrixobject.h"

#include <QJSEngine>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QtTest>

class TestOmbrixError : public QObject
{
    Q_OBJECT

private slots:
    void defaults()
    {
        OmbrixError error;
        // Code 0 with null texts is the empty state. The constructor with two texts also leaves
        // the code at 0, so a code of 0 does not prove that there is no message.
        QCOMPARE(error.code(), 0);
        QVERIFY(error.message().isNull());
        QVERIFY(error.details().isNull());

        OmbrixError withMessage(QStringLiteral("m"), QStringLiteral("d"));
        QCOMPARE(withMessage.code(), 0);
        QCOMPARE(withMessage.message(), QStringLiteral("m"));
        QCOMPARE(withMessage.details(), QStringLiteral("d"));
    }

    // The setters do not compare old and new values. The count goes 1 for clear() on a fresh
    // object, 3 after two equal setError() calls, 4 after the copy and 5 after the last clear().
    void settersEmitEveryTime()
    {
        OmbrixError error;
        QSignalSpy spy(&error, &OmbrixError::objectChanged);

        error.clear();
        QCOMPARE(spy.count(), 1);

        error.setError(3, QStringLiteral("m"), QStringLiteral("d"));
        error.setError(3, QStringLiteral("m"), QStringLiteral("d"));
        QCOMPARE(spy.count(), 3);

        // The null message next to filled details shows that the copying overload keeps a null
        // text null, and that it emits one signal for the three values together.
        OmbrixError other(7, QString(), QStringLiteral("x"));
        error.setError(other);
        QCOMPARE(spy.count(), 4);
        QCOMPARE(error.code(), 7);
        QVERIFY(error.message().isNull());
        QCOMPARE(error.details(), QStringLiteral("x"));

        error.clear();
        QCOMPARE(spy.count(), 5);
        QCOMPARE(error.code(), 0);
        QVERIFY(error.message().isNull());
        QVERIFY(error.details().isNull());
    }

    void readOnlyFromScript()
    {
        OmbrixError error(4, QStringLiteral("m"), QStringLiteral("d"));
        QJSEngine engine;
        engine.globalObject().setProperty(QStringLiteral("e"), engine.newQObject(&error));
        // newQObject() gives a parentless object to the script engine. This one is on the stack,
        // so ownership must return to C++ or the engine could delete it.
        QQmlEngine::setObjectOwnership(&error, QQmlEngine::CppOwnership);
        // The first assignment throws, so evaluate() returns an error object instead of the final
        // e.code, and the second assignment is not reached.
        const QJSValue result = engine.evaluate(QStringLiteral("e.code = 9; e.message = 'x'; e.code"));
        QVERIFY(result.isError());
        QCOMPARE(error.code(), 4);
        QCOMPARE(error.message(), QStringLiteral("m"));
    }

    void javaScriptOwnership()
    {
        // Null is accepted and handed back, so the helper can wrap a call that may return null.
        QCOMPARE(OmbrixObject::setJavaScriptOwnership(nullptr), static_cast<QObject *>(nullptr));
        OmbrixObject object;
        QCOMPARE(OmbrixObject::setJavaScriptOwnership(&object), static_cast<QObject *>(&object));
        QCOMPARE(QQmlEngine::objectOwnership(&object), QQmlEngine::JavaScriptOwnership);
        // The object is on the stack, so it must not stay marked as one that a collector may
        // delete.
        QQmlEngine::setObjectOwnership(&object, QQmlEngine::CppOwnership);
    }

    void categoryNames_data()
    {
        QTest::addColumn<QString>("actual");
        QTest::addColumn<QString>("expected");
        // Filter rules match on these names, so a renamed category would drop out of existing
        // rules without a build error.
        QTest::newRow("plugin") << FRAMEWORK_PLUGIN().categoryName() << "Velmora.Ombrix.Plugin";
        QTest::newRow("core") << FRAMEWORK_CORE().categoryName() << "Velmora.Ombrix.Core";
        QTest::newRow("file") << FRAMEWORK_FILE().categoryName() << "Velmora.Ombrix.File";
        QTest::newRow("player") << FRAMEWORK_PLAYER().categoryName() << "Velmora.Ombrix.Player";
        QTest::newRow("project") << FRAMEWORK_PROJECT().categoryName() << "Velmora.Ombrix.Project";
        QTest::newRow("package") << FRAMEWORK_PACKAGE().categoryName() << "Velmora.Ombrix.Package";
        QTest::newRow("manager") << FRAMEWORK_MANAGER().categoryName() << "Velmora.Ombrix.Manager";
        QTest::newRow("network") << FRAMEWORK_NETWORK().categoryName() << "Velmora.Ombrix.Network";
        QTest::newRow("device") << FRAMEWORK_DEVICE().categoryName() << "Velmora.Ombrix.Device";
        QTest::newRow("utility") << FRAMEWORK_UTILITY().categoryName() << "Velmora.Ombrix.Utility";
        QTest::newRow("image") << FRAMEWORK_IMAGE().categoryName() << "Velmora.Ombrix.Image";
        QTest::newRow("multimedia") << FRAMEWORK_MULTIMEDIA().categoryName() << "Velmora.Ombrix.Multimedia";
        QTest::newRow("runtime utility") << CATEGORY_UTILITY().categoryName() << "Velmora.Runtime.Utility";
    }

    void categoryNames()
    {
        QFETCH(QString, actual);
        QFETCH(QString, expected);
        QCOMPARE(actual, expected);
    }

    void setAllEnabled()
    {
        // Switching this category off first makes the later replacement of the rules visible: it
        // can only come back on if this rule has gone.
        QLoggingCategory::setFilterRules(QStringLiteral("Velmora.Runtime.Utility.debug = false"));
        QVERIFY(!CATEGORY_UTILITY().isDebugEnabled());

        Debug::setAllEnabled(false);
        // A category created after the switch must obey it too, which shows that the effect comes
        // from a rule and not from a walk over existing categories.
        const QLoggingCategory later("Velmora.Ombrix.Later");
        for (const QLoggingCategory *category :
             {&FRAMEWORK_PLUGIN(), &FRAMEWORK_CORE(), &FRAMEWORK_FILE(), &FRAMEWORK_PLAYER(), &FRAMEWORK_PROJECT(),
              &FRAMEWORK_PACKAGE(), &FRAMEWORK_MANAGER(), &FRAMEWORK_NETWORK(), &FRAMEWORK_DEVICE(),
              &FRAMEWORK_UTILITY(), &FRAMEWORK_IMAGE(), &FRAMEWORK_MULTIMEDIA(), &later}) {
            QVERIFY(!category->isDebugEnabled());
            QVERIFY(!category->isInfoEnabled());
            QVERIFY(!category->isWarningEnabled());
            QVERIFY(!category->isCriticalEnabled());
        }
        // The one rule replaced the earlier ones: the runtime category follows Qt's defaults again.
        QVERIFY(CATEGORY_UTILITY().isDebugEnabled());

        Debug::setAllEnabled(true);
        QVERIFY(FRAMEWORK_CORE().isDebugEnabled());
        QVERIFY(FRAMEWORK_CORE().isCriticalEnabled());
        // Loading the filter rules after the switch must leave debug output of this category on.
        Debug::loadFilterRules();
        QVERIFY(FRAMEWORK_CORE().isDebugEnabled());
    }
};

QTEST_GUILESS_MAIN(TestOmbrixError)
#include "tst_ombrixerror.moc"
