/*
 * Loads the example named by OMBRIX_EXAMPLE through AppletsPlayer, waits for its window, then
 * looks for warnings in the view and in the captured log. main() sets the organisation and
 * application names before the test runs.
 */
#include "../common/messagecapture.h"

#include "appletsplayer.h"
#include "appview.h"

#include <QGuiApplication>
#include <QQuickItem>
#include <QtTest>

// Shows an example app in the player's window and fails on any QML warning.
class TestExample : public QObject
{
    Q_OBJECT

private slots:
    void showsCleanly()
    {
        // The example's folder or its main file.
        const QString path = qEnvironmentVariable("OMBRIX_EXAMPLE");
        QVERIFY2(QFileInfo::exists(path), qPrintable(path));

        // Declared before the player, so messages from its construction are captured too.
        MessageCapture capture;
        AppletsPlayer player;
        QVERIFY(player.commandLineParser()->parse(QStringList{"ombrix-player", path}));
        {
            // The inner block destroys the view before the log is read, so warnings written during
            // teardown also fail the test.
            QScopedPointer<AppView> view(player.createAppView(path, nullptr));
            QVERIFY(view);
            QVERIFY(view->appComponent());
            QVERIFY(QTest::qWaitForWindowExposed(view.data()));
            // Exposure ends the first wait; the extra time lets late warnings arrive.
            QTest::qWait(300);
            QVERIFY(view->warnings().isEmpty());
        }
        const QStringList qmlWarnings = capture.texts(QStringLiteral("qml"), QtWarningMsg)
                                        + capture.texts(QStringLiteral("default"), QtWarningMsg)
                                        + capture.texts(QStringLiteral("Velmora.Ombrix.Player"), QtWarningMsg);
        QVERIFY2(qmlWarnings.isEmpty(), qPrintable(qmlWarnings.join('\n')));
    }
};

int main(int argc, char *argv[])
{
    QGuiApplication application(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Velmora"));
    QCoreApplication::setApplicationName(QStringLiteral("tst_example"));
    TestExample test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_example.moc"
