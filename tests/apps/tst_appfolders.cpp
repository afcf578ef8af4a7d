#include "../common/messagecapture.h"

#include "app.h"
#include "appdependency.h"
#include "appfolders.h"
#include "itempackage.h"

#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

using Trigger = std::function<void()>;
Q_DECLARE_METATYPE(Trigger)

// The folder layout on the test's own empty home: paths, settings keys and what gets created.
class TestAppFolders : public QObject
{
    Q_OBJECT

private:
    static QString root() { return QDir::homePath() + QStringLiteral("/Velmora/Zintara"); }

    static QStringList entries(const QString &path)
    {
        return QDir(path).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }

    static void verifyLayout()
    {
        QCOMPARE(entries(root()), QStringList({".cache", "Apps", "Data", "Modules", "Settings"}));
        QCOMPARE(entries(root() + "/.cache"), QStringList({"packages"}));
    }

private slots:
    void init()
    {
        QSettings().clear();
        QVERIFY(QDir(QDir::homePath() + "/Velmora").removeRecursively());
    }

    // Reading a path creates nothing; create() makes the layout, and again only what is missing.
    void defaultsAndCreate()
    {
        AppFolders folders;
        QCOMPARE(folders.appsFolder().path(), root() + "/Apps");
        QCOMPARE(folders.templatesFolder().path(), root() + "/Templates");
        QCOMPARE(folders.toolsFolder().path(), root() + "/Toolbox");
        QCOMPARE(folders.dataFolder().path(), root() + "/Data");
        QCOMPARE(folders.modulesFolder().path(), root() + "/Modules");
        QCOMPARE(folders.settingsFolder().path(), root() + "/Settings");
        QVERIFY(!QFileInfo::exists(QDir::homePath() + "/Velmora"));

        folders.create();
        verifyLayout();
        QVERIFY(QFile(root() + "/Data/kept.txt").open(QIODevice::WriteOnly));
        QVERIFY(QDir(root() + "/.cache/packages").removeRecursively());
        folders.create();
        verifyLayout();
        QCOMPARE(entries(root() + "/Data"), QStringList({"kept.txt"}));
        QCOMPARE(folders.cacheFolder().path(), root() + "/.cache");
        QCOMPARE(folders.cacheFolder("sub").path(), root() + "/.cache/sub");
        QVERIFY(QFileInfo(root() + "/.cache/sub").isDir());
    }

    // Stored values are taken as stored. Data, Modules and Settings are read once per object, the
    // cache at its first use, the search paths at every call.
    void settingsKeys()
    {
        QTemporaryDir dir;
        QSettings settings;
        settings.setValue("dataPath", dir.filePath("data"));
        settings.setValue("modulesPath", dir.filePath("modules"));
        settings.setValue("settingsPath", "~/settings");
        settings.setValue("cachePath", dir.filePath("cache"));
        settings.setValue("appletsPath", ";" + dir.filePath("apps") + ";/second");
        settings.setValue("templatesPath", "/templates");
        settings.setValue("toolboxPath", "/tools");

        AppFolders folders;
        QCOMPARE(folders.dataFolder().path(), dir.filePath("data"));
        QCOMPARE(folders.modulesFolder().path(), dir.filePath("modules"));
        QCOMPARE(folders.settingsFolder().path(), QStringLiteral("~/settings"));
        QCOMPARE(AppFolders::appsSearchPath(), ";" + dir.filePath("apps") + ";/second");
        QCOMPARE(folders.appsFolder().path(), dir.filePath("apps"));
        QCOMPARE(folders.templatesFolder().path(), QStringLiteral("/templates"));
        QCOMPARE(folders.toolsFolder().path(), QStringLiteral("/tools"));
        QCOMPARE(folders.packagesFolder().path(), dir.filePath("cache/packages"));
        QVERIFY(QFileInfo(dir.filePath("cache/packages")).isDir());

        for (const char *key : {"dataPath", "modulesPath", "settingsPath", "cachePath"})
            settings.setValue(key, "/elsewhere");
        settings.setValue("appletsPath", "/later");
        QCOMPARE(folders.dataFolder().path(), dir.filePath("data"));
        QCOMPARE(folders.modulesFolder().path(), dir.filePath("modules"));
        QCOMPARE(folders.settingsFolder().path(), QStringLiteral("~/settings"));
        QCOMPARE(folders.cacheFolder().path(), dir.filePath("cache"));
        QCOMPARE(folders.appsFolder().path(), QStringLiteral("/later"));
        QCOMPARE(AppFolders().dataFolder().path(), QStringLiteral("/elsewhere"));
        QVERIFY(!QFileInfo::exists(QDir::homePath() + "/Velmora"));
    }

    // A cache that cannot be made is logged and still named: the download that uses it fails
    // with its own error.
    void cacheNotCreated()
    {
        QTemporaryDir dir;
        QFile blocker(dir.filePath("file"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        QSettings().setValue("cachePath", dir.filePath("file/cache"));

        MessageCapture capture;
        capture.setForward(false);
        AppFolders folders;
        QCOMPARE(folders.packagesFolder().path(), dir.filePath("file/cache/packages"));
        const QStringList critical = capture.texts("Velmora.Ombrix.Manager", QtCriticalMsg);
        QCOMPARE(critical.size(), 2);
        QVERIFY(critical.at(0).startsWith("QDir &AppInfoList::cacheDir() Error creating"));
        QVERIFY(critical.at(1).startsWith("QDir AppInfoList::cacheDir(const QString &) Error creating subdir:"));
    }

    void searchPathEntry_data()
    {
        QTest::addColumn<QString>("paths");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("entry");
        QTest::newRow("first") << "/a;/b" << 0 << "/a";
        QTest::newRow("second") << "/a;/b" << 1 << "/b";
        QTest::newRow("past the end") << "/a;/b" << 7 << "/b";
        QTest::newRow("whole text") << ";/a;;/b;" << -1 << ";/a;;/b;";
        QTest::newRow("empty entries dropped") << ";/a;;/b;" << 1 << "/b";
        QTest::newRow("only separators") << ";;" << 0 << "";
        QTest::newRow("empty") << "" << 0 << "";
    }

    void searchPathEntry()
    {
        QFETCH(QString, paths);
        QFETCH(int, index);
        QFETCH(QString, entry);
        QCOMPARE(AppFolders::searchPathEntry(paths, index), entry);
    }

    // Objects that ask for a framework folder create the missing layout on the way.
    void askingCreatesLayout_data()
    {
        QTest::addColumn<Trigger>("trigger");
        QTest::newRow("item package") << Trigger([] { ItemPackage package; });
        QTest::newRow("item exists") << Trigger([] {
            ItemPackage package;
            QVERIFY(QDir(QDir::homePath() + "/Velmora").removeRecursively());
            QVERIFY(!package.exists("0123456789abcdef0123456789abcdef"));
        });
        QTest::newRow("dependency folder") << Trigger([] {
            AppDependency dependency(QVariantMap{{"itemId", "0123456789abcdef0123456789abcdef"}});
            QCOMPARE(dependency.folderPath(), root() + "/Data/0123456789abcdef0123456789abcdef");
        });
        QTest::newRow("app settings") << Trigger([] {
            QTemporaryDir dir;
            QFile main(dir.filePath("main.qml"));
            QVERIFY(main.open(QIODevice::WriteOnly));
            main.write("import Velmora.Ombrix 1.0\nApp {}\n");
            main.close();
            QQmlEngine engine;
            QQmlComponent component(&engine, QUrl::fromLocalFile(main.fileName()));
            QScopedPointer<QObject> object(component.create());
            QVERIFY2(object, qPrintable(component.errorString()));
            QVERIFY(qobject_cast<App *>(object.data())->settings());
        });
    }

    void askingCreatesLayout()
    {
        QFETCH(Trigger, trigger);
        trigger();
        if (QTest::currentTestFailed())
            return;
        verifyLayout();
    }
};

int main(int argc, char *argv[])
{
    QGuiApplication application(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Velmora"));
    QCoreApplication::setApplicationName(QStringLiteral("tst_appfolders"));
    TestAppFolders test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_appfolders.moc"
