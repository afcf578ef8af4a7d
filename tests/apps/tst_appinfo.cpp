/*
 * Tests AppInfo directly in C++ on small app folders built in a temporary directory, on
 * compiled-in resources and on maps shaped like portal results. Most cases write files, build an
 * AppInfo from the path or map, and compare its answers and logged messages. The update cases also
 * set file times, since these decide whether an app counts as outdated or locally edited.
 */
#include "appfilter.h"
#include "appinfo.h"
#include "messagecapture.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

// Native operations of AppInfo that QML does not reach: the app test, the map constructor and
// the update test.
class TestAppInfo : public QObject
{
    Q_OBJECT

private:
    // Shared by all tests and deleted with this object; tests that need other content than
    // initTestCase() writes use folder names of their own.
    QTemporaryDir m_dir;

    // The default content is the smallest valid JSON object. Returning the full path lets a call
    // be nested in stamp().
    QString write(const QString &relative, const QByteArray &data = "{}")
    {
        const QString path = m_dir.filePath(relative);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write(data);
        return path;
    }

    // Must come after the content is written, because writing sets the modification time to now.
    // ReadWrite leaves the content as it is.
    static void stamp(const QString &path, qint64 seconds)
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        const QDateTime time = QDateTime::fromSecsSinceEpoch(seconds);
        QVERIFY(file.setFileTime(time, QFileDevice::FileModificationTime));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        Q_INIT_RESOURCE(OmbrixAppsTestData);
        write("app/appinfo.json");
        write("app/other.qml", "Item {}");
        // A JSON file in a folder without appinfo.json, to show that the suffix alone does not
        // make an app.
        write("cache/abc.json");
        write("plain/readme.txt", "x");
    }

    // The rows pin down the rule: a path ending in .qml counts in either letter case, even when
    // nothing is there, while other files and folders need an app around them. "app" holds an
    // appinfo.json; "plain" holds only a text file.
    void exists_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("exists");
        QTest::newRow("app folder") << m_dir.filePath("app") << true;
        QTest::newRow("file of an app folder") << m_dir.filePath("app/other.qml") << true;
        QTest::newRow("missing qml file") << m_dir.filePath("nowhere/missing.qml") << true;
        QTest::newRow("QML suffix in capitals") << m_dir.filePath("nowhere/missing.QML") << true;
        QTest::newRow("json beside no app") << m_dir.filePath("cache/abc.json") << false;
        QTest::newRow("folder without app") << m_dir.filePath("plain") << false;
        QTest::newRow("file beside no app") << m_dir.filePath("plain/readme.txt") << false;
        QTest::newRow("resource folder") << QStringLiteral("qrc:/apps/a") << true;
        QTest::newRow("resource path") << QStringLiteral(":/apps/a") << true;
        QTest::newRow("missing resource") << QStringLiteral("qrc:/apps/b") << false;
        // The same resource as two rows above, but the scheme is recognised only in lower case.
        QTest::newRow("upper-case scheme stays") << QStringLiteral("QRC:/apps/a") << false;
    }

    void exists()
    {
        QFETCH(QString, path);
        QFETCH(bool, exists);
        QCOMPARE(AppInfo::exists(path), exists);
    }

    void portalResult()
    {
        // An item known only from the portal: it has an id and a title but no path, so every write
        // without a target has nowhere to go.
        const QVariantMap item{{"id", "abc123"}, {"title", "Portal"}, {"thumbnailUrl", "http://127.0.0.1:9/t?token=x"}};
        AppInfo info(item);
        QVERIFY(info.path().isEmpty());
        QVERIFY(!info.isLocal());
        QVERIFY(info.isPublished());
        QCOMPARE(info.thumbnail(), QUrl("http://127.0.0.1:9/t?token=x"));
        // The title "Portal" sorts in lower case.
        QCOMPARE(info.sortKey(), QString("portal"));
        QVERIFY(!info.hasFolder());

        MessageCapture capture;
        QVERIFY(!info.writeItemInfo());
        QVERIFY(!info.writeLocalInfo());
        QVERIFY(!info.writeAppInfo());
        QCOMPARE(capture.count("bool AppInfo::writeAppInfo() No app folder, not writing"), 1);
        // With an empty path, a careless join would yield the bare name "iteminfo.json" and write
        // into the working folder.
        QVERIFY(!QFile::exists(QDir::current().filePath("iteminfo.json")));
        // An explicit target is not the working folder.
        QVERIFY(info.writeItemInfo(m_dir.filePath("copy.json")));
    }

    // Portal numbers out of int's range, read as ratings.
    void ratings_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<int>("rating");
        // Fractions are cut, not rounded: 4.75 gives 4. 1e12 is beyond 2147483647, and converting
        // such a double to int directly is undefined in C++, so the limits are expected instead.
        QTest::newRow("fraction") << QVariant(4.75) << 4;
        QTest::newRow("huge") << QVariant(1e12) << std::numeric_limits<int>::max();
        QTest::newRow("hugely negative") << QVariant(-1e12) << std::numeric_limits<int>::min();
        QTest::newRow("text") << QVariant("abc") << 0;
    }

    void ratings()
    {
        QFETCH(QVariant, value);
        QFETCH(int, rating);
        // Both fields get the same value, so each row checks the two getters at once.
        const AppInfo info(QVariantMap{{"id", "r1"}, {"avgRating", value}, {"numRatings", value}});
        QCOMPARE(info.avgRating(), rating);
        QCOMPARE(info.numRatings(), rating);
    }

    void notLocal()
    {
        // This folder exists but has no appinfo.json, which gives a different message from having
        // no folder at all.
        AppInfo info(m_dir.filePath("plain"));
        MessageCapture capture;
        QVERIFY(!info.writeAppInfo());
        QCOMPARE(capture.count("bool AppInfo::writeAppInfo() Not a local app"), 1);
    }

    // A downloaded folder: archive files older than the item, "iteminfo.json" and the thumbnail
    // stamped with the item's "modified" cut to whole seconds.
    void statusUpdate_data()
    {
        QTest::addColumn<QVariantMap>("entry");
        QTest::addColumn<qint64>("localEdit");
        QTest::addColumn<bool>("updateAvailable");
        QTest::addColumn<bool>("updatedLocally");
        // In milliseconds; the files are stamped 1700000000 s, so 123 ms are lost. Compared
        // exactly, a fresh download would look older than its own portal item.
        const qint64 ms = 1700000000123;
        QTest::newRow("fresh download, ms in the portal time") << QVariantMap{{"modified", ms}} << qint64(0) << false << false;
        // 5000 ms later falls into another whole second, 1700000005, and so counts as newer.
        QTest::newRow("portal newer") << QVariantMap{{"modified", ms + 5000}} << qint64(0) << true << false;
        // Gives 1700000060, one minute after the stamp of iteminfo.json.
        QTest::newRow("edited locally") << QVariantMap{{"modified", ms}} << ms / 1000 + 60 << false << true;
        // Numbers parsed from JSON arrive as doubles and must behave like the integer.
        QTest::newRow("modified as double") << QVariantMap{{"modified", double(ms)}} << qint64(0) << false << false;
        QTest::newRow("modified missing") << QVariantMap{{"id", "x"}} << qint64(0) << false << false;
        // Digits in a string are not taken as a time, so the entry reports no update, just as when
        // the field is missing.
        QTest::newRow("modified not a number") << QVariantMap{{"modified", "1700000000123"}} << qint64(0) << false << false;
    }

    void statusUpdate()
    {
        QFETCH(QVariantMap, entry);
        QFETCH(qint64, localEdit);
        QFETCH(bool, updateAvailable);
        QFETCH(bool, updatedLocally);

        const qint64 seconds = 1700000000;
        // The data tag gives each row its own folder, so file times from one row cannot affect the
        // next.
        const QString folder = QStringLiteral("download-") + QTest::currentDataTag();
        // One day before the item's stamp, so untouched app files are older than iteminfo.json and
        // do not look edited.
        stamp(write(folder + "/appinfo.json"), seconds - 86400);
        stamp(write(folder + "/main.qml", "Item {}"), seconds - 86400);
        stamp(write(folder + "/iteminfo.json", "{\"id\": \"x\", \"modified\": 1700000000123}"), seconds);
        stamp(write(folder + "/thumbnail.png", "png"), seconds);
        // 0 means no edit; otherwise main.qml becomes newer than iteminfo.json.
        if (localEdit)
            stamp(m_dir.filePath(folder + "/main.qml"), localEdit);

        AppInfo info(m_dir.filePath(folder));
        QVERIFY(info.isLocal());
        QSignalSpy status(&info, &AppInfo::statusChanged);
        QVERIFY(info.statusUpdate(entry));
        QCOMPARE(info.isUpdateAvailable(), updateAvailable);
        QCOMPARE(info.isUpdatedLocally(), updatedLocally);
        // At least one signal is required; the exact number is left open.
        QVERIFY(status.count() >= 1);
    }

    // Unknown apps never reach the list's scan (a mask of 0 names no folder), so here alone.
    void filterUnknownType()
    {
        write("unknown/appinfo.json", "{\"type\": \"widget\"}");
        AppInfo unknown(m_dir.filePath("unknown"));
        AppInfo app(m_dir.filePath("app"));
        QCOMPARE(unknown.type(), AppInfo::Unknown);
        // A new filter refuses the unknown app and takes the ordinary one, mask 0 turns both
        // answers round, and mask 7 refuses the unknown app again.
        AppFilter filter;
        QVERIFY(!filter.matches(&unknown));
        QVERIFY(filter.matches(&app));
        filter._setTypes(0);
        QVERIFY(filter.matches(&unknown));
        QVERIFY(!filter.matches(&app));
        filter._setTypes(7);
        QVERIFY(!filter.matches(&unknown));
    }

    void defaultThumbnail()
    {
        QVERIFY(QFile::exists(":/images/defaultThumbnail.png"));
        // An empty file would pass the check for existence, so the size is tested too.
        QVERIFY(QFileInfo(":/images/defaultThumbnail.png").size() > 0);
    }

    void statusUpdateEmpty()
    {
        AppInfo info(m_dir.filePath("app"));
        MessageCapture capture;
        // An empty entry still returns true; it is only logged, and both flags stay false.
        QVERIFY(info.statusUpdate(QVariantMap()));
        QCOMPARE(capture.count("bool AppInfo::statusUpdate(const QVariantMap &) Cache entry empty"), 1);
        QVERIFY(!info.isUpdateAvailable());
        QVERIFY(!info.isUpdatedLocally());
    }
};

// Runs with a core application only, so no display is needed.
QTEST_GUILESS_MAIN(TestAppInfo)
#include "tst_appinfo.moc"
