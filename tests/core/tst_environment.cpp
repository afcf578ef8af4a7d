/*
 * Checks Environment, StandardPaths and Device from two sides: what scripts and C++ callers get
 * back, and what the process, its children and Qt itself report for the same data. The script rows
 * run as JavaScript against one Environment published as env, while other tests also call C++
 * directly and compare with qgetenv(), a shell or Qt's own classes. Variables live in the process
 * environment, so a value set in one test function is still there in the next unless it is
 * replaced or removed.
 */
#include "../common/messagecapture.h"

#include "device.h"
#include "environment.h"
#include "filefolder.h"
#include "standardpaths.h"

#include <QGeoPositionInfoSource>
#include <QJSEngine>
#include <QProcess>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QtTest>

// Environment, standard paths and device as QML and the rest of the process see them.
class TestEnvironment : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        m_Engine.globalObject().setProperty("env", m_Engine.newQObject(&m_Environment));
        // newQObject() leaves a parentless object to the JavaScript garbage collector. This one is
        // a member of the test, so a collection would delete memory that was not allocated on its
        // own.
        QQmlEngine::setObjectOwnership(&m_Environment, QQmlEngine::CppOwnership);
    }

    void script_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("expected");
        QTest::newRow("unset") << "env.value('OMBRIX_UNSET')" << "";
        // The default comes back with its own type: a 5 turned into text would give "string5".
        QTest::newRow("unset default") << "typeof env.value('OMBRIX_UNSET', 5) + env.value('OMBRIX_UNSET', 5)" << "number5";
        // A variable set to nothing still counts as set, so its empty text wins over the default
        // 5.
        QTest::newRow("empty default") << "env.setValue('OMBRIX_EMPTY', ''); env.value('OMBRIX_EMPTY', 5)" << "";
        QTest::newRow("null on unset") << "String(env.setValue('OMBRIX_N', null)) + env.isSet('OMBRIX_N')" << "undefinedfalse";
        QTest::newRow("number") << "env.setValue('OMBRIX_NUM', 'old'); env.setValue('OMBRIX_NUM', 42) + env.value('OMBRIX_NUM')" << "old42";
        QTest::newRow("remove unset") << "String(env.remove('OMBRIX_UNSET'))" << "undefined";
        QTest::newRow("remove") << "env.setValue('OMBRIX_R', 'r'); env.remove('OMBRIX_R') + env.isSet('OMBRIX_R')" << "rfalse";
        // The leading '' makes + join text; without it, true + true would be the number 2.
        QTest::newRow("isEmpty") << "env.setValue('OMBRIX_E', ''); '' + env.isSet('OMBRIX_E') + env.isEmpty('OMBRIX_E')" << "truetrue";
        QTest::newRow("utf8") << "env.setValue('OMBRIX_U', 'Zo\\u00eb'); env.value('OMBRIX_U')" << QString::fromUtf8("Zoë");
    }

    void script()
    {
        QFETCH(QString, script);
        QFETCH(QString, expected);
        const QJSValue result = m_Engine.evaluate(script);
        // evaluate() returns a thrown exception as an error value, so without this check a broken
        // script would show up as a plain text mismatch.
        QVERIFY2(!result.isError(), qPrintable(result.toString()));
        QCOMPARE(result.toString(), expected);
    }

    void signalsAndSystem()
    {
        QSignalSpy spy(&m_Environment, &Environment::valueChanged);
        m_Engine.evaluate("env.setValue('OMBRIX_S', null)");
        // Setting null on an unset name still emits once, and the signal carries an empty text,
        // not null, whose text would be "null".
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).toString(), QString("OMBRIX_S"));
        QCOMPARE(spy.at(0).at(1).value<QJSValue>().toString(), QString(""));
        m_Engine.evaluate("env.setValue('OMBRIX_S', 'seen')");
        QCOMPARE(spy.at(1).at(1).value<QJSValue>().toString(), QString("seen"));
        m_Engine.evaluate("env.remove('OMBRIX_S')");
        // remove() emits no valueChanged: the count stays at the two setValue() calls.
        QCOMPARE(spy.count(), 2);

        m_Environment.setValue("OMBRIX_CHILD", QJSValue(QStringLiteral("from parent")));
        QCOMPARE(qgetenv("OMBRIX_CHILD"), QByteArray("from parent"));
        QProcess shell;
        // The inner quotes keep the value one argument: unquoted, printf %s would get two and
        // print "fromparent". It adds no newline, so the bytes compare exactly.
        shell.start("/bin/sh", {"-c", "printf %s \"$OMBRIX_CHILD\""});
        QVERIFY(shell.waitForFinished(10000));
        QCOMPARE(shell.readAllStandardOutput(), QByteArray("from parent"));
    }

    void invalidNames()
    {
        // The system stores this as OMBRIX_A=B=x, which a search for the name OMBRIX_A=B could
        // take for its own entry with the value x.
        qputenv("OMBRIX_A", "B=x");
        MessageCapture capture;
        capture.setForward(false);
        // The system reads a name only up to a NUL: "OMBRIX_A\0B" would be OMBRIX_A.
        const QString withNul = QStringLiteral("OMBRIX_A") + QChar(0) + QStringLiteral("B");
        for (const QString &name : {QString(), QStringLiteral("OMBRIX_A=B"), withNul}) {
            QSignalSpy spy(&m_Environment, &Environment::valueChanged);
            QVERIFY(m_Environment.setValue(name, QJSValue(QStringLiteral("y"))).isUndefined());
            QVERIFY(m_Environment.remove(name).isUndefined());
            QVERIFY(!m_Environment.isSet(name));
            QVERIFY(m_Environment.isEmpty(name));
            QCOMPARE(m_Environment.value(name, "d").toString(), QString("d"));
            QCOMPARE(spy.count(), 0);
        }
        QCOMPARE(qgetenv("OMBRIX_A"), QByteArray("B=x"));
        // Three names times the two changing calls, setValue() and remove(), make 6; a warning
        // from isSet(), isEmpty() or value() would raise the count.
        QCOMPARE(capture.texts("Velmora.Ombrix.Core", QtWarningMsg).filter("Invalid variable name:").size(), 6);
        QVERIFY(capture.texts("Velmora.Ombrix.Core").first().startsWith(
            "QJSValue Environment::setValue(const QString &, const QJSValue &) Invalid variable name:"));
    }

    void setValues()
    {
        qputenv("OMBRIX_KEEP", "");
        qunsetenv("OMBRIX_NEW");
        // With false as the last argument a variable that is set, even to nothing, keeps its
        // value, and an unset one is filled in; 7 arrives as the text "7".
        Environment::setValues({{"OMBRIX_KEEP", "changed"}, {"OMBRIX_NEW", 7}}, false);
        QCOMPARE(qgetenv("OMBRIX_KEEP"), QByteArray(""));
        QCOMPARE(qgetenv("OMBRIX_NEW"), QByteArray("7"));
        Environment::setValues({{"OMBRIX_KEEP", "changed"}}, true);
        QCOMPARE(qgetenv("OMBRIX_KEEP"), QByteArray("changed"));

        // A name with "=" would change another variable; an empty one is no name.
        qputenv("OMBRIX_A", "B=x");
        MessageCapture capture;
        capture.setForward(false);
        Environment::setValues({{"OMBRIX_A=B", "y"}, {QString(), "z"}, {"OMBRIX_NEXT", "n"},
                                {QStringLiteral("OMBRIX_A") + QChar(0), "w"}}, true);
        QCOMPARE(qgetenv("OMBRIX_A"), QByteArray("B=x"));
        // A bad name is skipped on its own: OMBRIX_NEXT from the same call is set.
        QCOMPARE(qgetenv("OMBRIX_NEXT"), QByteArray("n"));
        QCOMPARE(capture.texts("Velmora.Ombrix.Core", QtWarningMsg).filter("Invalid variable name:").size(), 3);
    }

    void standardPaths()
    {
        const QString home = QDir::homePath();
        QDir(home).mkpath("Bilder");
        // HOME and XDG_CONFIG_HOME are both written to here, and the folder named by the latter
        // must exist already, as open() creates no folders.
        QFile dirs(qEnvironmentVariable("XDG_CONFIG_HOME") + "/user-dirs.dirs");
        QVERIFY(dirs.open(QIODevice::WriteOnly));
        dirs.write("XDG_PICTURES_DIR=\"$HOME/Bilder\"\n");
        dirs.close();

        StandardPaths paths;
        QScopedPointer<FileFolder> pictures(paths.writableFolder(StandardPaths::PicturesLocation));
        QVERIFY(pictures);
        QCOMPARE(pictures->path(), home + "/Bilder");
        QCOMPARE(paths.writableLocation(StandardPaths::PicturesLocation), home + "/Bilder");
        QCOMPARE(paths.writableLocation(StandardPaths::GenericConfigLocation), qEnvironmentVariable("XDG_CONFIG_HOME"));
        QScopedPointer<FileFolder> config(paths.defaultFolder(StandardPaths::GenericConfigLocation));
        QCOMPARE(config->path(), qEnvironmentVariable("XDG_CONFIG_HOME"));
        QCOMPARE(paths.locate(StandardPaths::GenericConfigLocation, "user-dirs.dirs"), dirs.fileName());
        QCOMPARE(paths.locateAll(StandardPaths::GenericConfigLocation, "user-dirs.dirs"), QStringList(dirs.fileName()));
        QCOMPARE(paths.locate(StandardPaths::HomeLocation, "Bilder", StandardPaths::LocateDirectory), home + "/Bilder");
        QCOMPARE(paths.displayName(StandardPaths::PicturesLocation), QStandardPaths::displayName(QStandardPaths::PicturesLocation));

        // An unknown location gives a null folder, so callers have to test the pointer.
        const auto unknown = static_cast<StandardPaths::StandardLocation>(99);
        QVERIFY(!paths.writableFolder(unknown));
        QVERIFY(!paths.defaultFolder(unknown));
    }

    void device()
    {
        // Qt Positioning hides its untestable sources (all of them here) while Qt Test runs.
        qunsetenv("QT_QTESTLIB_RUNNING");
        Device device;
        const QStringList sources = device.availablePositionSources();
        QCOMPARE(sources, QGeoPositionInfoSource::availableSources());
        // Two empty lists would also be equal above; these names prove that plugins were found.
        for (const char *name : {"geoclue", "geoclue2", "serialnmea"})
            QVERIFY2(sources.contains(QString::fromLatin1(name)), qPrintable(sources.join(",")));
        QCOMPARE(device.property("availablePositionSources").toStringList(), sources);
    }

private:
    QJSEngine m_Engine;
    Environment m_Environment;
};

QTEST_GUILESS_MAIN(TestEnvironment)
#include "tst_environment.moc"
