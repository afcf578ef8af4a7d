/*
 * Checks an App in two situations: constructed directly in C++, where it has no QML context, and
 * created from a main.qml with an appinfo.json beside it. The first must give null or empty
 * results with a logged reason; the second must apply the file's "environment" to this process,
 * apart from refused names. The changed variables are not restored afterwards.
 */
#include "../common/messagecapture.h"

#include "app.h"

#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QTemporaryDir>
#include <QtTest>

class TestApp : public QObject
{
    Q_OBJECT

private:
    // A failed check here returns only from this helper; the calling test carries on and fails as
    // well.
    static void writeFile(const QString &path, const QByteArray &bytes)
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(bytes), qint64(bytes.size()));
    }

private slots:
    void withoutContext()
    {
        // Set up before the App so that messages logged by its constructor are captured too.
        MessageCapture capture;
        App app;
        QVERIFY(!app.info());
        QVERIFY(!app.folder());
        QVERIFY(!app.settings());
        QVERIFY(app.arguments().isEmpty());
        // info() is called once above, so the second message shows that App also reaches it
        // internally.
        QCOMPARE(capture.count(QStringLiteral("AppInfo *App::info() No context")), 2);
        QVERIFY(capture.contains(QStringLiteral("FileFolder *App::folder() No context")));
        QVERIFY(capture.contains(QStringLiteral("Settings *App::settings() Null info")));
        QVERIFY(capture.contains(QStringLiteral("App is not the root object")));
    }

    // The app's "environment" applies with overwrite, except names that decide what code loads.
    void environment()
    {
        QTemporaryDir dir;
        const QStringList refused{"LD_PRELOAD", "LD_LIBRARY_PATH", "QT_QPA_PLATFORM", "QT_PLUGIN_PATH",
                                  "QML2_IMPORT_PATH", "QML_IMPORT_PATH"};
        QMap<QString, QByteArray> before;
        // Some of these may be set for the test run itself, so the test later compares with the
        // values found here and does not expect them to be unset.
        for (const QString &name : refused)
            before.insert(name, qgetenv(name.toLatin1()));
        // The old value proves overwriting. SPLIT guards against the name "SPLIT=A" being cut at
        // its equals sign, which would set SPLIT to "A=B".
        qputenv("MY_VAR", "old");
        qputenv("SPLIT", "kept");

        // "ld_preload" and "MY_QT_PLUGIN_PATH" must get through: names are matched with their case
        // and not as a part of a longer name. QT_QPA_X is on no list above, yet must stay unset.
        writeFile(dir.filePath("appinfo.json"), R"({"environment": {
            "MY_VAR": 5, "ld_preload": "kept", "": "x", "SPLIT=A": "B", "MY_QT_PLUGIN_PATH": "kept", "QT_QPA_X": "/evil",
            "LD_PRELOAD": "/evil.so", "LD_LIBRARY_PATH": "/evil", "QT_QPA_PLATFORM": "/evil",
            "QT_PLUGIN_PATH": "/evil", "QML2_IMPORT_PATH": "/evil", "QML_IMPORT_PATH": "/evil"}})");
        writeFile(dir.filePath("main.qml"), "import Velmora.Ombrix 1.0\nApp {}\n");

        MessageCapture capture;
        QQmlEngine engine;
        QQmlComponent component(&engine, QUrl::fromLocalFile(dir.filePath("main.qml")));
        // Declared after the engine, so it is destroyed before it. The environment has to be in
        // place as soon as create() returns.
        QScopedPointer<QObject> object(component.create());
        QVERIFY2(object, qPrintable(component.errorString()));

        // The JSON number 5 arrives as the text "5".
        QCOMPARE(qgetenv("MY_VAR"), QByteArray("5"));
        QCOMPARE(qgetenv("ld_preload"), QByteArray("kept"));
        QCOMPARE(qgetenv("MY_QT_PLUGIN_PATH"), QByteArray("kept"));
        QVERIFY(!qEnvironmentVariableIsSet("QT_QPA_X"));
        QCOMPARE(qgetenv("SPLIT"), QByteArray("kept"));
        for (const QString &name : refused) {
            QCOMPARE(qgetenv(name.toLatin1()), before.value(name));
            // A refused name must also be reported, not just left alone.
            QVERIFY2(capture.contains(QStringLiteral("void App::initializeEnvironment() Refused: \"%1\"").arg(name),
                                      QStringLiteral("Velmora.Ombrix.Core")),
                     qPrintable(name));
        }
    }
};

int main(int argc, char *argv[])
{
    QGuiApplication application(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Velmora"));
    QCoreApplication::setApplicationName(QStringLiteral("tst_app"));
    TestApp test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_app.moc"
