/*
 * Calls the path variable functions with no application object, which the appless test main makes
 * possible, and checks that a built-in default still resolves.
 */
#include "fileutility.h"

#include <QtTest>

// Path variables without an application object: nothing is stored, nothing is listed.
class TestPathNoApp : public QObject
{
    Q_OBJECT

private slots:
    void withoutApplication()
    {
        QVERIFY(!QCoreApplication::instance());
        QCOMPARE(FileUtility::resolvedPath(QStringLiteral("$TEMP/x")), QDir::tempPath() + "/x");
        // Resolving $TEMP above used the default without keeping it, so the type is still 0.
        QCOMPARE(FileUtility::pathVariableType(QStringLiteral("TEMP"), false), 0);
        QVERIFY(FileUtility::pathVariableNames().isEmpty());
        QVERIFY(FileUtility::pathVariablesMap().isEmpty());

        QTest::ignoreMessage(QtWarningMsg, "static void FileUtility::setPathVariable(const QString &, const QString &) "
                                           "No application object, name= \"X\"");
        FileUtility::setPathVariable(QStringLiteral("X"), QStringLiteral("/x"));
        QTest::ignoreMessage(QtWarningMsg, "static QString FileUtility::resolvedPath(const QString &, bool) "
                                           "Nonexistent Path variable \"X\"");
        // The refused variable contributes an empty text, so only the rest of the path, "/y", is
        // left.
        QCOMPARE(FileUtility::resolvedPath(QStringLiteral("$X/y")), QStringLiteral("/y"));
    }
};

QTEST_APPLESS_MAIN(TestPathNoApp)
#include "tst_pathnoapp.moc"
