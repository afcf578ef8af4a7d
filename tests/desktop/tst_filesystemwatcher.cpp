/*
 * Checks FileSystemWatcher against real files: which paths it takes or refuses, what its lists
 * then hold, which signals come in which order, and what is logged. init() gives every test and
 * data row a fresh folder and points WATCHDIR at it. recordChanges notes the order of the list
 * signals, QSignalSpy catches the signals for single paths, and MessageCapture collects the
 * warnings.
 */
#include "../common/messagecapture.h"
#include "filesystemwatcher.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// silencedWarnings spells this name out again in its filter rule, so both must change together.
const QString fileCategory = QStringLiteral("Velmora.Ombrix.File");

// Creates a missing file and appends to an existing one: "x" followed by "more" leaves "xmore". A
// short write counts as failure.
bool writeFile(const QString &path, const QByteArray &data)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Append) && file.write(data) == data.size();
}

// The change signals in the order they came.
QStringList *recordChanges(FileSystemWatcher *watcher, QObject *context)
{
    // The list lives as long as the context, here the test object, so the returned pointer stays
    // valid after the watcher is gone.
    auto *seen = new QStringList;
    QObject::connect(context, &QObject::destroyed, [seen] { delete seen; });
    QObject::connect(watcher, &FileSystemWatcher::filesChanged, context, [seen] { seen->append("files"); });
    QObject::connect(watcher, &FileSystemWatcher::foldersChanged, context, [seen] { seen->append("folders"); });
    QObject::connect(watcher, &FileSystemWatcher::pathsChanged, context, [seen] { seen->append("paths"); });
    return seen;
}

} // namespace

class TestFileSystemWatcher : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // The new folder exists before the old one is deleted with its contents, so two tests in a
        // row get different paths.
        m_dir.reset(new QTemporaryDir);
        QVERIFY(m_dir->isValid());
        m_root = m_dir->path();
        QVERIFY(QDir(m_root).mkpath("folder"));
        QVERIFY(writeFile(m_root + "/file.txt", "x"));
        qputenv("WATCHDIR", m_root.toUtf8());
    }

    void addPath_data()
    {
        // Qt Test builds the rows before init() runs for them, so m_root does not yet name their
        // folder. $ROOT marks the place, and addPath() fills it in.
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("added");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<QString>("warnedPath");

        const QStringList none;
        QTest::newRow("file") << "$WATCHDIR/file.txt" << true << QStringList{"files", "paths"} << QString();
        QTest::newRow("folder") << "$WATCHDIR/folder" << true << QStringList{"folders", "paths"} << QString();
        // The last column is the path after expansion, as the warning shows it. An unknown
        // variable expands to nothing, so "$NOSUCH/x" further down is reported as "/x".
        QTest::newRow("missing") << "$WATCHDIR/nothing" << false << none << "$ROOT/nothing";
        QTest::newRow("empty") << "" << false << none << "";
        QTest::newRow("dollar alone") << "$" << false << none << "";
        QTest::newRow("unknown variable") << "$NOSUCH" << false << none << "";
        QTest::newRow("unknown variable with a name") << "$NOSUCH/x" << false << none << "/x";
        QTest::newRow("url of the file") << "url:$ROOT/file.txt" << true << QStringList{"files", "paths"} << QString();
        QTest::newRow("qrc url") << "url:qrc:/nothing" << false << none << ":/nothing";
    }

    void addPath()
    {
        QFETCH(QString, path);
        QFETCH(bool, added);
        QFETCH(QStringList, expected);
        QFETCH(QString, warnedPath);
        // Only $ROOT is replaced here; $WATCHDIR is left for the watcher to expand.
        path.replace("$ROOT", m_root);

        FileSystemWatcher watcher;
        QStringList *seen = recordChanges(&watcher, this);
        MessageCapture capture;
        capture.setForward(false);
        // The "url:" prefix selects the QUrl overload and is cut off first: "url:qrc:/nothing"
        // becomes QUrl("qrc:/nothing").
        const bool result = path.startsWith("url:") ? watcher.addPath(QUrl(path.mid(4))) : watcher.addPath(path);
        QCOMPARE(result, added);
        // No event loop runs between the call and this check, so the signals must be emitted
        // within addPath itself.
        QCOMPARE(*seen, expected);
        const QStringList warnings = capture.texts(fileCategory, QtWarningMsg);
        if (added) {
            QVERIFY(warnings.isEmpty());
            QCOMPARE(watcher.paths().size(), 1);
        } else {
            warnedPath.replace("$ROOT", m_root);
            // Exactly one warning is expected, and the URL rows expect the QString signature in it
            // too.
            QCOMPARE(warnings, QStringList{"bool FileSystemWatcher::addPath(const QString &) Path not added \""
                                           + warnedPath + "\""});
            QVERIFY(watcher.paths().isEmpty());
        }
    }

    void duplicateAndRemove()
    {
        FileSystemWatcher watcher;
        QVERIFY(watcher.addPath(m_root + "/folder"));
        // Connected after the first addPath, whose own signals would otherwise be in the list.
        QStringList *seen = recordChanges(&watcher, this);
        MessageCapture capture;
        capture.setForward(false);

        // Three refusals: a duplicate, an existing file that is not watched, and an empty path.
        // Each returns false and logs one warning, and no list signal is sent.
        QVERIFY(!watcher.addPath(m_root + "/folder"));
        QVERIFY(!watcher.removePath(m_root + "/file.txt"));
        QVERIFY(!watcher.removePath(QString()));
        QVERIFY(seen->isEmpty());
        const QString quoted = "\"" + m_root;
        QCOMPARE(capture.texts(fileCategory, QtWarningMsg),
                 QStringList({"bool FileSystemWatcher::addPath(const QString &) Path not added " + quoted + "/folder\"",
                              "bool FileSystemWatcher::removePath(const QString &) Path not removed " + quoted
                                  + "/file.txt\"",
                              "bool FileSystemWatcher::removePath(const QString &) Path not removed \"\""}));

        QVERIFY(watcher.removePath(QUrl::fromLocalFile(m_root + "/folder")));
        QCOMPARE(*seen, QStringList({"folders", "paths"}));
        QVERIFY(watcher.folders().isEmpty());
    }

    // A watched file replaced by a folder on disk is still announced as a file.
    void removeAnnouncesTheListItLeft()
    {
        FileSystemWatcher watcher;
        QVERIFY(watcher.addPath(m_root + "/file.txt"));
        QStringList *seen = recordChanges(&watcher, this);
        // The swap is done without returning to the event loop, so the watcher still lists the
        // path as a file when removePath is called.
        QVERIFY(QFile::remove(m_root + "/file.txt"));
        QVERIFY(QDir(m_root).mkdir("file.txt"));
        QVERIFY(watcher.removePath(m_root + "/file.txt"));
        QCOMPARE(*seen, QStringList({"files", "paths"}));
        QVERIFY(watcher.files().isEmpty());
    }

    void changesOnDisk()
    {
        FileSystemWatcher watcher;
        const QString folder = m_root + "/folder";
        const QString file = m_root + "/file.txt";
        QVERIFY(watcher.addPath(folder));
        QVERIFY(watcher.addPath(file));
        QSignalSpy fileSpy(&watcher, &FileSystemWatcher::fileChanged);
        QSignalSpy folderSpy(&watcher, &FileSystemWatcher::folderChanged);
        QStringList *seen = recordChanges(&watcher, this);

        // A folder watch reports entries, not contents.
        QVERIFY(writeFile(folder + "/new.txt", "1"));
        // Change notices from the system arrive through the event loop, which wait() runs until
        // the signal comes or the time is up.
        QVERIFY(folderSpy.wait());
        QCOMPARE(folderSpy.last().at(0).toString(), folder);
        QVERIFY(seen->isEmpty());

        QVERIFY(writeFile(file, "more"));
        QVERIFY(fileSpy.wait());
        QCOMPARE(fileSpy.last().at(0).toString(), file);
        QVERIFY(seen->isEmpty());

        // A renamed file leaves the list: announced after the change itself.
        fileSpy.clear();
        QVERIFY(QFile::rename(file, m_root + "/renamed.txt"));
        // Polled because one rename may be reported more than once, so the test looks at the first
        // signal and sets no count.
        QTRY_VERIFY(!fileSpy.isEmpty());
        QCOMPARE(fileSpy.first().at(0).toString(), file);
        QTRY_COMPARE(*seen, QStringList({"files", "paths"}));
        QVERIFY(watcher.files().isEmpty());

        QVERIFY(QDir(folder).removeRecursively());
        // Deleting new.txt inside can already trigger folderChanged, so the test waits for the
        // list to empty instead of for a signal.
        QTRY_VERIFY(watcher.folders().isEmpty());
        QCOMPARE(folderSpy.last().at(0).toString(), folder);
        // The record was not cleared after the rename, so its two entries still come first.
        QCOMPARE(*seen, QStringList({"files", "paths", "folders", "paths"}));
    }

    void removedFile()
    {
        FileSystemWatcher watcher;
        const QString file = m_root + "/file.txt";
        QVERIFY(watcher.addPath(file));
        QSignalSpy fileSpy(&watcher, &FileSystemWatcher::fileChanged);
        QSignalSpy filesSpy(&watcher, &FileSystemWatcher::filesChanged);
        QVERIFY(QFile::remove(file));
        // filesChanged follows fileChanged, so once this wait ends both spies can be counted.
        QVERIFY(filesSpy.wait());
        QCOMPARE(fileSpy.count(), 1);
        QCOMPARE(fileSpy.first().at(0).toString(), file);
        QCOMPARE(filesSpy.count(), 1);
        QVERIFY(watcher.paths().isEmpty());
    }

    void clearAndSetPaths()
    {
        FileSystemWatcher watcher;
        QStringList *seen = recordChanges(&watcher, this);
        // Clearing an empty watcher announces nothing.
        watcher.clear();
        QVERIFY(seen->isEmpty());

        QVERIFY(QDir(m_root).mkdir("a-folder"));
        QVERIFY(writeFile(m_root + "/z.txt", "z"));
        QVERIFY(watcher.addPath(m_root + "/z.txt"));
        seen->clear();
        watcher.clear();
        QCOMPARE(*seen, QStringList({"files", "paths"}));

        // Refused entries are skipped without a line.
        MessageCapture capture;
        capture.setForward(false);
        seen->clear();
        // Of five entries two remain: the missing path, the empty one and the repeated z.txt are
        // dropped. The whole batch sends each list signal once, with pathsChanged last.
        watcher.setPaths({"$WATCHDIR/z.txt", "$WATCHDIR/nothing", "", "$WATCHDIR/a-folder", "$WATCHDIR/z.txt"});
        QCOMPARE(*seen, QStringList({"files", "folders", "paths"}));
        QVERIFY(capture.texts(fileCategory).isEmpty());
        QCOMPARE(watcher.files(), QStringList{m_root + "/z.txt"});
        QCOMPARE(watcher.folders(), QStringList{m_root + "/a-folder"});
        // The folder comes before the file, although the call named the file first.
        QCOMPARE(watcher.paths(), QStringList({m_root + "/a-folder", m_root + "/z.txt"}));

        seen->clear();
        // An empty list drops both entries, so both kinds are announced.
        watcher.setPaths({});
        QCOMPARE(*seen, QStringList({"files", "folders", "paths"}));
        QVERIFY(watcher.paths().isEmpty());
    }

    void silencedWarnings()
    {
        // Filter rules hold for the whole process, so they are reset below to let later tests see
        // warnings again. Both calls must still return false; only the log goes quiet.
        QLoggingCategory::setFilterRules(QStringLiteral("Velmora.Ombrix.File.warning=false"));
        FileSystemWatcher watcher;
        MessageCapture capture;
        capture.setForward(false);
        QVERIFY(!watcher.addPath(m_root + "/nothing"));
        QVERIFY(!watcher.removePath(m_root + "/nothing"));
        QLoggingCategory::setFilterRules(QString());
        QVERIFY(capture.texts(fileCategory).isEmpty());
    }

private:
    // Held by pointer so that init() can replace it; deleting the object removes the folder from
    // disk.
    QScopedPointer<QTemporaryDir> m_dir;
    QString m_root;
};

// Provides a QCoreApplication without a GUI, which the waits above need for their event loop.
QTEST_GUILESS_MAIN(TestFileSystemWatcher)
#include "tst_filesystemwatcher.moc"
