#include "../common/messagecapture.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QtTest>

// Loads an example's main.qml as an app would and fails on any QML warning.
class TestExample : public QObject
{
    Q_OBJECT

private slots:
    void loadsCleanly()
    {
        const QStringList args = QCoreApplication::arguments();
        const QString file = qEnvironmentVariable("OMBRIX_EXAMPLE");
        QVERIFY2(QFileInfo::exists(file), qPrintable(file));

        MessageCapture capture;
        QList<QQmlError> engineWarnings;
        {
            QQmlApplicationEngine engine;
            QObject::connect(&engine, &QQmlEngine::warnings, [&](const QList<QQmlError> &w) { engineWarnings << w; });
            engine.load(QUrl::fromLocalFile(file));
            QCOMPARE(engine.rootObjects().size(), 1);
            auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().first());
            QVERIFY(window);
            QVERIFY(QTest::qWaitForWindowExposed(window));
            QTest::qWait(300);
        }
        for (const QQmlError &e : engineWarnings)
            qWarning() << e.toString();
        QVERIFY(engineWarnings.isEmpty());
        const QStringList qmlWarnings = capture.texts(QStringLiteral("qml"), QtWarningMsg)
                                        + capture.texts(QStringLiteral("default"), QtWarningMsg);
        QVERIFY2(qmlWarnings.isEmpty(), qPrintable(qmlWarnings.join('\n')));
    }
};

QTEST_MAIN(TestExample)
#include "tst_example.moc"
