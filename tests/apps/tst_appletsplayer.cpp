/*
 * Exercises the applet player's command line parser, its stored settings, its single registration
 * and its view under Qt Test. Qt Test calls init before every test function and data row, so
 * settings stored by one can't reach the next. The view tests build an AppletsPlayer first and an
 * AppView on it second, so the view goes away before the player it points to. main sets the names
 * that default QSettings objects depend on, and it also serves as the child program that the
 * two-player test starts.
 */
#include "../common/messagecapture.h"

#include "appletsplayer.h"
#include "appletsruntime.h"
#include "appview.h"

#include <QGuiApplication>
#include <QProcess>
#include <QQmlContext>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

class TestAppletsPlayer : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // A default QSettings works on the store named by the organization and application names
        // set in main, so those must be set before any test runs. sync then writes the emptied
        // store out.
        QSettings().clear();
        QSettings().sync();
    }

    // Each row gives the arguments and stored settings that go in, then the values expected from
    // the parser. In the showState column, 8 is the result when no usable word is given.
    void parser_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QVariantMap>("settings");
        QTest::addColumn<QString>("appletPath");
        QTest::addColumn<int>("showState");
        QTest::addColumn<bool>("showSplash");
        QTest::addColumn<bool>("frameless");
        QTest::addColumn<QStringList>("importPaths");
        QTest::addColumn<QString>("homePath");

        const QVariantMap none;
        QTest::newRow("nothing") << QStringList() << none << QString() << 8 << true << false << QStringList()
                                 << QString();
        // With several positional arguments the first one is the applet path: "a" and "b" give
        // "a".
        QTest::newRow("two sources") << QStringList{"a", "b"} << none << "a" << 8 << true << false
                                     << QStringList() << QString();
        // The words are matched without regard to case: MAXIMIZED, minimized and Normal are all
        // recognized, both as --show=word and as two separate arguments.
        QTest::newRow("maximized") << QStringList{"--show=MAXIMIZED"} << none << QString() << 2 << true << false
                                   << QStringList() << QString();
        QTest::newRow("minimized") << QStringList{"--show", "minimized"} << none << QString() << 1 << true
                                   << false << QStringList() << QString();
        QTest::newRow("normal") << QStringList{"--show=Normal"} << none << QString() << 0 << true << false
                                << QStringList() << QString();
        QTest::newRow("default word") << QStringList{"--show=default"} << none << QString() << 8 << true << false
                                      << QStringList() << QString();
        // An unknown word is no parse error. It gives 8, just as a missing option does.
        QTest::newRow("other word") << QStringList{"--show=tiny"} << none << QString() << 8 << true << false
                                    << QStringList() << QString();
        // A stored show value has no effect while --show is absent: the result stays 8 and not the
        // 4 of fullscreen.
        QTest::newRow("setting without option") << QStringList() << QVariantMap{{"show", "fullscreen"}}
                                                << QString() << 8 << true << false << QStringList() << QString();
        // An option that is present but empty hands the choice to the stored setting, so
        // fullscreen gives 4 here.
        QTest::newRow("empty option takes setting") << QStringList{"--show="} << QVariantMap{{"show", "fullscreen"}}
                                                    << QString() << 4 << true << false << QStringList() << QString();
        // The flag wins over a stored false. The next row shows that a stored true is enough
        // without the flag, unlike the show setting.
        QTest::newRow("nosplash flag") << QStringList{"--nosplash"} << QVariantMap{{"nosplash", false}} << QString()
                                       << 8 << false << false << QStringList() << QString();
        QTest::newRow("nosplash setting") << QStringList() << QVariantMap{{"nosplash", true}} << QString() << 8
                                          << false << false << QStringList() << QString();
        QTest::newRow("frameless flag") << QStringList{"--frameless"} << none << QString() << 8 << true << true
                                        << QStringList() << QString();
        QTest::newRow("frameless setting") << QStringList() << QVariantMap{{"frameless", true}} << QString() << 8
                                           << true << true << QStringList() << QString();
        // Import paths keep their command line order in both spellings, and "app" is still found
        // as the applet path between two options.
        QTest::newRow("imports and home") << QStringList{"--import", "x", "app", "--import=y", "--home", "/h"} << none
                                          << "app" << 8 << true << false << QStringList{"x", "y"} << "/h";
    }

    void parser()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QVariantMap, settings);
        {
            // The inner block ends the life of this QSettings, which writes its values out before
            // the parser is built.
            QSettings store;
            for (auto it = settings.constBegin(); it != settings.constEnd(); ++it)
                store.setValue(it.key(), it.value());
        }
        AppletsCommandLineParser parser;
        // The first entry stands for the program name, as in QCoreApplication::arguments().
        // Without it the first real argument would be taken for that name.
        QVERIFY(parser.parse(QStringList{"ombrix-player"} + arguments));
        QTEST(parser.appletPath(), "appletPath");
        QTEST(parser.showState(), "showState");
        QTEST(parser.showSplash(), "showSplash");
        QTEST(parser.frameless(), "frameless");
        QTEST(parser.importPaths(), "importPaths");
        QTEST(parser.homePath(), "homePath");
    }

    // Follows each setting through its setter, its getter and its change signal. The setters store
    // trimmed text, and blank text removes the key.
    void playerSettings()
    {
        AppletsPlayerSettings settings;
        QVERIFY(settings.portalUrl().startsWith(QLatin1String("https://")));
        const QString defaultUrl = settings.portalUrl();

        QSignalSpy urlSpy(&settings, &AppletsPlayerSettings::portalUrlChanged);
        settings.setPortalUrl(QStringLiteral("  https://portal.test/  "));
        QCOMPARE(settings.portalUrl(), QStringLiteral("https://portal.test/"));
        // Only spaces are left, so the key is removed and the getter returns the default address
        // again.
        settings.setPortalUrl(QStringLiteral("   "));
        QVERIFY(!settings.contains(QStringLiteral("portal/url")));
        QCOMPARE(settings.portalUrl(), defaultUrl);
        // One signal came from storing the address and one from clearing it.
        QCOMPARE(urlSpy.count(), 2);

        QSignalSpy userSpy(&settings, &AppletsPlayerSettings::portalUsernameChanged);
        settings.setPortalUsername(QStringLiteral(" someone "));
        QCOMPARE(settings.portalUsername(), QStringLiteral("someone"));
        QCOMPARE(userSpy.count(), 1);

        QSignalSpy scaleSpy(&settings, &AppletsPlayerSettings::displayScaleChanged);
        QCOMPARE(settings.displayScale(), 0.0);
        settings.setDisplayScale(1.5);
        // Storing the same value again signals again: the setter doesn't compare with the old
        // value, so the count is 2. setHome below behaves the same way.
        settings.setDisplayScale(1.5);
        QCOMPARE(scaleSpy.count(), 2);
        QCOMPARE(settings.displayScale(), 1.5);

        QSignalSpy homeSpy(&settings, &AppletsPlayerSettings::homeChanged);
        // The argument is returned only while no home is stored. After setHome the stored path
        // wins.
        QCOMPARE(settings.home(QStringLiteral("/fallback")), QStringLiteral("/fallback"));
        settings.setHome(QStringLiteral("/h"));
        settings.setHome(QStringLiteral("/h"));
        QCOMPARE(homeSpy.count(), 2);
        QCOMPARE(settings.home(), QStringLiteral("/h"));
        settings.setHome(QStringLiteral(" "));
        QVERIFY(!settings.contains(QStringLiteral("home")));

        // The tilde comes back as plain text, so a caller can't use the default as a file path
        // without expanding it.
        QCOMPARE(settings.dataPath(), QStringLiteral("~/Velmora/Zintara/Data"));
    }

    // Walks through one registration cycle: created on demand, returned again, destroyed, then
    // replaced by a player built directly.
    void registration()
    {
        MessageCapture capture;
        AppletsPlayer *first = AppletsRuntime::appletsPlayer();
        QVERIFY(first);
        QVERIFY(capture.contains(QStringLiteral("Applet player is NULL, creating default player instance")));
        QCOMPARE(AppletsRuntime::appletsPlayer(), first);
        // C++ ownership keeps the QML garbage collector from deleting the player, so the delete
        // below is the only one.
        QCOMPARE(QQmlEngine::objectOwnership(first), QQmlEngine::CppOwnership);
        delete first;
        // The application property must not keep a pointer to the deleted player, or a later
        // lookup would return it.
        QVERIFY(!qApp->property("AppletsPlayer").value<QObject *>());

        // A destroyed player is never handed out, and a new one may register.
        AppletsPlayer second;
        QCOMPARE(AppletsRuntime::appletsPlayer(), &second);
    }

    // A second player ends the whole process, so the test starts its own executable again as a
    // child and examines how that ends.
    void secondPlayerIsFatal()
    {
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // main looks for this variable and builds two players instead of running the tests, which
        // also keeps the child from starting children of its own.
        environment.insert(QStringLiteral("OMBRIX_TWO_PLAYERS"), QStringLiteral("1"));
        child.setProcessEnvironment(environment);
        child.start(QCoreApplication::applicationFilePath(), QStringList());
        QVERIFY(child.waitForFinished(30000));
        // A fatal message may show up as a crash or as a nonzero exit code, depending on the
        // platform, so either is accepted.
        QVERIFY(child.exitStatus() == QProcess::CrashExit || child.exitCode() != 0);
        QVERIFY2(child.readAllStandardError().contains("AppletsRuntime already initialized"), "no fatal message");
    }

    void onlineState()
    {
        AppletsPlayer player;
        auto *network = player.findChild<Network *>();
        QVERIFY(network);
        QSignalSpy spy(&player, &AppletsPlayer::onlineStateChanged);
        // Emitting the signal of the player's Network child by hand tests the forwarding without a
        // real change of connection.
        emit network->onlineStateChanged(false);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.first().first().toBool(), false);
    }

    // Relative paths are placed under ../Resources beside the executable's folder by joining text:
    // "a/../b" keeps its dots. Absolute paths and resource paths starting with a colon come back
    // unchanged.
    void adjustPath_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("adjusted");
        const QString dir = QCoreApplication::applicationDirPath();
        QTest::newRow("relative") << "imports" << dir + "/../Resources/imports";
        QTest::newRow("relative nested") << "a/../b" << dir + "/../Resources/a/../b";
        QTest::newRow("absolute") << "/usr/lib/qml" << "/usr/lib/qml";
        QTest::newRow("resource") << ":/imports" << ":/imports";
    }

    void adjustPath()
    {
        QFETCH(QString, path);
        QTEST(AppView::adjustPath(path), "adjusted");
    }

    void importPathsWithoutQmlFolder()
    {
        // The expected list holds only while no qml folder stands beside the executable, so this
        // is checked first.
        QVERIFY(!QFileInfo::exists(QCoreApplication::applicationDirPath() + "/qml"));
        // A plain engine supplies the paths that Qt adds by itself, which differ between machines.
        // They are subtracted below.
        const QStringList before = QQmlEngine().importPathList();
        AppletsPlayer player;
        QVERIFY(player.commandLineParser()->parse(QStringList{"ombrix-player"}));
        AppView view(&player);
        QStringList added = view.engine()->importPathList();
        for (const QString &path : before)
            added.removeOne(path);
        // removeOne takes away one occurrence per path, so a default path added twice would remain
        // and fail this comparison.
        QCOMPARE(added, QStringList{"qrc:/imports"});
    }

    void importOptionGoesFirst()
    {
        QTemporaryDir dir;
        AppletsPlayer player;
        // Parsing comes before the view is built, because the import paths are expected in the
        // engine right after construction.
        QVERIFY(player.commandLineParser()->parse(
            QStringList{"ombrix-player", "--import", dir.path(), "--import", dir.filePath("missing")}));
        AppView view(&player);
        const QStringList paths = view.engine()->importPathList();
        // An existing folder goes ahead of Qt's own paths, so its modules are found first. The
        // folder that doesn't exist is left out.
        QCOMPARE(paths.first(), dir.path());
        QVERIFY(!paths.contains(dir.filePath("missing")));
    }

    void warningBatches()
    {
        AppletsPlayer player;
        AppView view(&player);
        // Capturing starts after the view is built, so the message count below covers only the
        // onWarnings calls.
        MessageCapture capture;

        QQmlError first;
        first.setUrl(QUrl(QStringLiteral("file:///a.qml")));
        first.setLine(3);
        first.setColumn(7);
        first.setDescription(QStringLiteral("first"));
        QQmlError second = first;
        second.setDescription(QStringLiteral("second"));
        QQmlError third = first;
        third.setDescription(QStringLiteral("third"));

        view.onWarnings({first, second});
        QCOMPARE(view.warnings().size(), 2);
        // A new batch replaces the old one: two entries, then one, not three.
        view.onWarnings({third});
        QCOMPARE(view.warnings().size(), 1);
        const QVariantMap map = view.warnings().first().toMap();
        QCOMPARE(map.value("url").toUrl(), QUrl(QStringLiteral("file:///a.qml")));
        QCOMPARE(map.value("line").toInt(), 3);
        QCOMPARE(map.value("column").toInt(), 7);
        QCOMPARE(map.value("description").toString(), QStringLiteral("third"));
        QCOMPARE(map.value("text").toString(), third.toString());
        QCOMPARE(map.value("context").toString(), QString());
        // The log keeps what the list drops: two messages from the first batch and one from the
        // second make 3.
        QCOMPARE(capture.texts(QStringLiteral("Velmora.Ombrix.Player"), QtWarningMsg).size(), 3);
        QVERIFY(capture.contains(QStringLiteral("Text: \"") + third.toString()));

        // Without a player nothing is recorded.
        AppView orphan(nullptr);
        orphan.onWarnings({first});
        QVERIFY(orphan.warnings().isEmpty());
    }

    // An app that logs while it is destroyed: the view takes the warnings while it is still whole.
    void warningsWhileDestroyed()
    {
        QTemporaryDir dir;
        // An empty JSON object and a main.qml are all that loadApplet needs to accept this folder.
        QFile info(dir.filePath("appinfo.json"));
        QVERIFY(info.open(QIODevice::WriteOnly));
        info.write("{}");
        info.close();
        QFile main(dir.filePath("main.qml"));
        QVERIFY(main.open(QIODevice::WriteOnly));
        // The undefined function is called only when the component is destroyed, so the warning
        // can't arise during loading.
        main.write("import QtQuick 2.15\nimport Velmora.Ombrix 1.0\n"
                   "App { Component.onDestruction: missingFunction() }\n");
        main.close();

        AppletsPlayer player;
        MessageCapture capture;
        // The view lives on the heap so that it can be deleted while the capture is still
        // listening.
        auto *view = new AppView(&player);
        QVERIFY(view->loadApplet(dir.path()));
        QVERIFY(view->rootObject());
        delete view;
        bool logged = false;
        for (const QString &text : capture.texts(QStringLiteral("Velmora.Ombrix.Player"), QtWarningMsg))
            logged = logged || text.contains(QLatin1String("missingFunction is not defined"));
        QVERIFY(logged);
    }

    void loadAppletRefusesNoApp()
    {
        QTemporaryDir dir;
        AppletsPlayer player;
        AppView view(&player);
        // The folder exists but is empty, so loading is refused. The version properties are
        // expected in the root context even so.
        QVERIFY(!view.loadApplet(dir.path()));
        QCOMPARE(view.rootContext()->contextProperty("productVersion").toString(), QStringLiteral("1.2.15"));
        QCOMPARE(view.rootContext()->contextProperty("buildNum").toString(), QStringLiteral("1.2.15"));
        QVERIFY(!player.startApplet(dir.filePath("missing")));
    }
};

int main(int argc, char *argv[])
{
    QGuiApplication application(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Velmora"));
    QCoreApplication::setApplicationName(QStringLiteral("tst_appletsplayer"));
    // This is the child's path for secondPlayerIsFatal. The second constructor should end the
    // process, and reaching return 0 makes the parent's check of the exit code fail.
    if (qEnvironmentVariableIsSet("OMBRIX_TWO_PLAYERS")) {
        AppletsPlayer first;
        AppletsPlayer second;
        return 0;
    }
    TestAppletsPlayer test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_appletsplayer.moc"
