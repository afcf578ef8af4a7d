// ZipReader, ZipFileInfo and UnZipFile over archives made by Python's zipfile and Info-ZIP.
#include "unzipfile.h"
#include "zipfileinfo.h"
#include "zipreader.h"
#include "zipwriter.h"

#include "../common/messagecapture.h"

#include <QDirIterator>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <zlib.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#ifndef __has_feature
// Without this, a compiler that lacks __has_feature could not parse the condition below; with 0 it
// falls through to __SANITIZE_ADDRESS__.
#define __has_feature(x) 0
#endif
#if __has_feature(address_sanitizer) || defined(__SANITIZE_ADDRESS__)
// Read in limits(), which skips its address-space row when this is set.
#define OMBRIX_ASAN 1
#endif

using Files = QMap<QString, QByteArray>;

// Archives come from the folder named by ZIP_FIXTURES and are only read; a case that changes one
// works on a copy. Many cases run the same archive through ZipReader and UnZipFile and expect the
// same files on disk, while their log lines begin differently.
class TestZipReader : public QObject
{
    Q_OBJECT

private:
    // An empty name gives the fixture folder itself, which notOpen() uses as a path that exists
    // but is no file.
    static QString fixture(const QString &name)
    {
        return qEnvironmentVariable("ZIP_FIXTURES") + QLatin1Char('/') + name;
    }

    // Every file below root with its content; links are reported as "->target".
    static Files tree(const QString &root)
    {
        Files files;
        // The System flag also lists broken links, and links to folders are not followed. Folders
        // themselves are not reported, so an empty one left behind does not show in a comparison.
        QDirIterator it(root, QDir::Files | QDir::System | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            const QFileInfo info(path);
            QFile file(path);
            file.open(QIODevice::ReadOnly);
            // Links are marked because an archive's link entry is expected to land as a regular
            // file holding the target text: "/etc/passwd" passes, "->/etc/passwd" does not. The
            // map also keeps its keys sorted, whatever order the disk returns.
            files.insert(QDir(root).relativeFilePath(path),
                         info.isSymLink() ? "->" + info.symLinkTarget().toUtf8() : file.readAll());
        }
        return files;
    }

    // A file that cannot be opened gives an empty array, so callers compare against a known size
    // or content.
    static QByteArray readAll(const QString &path)
    {
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }

    // The read system calls this process has made so far; -1 where the system does not count them.
    static qint64 reads()
    {
        QFile io("/proc/self/io");
        if (!io.open(QIODevice::ReadOnly))
            return -1;
        for (const QByteArray &line : io.readAll().split('\n')) {
            // "syscr: " is seven characters long, so mid(7) leaves just the number: "syscr: 1234"
            // gives 1234. Reading the counter costs a few calls itself, which the caller's bound
            // leaves room for.
            if (line.startsWith("syscr: "))
                return line.mid(7).toLongLong();
        }
        return -1;
    }

    // One folder serves the whole run and is removed with the test object, so cases and rows must
    // choose different names below it.
    QTemporaryDir m_temp;

private slots:
    void listsAndLookups()
    {
        MessageCapture capture;
        ZipReader reader;
        QSignalSpy pathSpy(&reader, &ZipReader::pathChanged);
        QSignalSpy filesSpy(&reader, &ZipReader::fileNamesChanged);
        reader.setPath(fixture("basic.zip"));
        QCOMPARE(pathSpy.count(), 1);
        QCOMPARE(filesSpy.count(), 1);
        // Setting the path opens nothing; the first listing does, as the second isOpen() check
        // shows.
        QVERIFY(!reader.isOpen());
        QCOMPARE(reader.fileNames(),
                 QStringList({"docs/a.txt", "docs/sub/b.txt", "c.txt", "big.bin", "object.json", "array.json",
                              QString::fromUtf8("text\xc3\xa9.txt")}));
        QVERIFY(reader.isOpen());
        // Folders are derived from the entry names, each once and in order of first appearance;
        // "." stands for entries at the top, here first met with c.txt.
        QCOMPARE(reader.folderNames(), QStringList({"docs", "docs/sub", "."}));
        // Setting the same path again sends no signal and keeps the archive open; refresh() is the
        // way to have it closed and announced as changed.
        reader.setPath(fixture("basic.zip"));
        QCOMPARE(pathSpy.count(), 1);
        QVERIFY(reader.isOpen());

        QVERIFY(reader.exists("DOCS/A.TXT"));
        QScopedPointer<ZipFileInfo> info(reader.fileInfo("DOCS/A.TXT"));
        QVERIFY(info);
        // The info carries the name as it was asked for, not the "docs/a.txt" stored in the
        // archive, and the parts below are cut from that name.
        QCOMPARE(info->filePath(), QString("DOCS/A.TXT"));
        QCOMPARE(info->path(), QString("DOCS"));
        QCOMPARE(info->fileName(), QString("A.TXT"));
        QCOMPARE(info->suffix(), QString("TXT"));
        QCOMPARE(info->size(), 5);
        QCOMPARE(info->compressedSize(), 5);
        // Worked out by zlib over the expected text, so the value does not rest on the reader's
        // own sums.
        QCOMPARE(info->crc(), uint(crc32(0, reinterpret_cast<const Bytef *>("alpha"), 5)));
        QCOMPARE(info->lastModified(), QDateTime(QDate(2014, 1, 31), QTime(10, 20, 30)));
        // Look-ups ignore case until this is set. The failed fileInfo() then returns null and
        // leaves two lines, one of its own and one from locateFile().
        reader.setCaseSensitive(true);
        QVERIFY(!reader.exists("DOCS/A.TXT"));
        QVERIFY(reader.exists("docs/a.txt"));
        QVERIFY(!reader.fileInfo("DOCS/A.TXT"));
        QVERIFY(capture.contains("ZipFileInfo *ZipReader::fileInfo(const QString &) File not found \"DOCS/A.TXT\""));
        QVERIFY(capture.contains("bool ZipReader::locateFile(const QString &, int) File not found: \"DOCS/A.TXT\""));

        QCOMPARE(reader.readTextFile(QString::fromUtf8("text\xc3\xa9.txt")), QString::fromUtf8("caf\xc3\xa9"));
        // A missing entry reads as an empty string, just like an empty one; only the log line
        // tells them apart.
        QCOMPARE(reader.readTextFile("nothing"), QString());
        QVERIFY(capture.contains("QString ZipReader::readTextFile(const QString &) Unable to locate file \"nothing\""));
        const QVariantMap object = reader.readJsonFile("object.json");
        QCOMPARE(object.value("a").toInt(), 1);
        QCOMPARE(object.value("s").toString(), QString::fromUtf8("t\xc3\xa9"));
        QVERIFY(object.contains("n"));
        // A file whose top level is an array cannot become a map, so the result is empty.
        QVERIFY(reader.readJsonFile("array.json").isEmpty());

        // Closes the archive and sends fileNamesChanged once more, which takes the count from 1 to
        // 2; the next access opens it again.
        reader.refresh();
        QVERIFY(!reader.isOpen());
        QCOMPARE(filesSpy.count(), 2);
    }

    void notOpen_data()
    {
        QTest::addColumn<QString>("name");
        // Tells whether zrOpen() logs its own line. It does so for files that exist but are no
        // readable archive, not for a missing path or a folder.
        QTest::addColumn<bool>("unableToOpen");
        QTest::newRow("missing") << "missing.zip" << false;
        QTest::newRow("not a zip") << "notzip.zip" << true;
        QTest::newRow("truncated") << "truncated.zip" << true;
        QTest::newRow("folder") << "" << false;
    }

    void notOpen()
    {
        QFETCH(QString, name);
        QFETCH(bool, unableToOpen);
        MessageCapture capture;
        ZipReader reader;
        reader.setPath(fixture(name));
        // Opening is tried by this call, so it has to come before the isOpen() check.
        QVERIFY(reader.fileNames().isEmpty());
        QVERIFY(!reader.isOpen());
        QVERIFY(!reader.exists("a"));
        QVERIFY(!reader.fileInfo("a"));
        QVERIFY(!reader.extractAll(m_temp.filePath("notopen")));
        QCOMPARE(reader.readTextFile("a"), QString());
        QVERIFY(capture.contains("QStringList ZipReader::fileNames() ZIP not open"));
        QVERIFY(capture.contains("bool ZipReader::extractAll(const QString &, const QString &) ZIP not open"));
        // Compared for equality and not just verified, so the rows with false also prove that the
        // line is absent.
        QCOMPARE(capture.contains("bool ZipReader::zrOpen() Unable to open:"), unableToOpen);
        // A refused extraction must not create its target folder first.
        QVERIFY(!QFileInfo::exists(m_temp.filePath("notopen")));
    }

    // An archive of its end record alone (Python's zipfile with no entries, Info-ZIP after deleting
    // the last one) opens, lists and extracts nothing, and takes new entries.
    void emptyArchive_data()
    {
        QTest::addColumn<QString>("archive");
        QTest::newRow("zipfile") << "empty.zip";
        QTest::newRow("zip -d") << "emptied.zip";
    }

    void emptyArchive()
    {
        QFETCH(QString, archive);
        // 22 bytes is the length of an end record without a comment, which proves that the fixture
        // holds nothing else.
        QCOMPARE(QFileInfo(fixture(archive)).size(), 22);
        MessageCapture capture;
        ZipReader reader;
        reader.setPath(fixture(archive));
        QSignalSpy completed(&reader, &ZipReader::completed);
        QVERIFY(reader.fileNames().isEmpty());
        // An empty list alone could also mean a failed open; the open state is what sets an empty
        // archive apart.
        QVERIFY(reader.isOpen());
        QVERIFY(reader.folderNames().isEmpty());
        QVERIFY(!reader.exists("a"));
        const QString out = m_temp.filePath("empty-" + archive);
        QVERIFY(reader.extractAll(out));
        // An extraction with nothing to do still counts as finished and successful, but makes no
        // target folder.
        QCOMPARE(completed.count(), 1);
        QVERIFY(!QFileInfo::exists(out));
        QVERIFY(!capture.contains("ZIP not open"));
        QVERIFY(!capture.contains("Unable to open"));
        QVERIFY(capture.texts(QString(), QtCriticalMsg).isEmpty());

        UnZipFile unzip;
        QVERIFY(unzip.open(fixture(archive)));
        QVERIFY(unzip.entryList().isEmpty());
        QDir dir(out);
        QVERIFY(unzip.extractAll(dir));
        QVERIFY(!QFileInfo::exists(out));
        // A failed open must also drop the archive opened before it, so that no stale entries are
        // listed.
        QVERIFY(!unzip.open(fixture("notzip.zip")));
        QVERIFY(unzip.entryList().isEmpty());

        // Works on a copy because the entry is added to the archive itself and the fixture serves
        // other cases.
        const QString copy = m_temp.filePath("appended-" + archive);
        QVERIFY(QFile::copy(fixture(archive), copy));
        const QString source = m_temp.filePath("added.txt");
        QFile file(source);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("added");
        file.close();
        ZipWriter writer;
        writer.setPath(copy);
        QVERIFY(writer.addFile(source));
        // The writer is still alive here, so addFile() must have finished the archive on disk by
        // the time it returned.
        reader.setPath(copy);
        QCOMPARE(reader.fileNames(), QStringList("added.txt"));
        QCOMPARE(reader.readTextFile("added.txt"), QString("added"));
    }

    void progressAndTimes()
    {
        ZipReader reader;
        reader.setPath(fixture("basic.zip"));
        QSignalSpy progress(&reader, &ZipReader::progress);
        const QString out = m_temp.filePath("big.out");
        QVERIFY(reader.extractFile("big.bin", out));
        QList<double> percents;
        for (const auto &args : progress) {
            QCOMPARE(args.at(0).toString(), QString("big.bin"));
            QCOMPARE(args.at(1).toString(), out);
            percents << args.at(2).toDouble();
        }
        // The entry is 10,000 bytes and goes out in blocks of 4096: 4096 / 10000 is 40.96 percent,
        // 8192 / 10000 is 81.92, and the last 1808 bytes complete it. The 0 is sent before the
        // first block.
        QCOMPARE(percents, QList<double>({0, 40.96, 81.92, 100}));
        QCOMPARE(QFileInfo(out).size(), 10000);
        // The time comes from the archive entry, so it has to be set after the last write.
        QCOMPARE(QFileInfo(out).lastModified(), QDateTime(QDate(2014, 1, 31), QTime(10, 20, 30)));

        MessageCapture capture;
        QVERIFY(!reader.extractFile("nothing", out));
        QVERIFY(capture.contains(
            "bool ZipReader::extractFile(const QString &, const QString &) Extracting: \"nothing\" ->"));
        // A single extraction does not create missing parent folders; the open fails and is
        // logged.
        QVERIFY(!reader.extractFile("c.txt", m_temp.filePath("no/such/folder/c.txt")));
        QVERIFY(capture.contains("bool ZipReader::extractCurrentFile(const QString) Error opening:"));
    }

    // A progress handler that reads, lists, extracts or closes the reader does not disturb the
    // extraction under way: its calls are refused and the close waits for the end.
    void callsFromProgress()
    {
        MessageCapture capture;
        ZipReader reader;
        reader.setPath(fixture("basic.zip"));
        const QString out = m_temp.filePath("reentered");
        QStringList answers;
        // Takes only the first of the signal's three arguments. Other entries are let through, so
        // the calls below happen while big.bin is half written.
        connect(&reader, &ZipReader::progress, this, [&](const QString &name) {
            if (name != "big.bin")
                return;
            answers << reader.readTextFile("c.txt") << reader.fileNames().join(',')
                    << QString::number(reader.extractAll(m_temp.filePath("nested")))
                    << QString::number(reader.exists("c.txt"));
            // The reader is in use at this point, so the close is only noted; isOpen() turns false
            // once extractAll() has returned.
            reader.close();
        });
        QSignalSpy completed(&reader, &ZipReader::completed);
        QVERIFY(reader.extractAll(out));
        QCOMPARE(completed.count(), 1);
        QVERIFY(!reader.isOpen());
        // The handler runs several times with four answers each. As a set they must come down to
        // an empty text, from the two reads, and "0", from the refused extraction and look-up.
        QCOMPARE(QSet<QString>(answers.begin(), answers.end()), QSet<QString>({"", "0"}));
        QCOMPARE(tree(out).size(), 7);
        QCOMPARE(readAll(out + "/big.bin").size(), 10000);
        QVERIFY(!QFileInfo::exists(m_temp.filePath("nested")));
        QVERIFY(capture.contains("Refused during an extraction"));
        // The refusal ends with the extraction: the closed archive opens again and can be read.
        QCOMPARE(reader.readTextFile("c.txt"), QString("gamma"));
    }

    void baseFolders_data()
    {
        QTest::addColumn<QString>("base");
        QTest::addColumn<QStringList>("files");
        // A base takes only the files directly in it and strips its name: docs/a.txt becomes
        // a.txt, while docs/sub/b.txt is left out. "." does the same for the top level, and only
        // an empty base extracts everything with full paths.
        QTest::newRow("docs") << "docs" << QStringList({"a.txt"});
        QTest::newRow("DOCS/ case-insensitive") << "DOCS/" << QStringList({"a.txt"});
        QTest::newRow("root") << "." << QStringList({"array.json", "big.bin", "c.txt", "object.json",
                                                     QString::fromUtf8("text\xc3\xa9.txt")});
        QTest::newRow("all") << "" << QStringList({"array.json", "big.bin", "c.txt", "docs/a.txt", "docs/sub/b.txt",
                                                   "object.json", QString::fromUtf8("text\xc3\xa9.txt")});
    }

    void baseFolders()
    {
        QFETCH(QString, base);
        QFETCH(QStringList, files);
        ZipReader reader;
        reader.setPath(fixture("basic.zip"));
        // The base is hashed because "", "." and "DOCS/" would not give distinct, plain folder
        // names.
        const QString out = m_temp.filePath("base-" + QString::number(qHash(base)));
        QSignalSpy completed(&reader, &ZipReader::completed);
        QVERIFY(reader.extractAll(out, base));
        QCOMPARE(completed.count(), 1);
        QStringList found = tree(out).keys();
        found.sort();
        QCOMPARE(found, files);
    }

    // Every archive of the table is extracted by both classes into box/out, beside a sentinel.
    void hostile_data()
    {
        // The landed map lists what must be found below out. The result is what extractAll()
        // returns, refused counts the lines about entries outside the target, and error is the
        // code sent with the error signal, where 0 stands for no signal at all.
        QTest::addColumn<QString>("archive");
        QTest::addColumn<Files>("landed");
        QTest::addColumn<bool>("result");
        QTest::addColumn<int>("refused");
        QTest::addColumn<int>("error");
        const QByteArray safe = "safe";
        // Refused entries are skipped with a log line but do not make the extraction fail: two are
        // refused here and the result is still true.
        QTest::newRow("absolute") << "absolute.zip" << Files{{"safe.txt", safe}} << true << 2 << 0;
        QTest::newRow("drive") << "drive.zip" << Files{{"safe.txt", safe}} << true << 3 << 0;
        QTest::newRow("backslash") << "backslash.zip" << Files{{"a\\b", "ab"}, {"safe.txt", safe}} << true << 3 << 0;
        QTest::newRow("dot segments") << "dots.zip" << Files{{"ok", "ok"}, {"safe.txt", safe}} << true << 3 << 0;
        // The link is not created; a regular file with the target as its content takes its place,
        // so no later entry can be written through it.
        QTest::newRow("link") << "link.zip" << Files{{"l", "/etc/passwd"}, {"safe.txt", safe}} << true << 0 << 0;
        // Here "l" ends up as a plain file, so a folder cannot be made at that name. hostile()
        // expects the line about the path and a false result.
        QTest::newRow("link, then write")
            << "linkwrite.zip" << Files{{"l", "plain"}, {"safe.txt", safe}} << false << 0 << 0;
        QTest::newRow("truncated link") << "linkshort.zip" << Files{{"safe.txt", safe}} << false << 0
                                        << int(ZipReader::BadZipFile);
        QTest::newRow("dangling link") << "dangling.zip" << Files{{"l", "nowhere/x"}, {"safe.txt", safe}} << true
                                       << 0 << 0;
        QTest::newRow("NUL") << "nul.zip" << Files{{"ok", "ok"}, {"safe.txt", safe}} << true << 0 << 0;
        // 29 times ten characters plus ten more make a path of 300, which lands. The archive also
        // holds a name of 1024 characters, longer than common file systems take, and that entry
        // makes the result false.
        QTest::newRow("long") << "long.zip"
                              << Files{{QString("abcdefghi/").repeated(29) + "abcdefgh.t", "300"}, {"safe.txt", safe}}
                              << false << 0 << 0;
        // The later of two entries with one name overwrites the earlier, without an error.
        QTest::newRow("duplicates") << "dup.zip" << Files{{"d", "second"}, {"safe.txt", safe}} << true << 0 << 0;
        // The reverse of overwriting: the file stays, and the folder of the same name cannot be
        // created.
        QTest::newRow("file, then folder") << "dupfolder.zip" << Files{{"d", "file"}, {"safe.txt", safe}} << false
                                           << 0 << 0;
        // EF BF BD is U+FFFD in UTF-8, the character put in place of a byte that could not be
        // decoded.
        QTest::newRow("bad bytes") << "badbytes.zip" << Files{{QString::fromUtf8("caf\xef\xbf\xbd"), "cafe"},
                                                              {"safe.txt", safe}}
                                   << true << 0 << 0;
        // A file whose data proves bad is removed again, so only safe.txt remains. The code is the
        // reader's own for a wrong sum or short data, and zlib's Z_DATA_ERROR for a broken deflate
        // stream.
        QTest::newRow("bad CRC") << "crc.zip" << Files{{"safe.txt", safe}} << false << 0 << int(ZipReader::CrcError);
        QTest::newRow("corrupt deflate") << "deflate.zip" << Files{{"safe.txt", safe}} << false << 0 << int(Z_DATA_ERROR);
        QTest::newRow("short data") << "short.zip" << Files{{"safe.txt", safe}} << false << 0
                                    << int(ZipReader::BadZipFile);
        QTest::newRow("declared-size lie") << "lie.zip" << Files{{"safe.txt", safe}} << false << 0
                                           << int(ZipReader::BadZipFile);
        QTest::newRow("Info-ZIP") << "infozip.zip"
                                  << Files{{"top/dir/f.txt", "in dir"}, {"top/link", "dir/f.txt"},
                                           {QString::fromUtf8("top/\xc3\xa9t\xc3\xa9.txt"), "summer"}}
                                  << true << 0 << 0;
    }

    void hostile()
    {
        QFETCH(QString, archive);
        QFETCH(Files, landed);
        QFETCH(bool, result);
        QFETCH(int, refused);
        QFETCH(int, error);
        // The folder may have been there before the run, so the state is remembered and compared
        // instead of demanding that it be absent.
        const bool absBefore = QFileInfo::exists("/tmp/abs");
        // Pass 0 uses ZipReader and pass 1 UnZipFile, each in a box of its own, so the second
        // cannot pass on files left by the first.
        for (int pass = 0; pass < 2; ++pass) {
            const QString box = m_temp.filePath(QStringLiteral("hostile-%1-%2").arg(QTest::currentDataTag()).arg(pass));
            // The target lies two levels below the box, so an entry that climbs one or two levels
            // still lands where the checks at the end look.
            const QString out = box + "/t/out";
            QVERIFY(QDir().mkpath(out));
            // Lies beside the target; a changed content would show that an entry with ".." had
            // been written.
            QFile sentinel(box + "/t/sentinel");
            QVERIFY(sentinel.open(QIODevice::WriteOnly));
            sentinel.write("sentinel");
            sentinel.close();
            MessageCapture capture;
            if (pass == 0) {
                ZipReader reader;
                reader.setPath(fixture(archive));
                QSignalSpy errors(&reader, &ZipReader::error);
                QSignalSpy completed(&reader, &ZipReader::completed);
                QCOMPARE(reader.extractAll(out), result);
                // The completed signal comes once even when the extraction fails, so it tells
                // about the end and not about success.
                QCOMPARE(completed.count(), 1);
                if (error) {
                    QCOMPARE(errors.count(), 1);
                    // The third argument of the error signal is the code; the first, checked in
                    // zip64Hostile(), is the entry name.
                    QCOMPARE(errors.first().at(2).toInt(), error);
                } else {
                    QCOMPARE(errors.count(), 0);
                }
                QCOMPARE(capture.texts().filter("bool ZipReader::extractAll(QDir &, const QString &) "
                                                "Entry outside the target folder:").size(),
                         refused);
            } else {
                UnZipFile unzip;
                QDir dir(out);
                QVERIFY(unzip.open(fixture(archive)));
                QCOMPARE(unzip.extractAll(dir), result);
                QCOMPARE(capture.texts().filter("UnZipFile::extractAll:Entry outside the target folder:").size(),
                         refused);
                // Only a successful run is held to having no such line; a failed one may have
                // logged it.
                QVERIFY(!capture.contains("Error opening:") || !result);
            }
            // A false result must never be silent: at least one critical line has to explain it.
            if (!result)
                QVERIFY(capture.texts(QString(), QtCriticalMsg).size() > 0);
            if (archive == "linkwrite.zip" || archive == "dupfolder.zip")
                QVERIFY(capture.contains(pass == 0 ? "bool ZipReader::extractAll(QDir &, const QString &) Unable to "
                                                     "create path:"
                                                   : "UnZipFile::extractAll:Unable to create path:"));
            if (archive == "long.zip")
                QVERIFY(capture.contains(pass == 0 ? "bool ZipReader::extractCurrentFile(const QString) Error opening:"
                                                   : "UnZipFile::extractCurrentFile:Error opening:"));
            Files expected;
            // The map names files relative to the target, but the comparison starts one level
            // higher so that it takes in the sentinel too.
            for (auto it = landed.cbegin(); it != landed.cend(); ++it)
                expected.insert("out/" + it.key(), it.value());
            expected.insert("sentinel", "sentinel");
            QCOMPARE(tree(box + "/t"), expected);
            QVERIFY(QDir(box).entryList(QDir::AllEntries | QDir::NoDotAndDotDot) == QStringList("t"));
            QCOMPARE(QFileInfo::exists("/tmp/abs"), absBefore);
        }
    }

    void folderEntries()
    {
        // Folder entries become folders in both classes, without "Error opening:".
        MessageCapture capture;
        UnZipFile unzip;
        QDir dir(m_temp.filePath("folders"));
        QVERIFY(unzip.open(fixture("infozip.zip")));
        // Info-ZIP stores folders as entries with a trailing slash; opening such a name as a file
        // could only fail.
        QCOMPARE(unzip.entryList().first(), QString("top/"));
        QVERIFY(unzip.extractAll(dir));
        QVERIFY(QFileInfo(dir.filePath("top/dir")).isDir());
        QVERIFY(!capture.contains("Error opening:"));
        // The number is 2014-01-31 10:20:30 UTC: 1391126400 for midnight plus 37,230 seconds. The
        // entry is thus held to a fixed instant, whatever time zone the test runs in.
        QCOMPARE(QFileInfo(dir.filePath("top/dir/f.txt")).lastModified(), QDateTime::fromSecsSinceEpoch(1391163630));
    }

    // UnZipFile reads through ZipReader's engine: its lines fall under the file category, an empty
    // archive is no failure, and case rule 0 folds ASCII letters as ZipReader's look-up does.
    void unzipFollowsReader()
    {
        MessageCapture capture;
        UnZipFile unzip;
        QVERIFY(unzip.open(fixture("emptied.zip")));
        QVERIFY(unzip.entryList().isEmpty());
        // Without any filter: opening and listing an empty archive logs nothing at any level.
        QVERIFY(capture.texts().isEmpty());

        QVERIFY(unzip.open(fixture("basic.zip")));
        // Rule 0 leaves the choice to the platform in minizip and here ignores case; 1 minds case
        // and 2 ignores it.
        QVERIFY(unzip.locateFile("DOCS/A.TXT", 0));
        QVERIFY(unzip.locateFile("DOCS/A.TXT", 2));
        QVERIFY(!unzip.locateFile("DOCS/A.TXT", 1));
        QVERIFY(unzip.locateFile("docs/a.txt", 1));

        QVERIFY(unzip.open(fixture("crc.zip")));
        QDir dir(m_temp.filePath("unzip-crc"));
        QVERIFY(!unzip.extractAll(dir));
        const QStringList critical = capture.texts(QString(), QtCriticalMsg);
        QVERIFY(!critical.isEmpty());
        // The list without a category equals the one with it, so no critical line was logged
        // outside the file category.
        QCOMPARE(capture.texts("Velmora.Ombrix.File", QtCriticalMsg), critical);
        // -105 is minizip's UNZ_CRCERROR, which is reported only when the entry is closed after
        // its last byte.
        QVERIFY(capture.contains("UnZipFile::extractCurrentFile:unzCloseCurrentFile error: -105"));
    }

    void dates()
    {
        ZipReader reader;
        reader.setPath(fixture("baddate.zip"));
        for (const char *name : {"m13.txt", "h31.txt"}) {
            QScopedPointer<ZipFileInfo> info(reader.fileInfo(name));
            QVERIFY(info);
            // Fields that form no real date give an invalid QDateTime, and the info itself is
            // still returned.
            QVERIFY(!info->lastModified().isValid());
        }
        QVERIFY(QScopedPointer<ZipFileInfo>(reader.fileInfo("good.txt"))->lastModified().isValid());
        // An info that no reader has filled has size 0, sum 0 and no time.
        QScopedPointer<ZipFileInfo> blank(new ZipFileInfo);
        QCOMPARE(blank->size(), 0);
        QCOMPARE(blank->crc(), 0u);
        QVERIFY(!blank->lastModified().isValid());

        // Five seconds of slack cover file systems that keep coarser times than the clock.
        const QDateTime before = QDateTime::currentDateTime().addSecs(-5);
        QSignalSpy errors(&reader, &ZipReader::error);
        const QString out = m_temp.filePath("dates");
        QVERIFY(reader.extractAll(out));
        // A date that cannot be used is no error: those files simply keep the time of their
        // extraction.
        QCOMPARE(errors.count(), 0);
        QVERIFY(QFileInfo(out + "/m13.txt").lastModified() > before);
        QVERIFY(QFileInfo(out + "/h31.txt").lastModified() > before);
        QCOMPARE(QFileInfo(out + "/good.txt").lastModified(), QDateTime(QDate(2014, 1, 31), QTime(10, 20, 30)));
    }

    void wholeEntryReads_data()
    {
        QTest::addColumn<QString>("archive");
        QTest::addColumn<QString>("entry");
        // The numbers are minizip's UNZ_CRCERROR (-105) and zlib's Z_DATA_ERROR (-3).
        QTest::addColumn<QString>("line");
        QTest::newRow("bad CRC") << "crc.zip" << "s.txt" << "unzCloseCurrentFile error: -105";
        QTest::newRow("short") << "short.zip" << "s.txt" << "Short data:";
        QTest::newRow("corrupt deflate") << "deflate.zip" << "d.txt" << "unzReadCurrentFile error: -3";
        QTest::newRow("lie") << "lie.zip" << "lie.txt" << "Entry too large:";
        QTest::newRow("truncated link") << "linkshort.zip" << "l" << "Short data:";
    }

    void wholeEntryReads()
    {
        QFETCH(QString, archive);
        QFETCH(QString, entry);
        QFETCH(QString, line);
        MessageCapture capture;
        ZipReader reader;
        reader.setPath(fixture(archive));
        // No part of a damaged entry is handed out, even where bytes were read before the fault
        // was found.
        QCOMPARE(reader.readTextFile(entry), QString());
        // Exactly one line: the failure must not be reported again on the way out.
        QVERIFY(capture.texts(QString(), QtCriticalMsg).filter("QByteArray ZipReader::readFile() " + line).size() == 1);
        // The failed read must have closed its entry, or the next one could not be opened in the
        // same reader.
        QCOMPARE(reader.readTextFile("safe.txt"), QString("safe"));
    }

    void longNames()
    {
        ZipReader reader;
        reader.setPath(fixture("long.zip"));
        const QStringList names = reader.fileNames();
        // Names are not cut to a fixed buffer: all 1024 characters arrive.
        QCOMPARE(names.first(), QString(1024, QLatin1Char('n')));
        const QString name300 = QString("abcdefghi/").repeated(29) + "abcdefgh.t";
        // Confirms the length meant for the case: 29 * 10 + 10.
        QCOMPARE(name300.toUtf8().size(), 300);
        QVERIFY(reader.exists(name300));
        // Folding case has to work over the whole length too; with case sensitivity on, the same
        // look-up fails.
        QVERIFY(reader.exists(name300.toUpper()));
        reader.setCaseSensitive(true);
        QVERIFY(!reader.exists(name300.toUpper()));
        QCOMPARE(reader.readTextFile(name300), QString("300"));
        UnZipFile unzip;
        QVERIFY(unzip.open(fixture("long.zip")));
        QVERIFY(unzip.locateFile(name300, 1));
        QCOMPARE(unzip.currentFileName(), name300);
        QCOMPARE(unzip.entryList().first().size(), 1024);
    }

    void manyEntries()
    {
        ZipReader reader;
        reader.setPath(fixture("many.zip"));
        // More than the 65,535 that the classic end record's 16-bit count can hold, so the true
        // count has to come from the Zip64 records.
        QCOMPARE(reader.fileNames().size(), 70000);
        QCOMPARE(reader.folderNames().size(), 70);
        QVERIFY(reader.exists("f69/e69999.txt"));
        QCOMPARE(reader.readTextFile("f69/e69999.txt"), QString("69999"));
        QVERIFY(reader.extractAll(m_temp.filePath("many"), "f42"));
        // The 70,000 entries are spread over 70 folders, so one base folder gives 1000 files,
        // directly in the target.
        QCOMPARE(QDir(m_temp.filePath("many")).entryList(QDir::Files).size(), 1000);
        UnZipFile unzip;
        QVERIFY(unzip.open(fixture("many.zip")));
        QCOMPARE(unzip.entryList().size(), 70000);
    }

    // Zip64 archives that other readers extract: both classes extract exactly their entries, and
    // entries report their real sizes.
    void zip64Archives_data()
    {
        QTest::addColumn<QString>("archive");
        QTest::addColumn<Files>("entries");
        // 12 bytes repeated 200 times, 2400 in all; it packs well, so packed and real sizes differ
        // clearly in a deflated entry.
        const QByteArray text = QByteArray("hello zip64\n").repeated(200);
        QByteArray bin;
        // Ten rounds through all 256 byte values, so that zero bytes and line ends must pass
        // unchanged.
        for (int i = 0; i < 2560; ++i)
            bin.append(char(i % 256));
        QTest::newRow("zip -fz, stored") << "zip64fz-stored.zip" << Files{{"a.txt", text}};
        QTest::newRow("zip -fz, deflated") << "zip64fz-deflated.zip" << Files{{"a.txt", text}};
        QTest::newRow("zip -fz, several")
            << "zip64fz-many.zip" << Files{{"a.txt", text}, {"dir/b.bin", bin}, {"c.txt", "c"}, {"empty.txt", ""}};
        QTest::newRow("force_zip64") << "zip64.zip" << Files{{"small.txt", "small entry"}};
        QTest::newRow("force_zip64, several") << "zip64py.zip" << Files{{"a.txt", text}, {"b.bin", bin}};
        QTest::newRow("offset in the field")
            << "zip64offset.zip" << Files{{"s.txt", text}, {"safe.txt", "safe"}, {"d.txt", text}};
    }

    void zip64Archives()
    {
        QFETCH(QString, archive);
        QFETCH(Files, entries);
        MessageCapture capture;
        ZipReader reader;
        reader.setPath(fixture(archive));
        QStringList names = reader.fileNames();
        // The archive order is of no interest here; sorted names match keys(), which a QMap
        // returns in order.
        names.sort();
        QCOMPARE(names, entries.keys());
        for (auto it = entries.cbegin(); it != entries.cend(); ++it) {
            QScopedPointer<ZipFileInfo> info(reader.fileInfo(it.key()));
            QVERIFY(info);
            // A Zip64 entry may hold only markers in its classic 32-bit size fields, so the right
            // size proves that the extra field was read.
            QCOMPARE(info->size(), qint64(it.value().size()));
            QCOMPARE(info->crc(), uint(crc32(0, reinterpret_cast<const Bytef *>(it.value().constData()),
                                              uInt(it.value().size()))));
            // The binary entry is no valid UTF-8 and would not survive the way through QString;
            // tree() compares it below.
            if (it.key().endsWith(".txt"))
                QCOMPARE(reader.readTextFile(it.key()).toUtf8(), it.value());
        }
        QSignalSpy errors(&reader, &ZipReader::error);
        const QString out = m_temp.filePath("zip64-" + archive);
        QVERIFY(reader.extractAll(out));
        QCOMPARE(errors.count(), 0);
        QCOMPARE(tree(out), entries);
        if (archive == "zip64offset.zip")
            QCOMPARE(QFileInfo(out + "/s.txt").lastModified(), QDateTime(QDate(2014, 1, 31), QTime(10, 20, 30)));

        UnZipFile unzip;
        QDir dir(m_temp.filePath("zip64-unzip-" + archive));
        // Creates the target itself, as tree() needs a folder to walk even if nothing is
        // extracted.
        QVERIFY(dir.mkpath("."));
        QVERIFY(unzip.open(fixture(archive)));
        QVERIFY(unzip.extractAll(dir));
        QCOMPARE(tree(dir.path()), entries);
        QVERIFY(capture.texts(QString(), QtCriticalMsg).isEmpty());
    }

    // Zip64 fields that lie: the entry fails with its line and nothing of it is left; the classic
    // entry beside it still lands.
    void zip64Hostile_data()
    {
        QTest::addColumn<QString>("archive");
        // The text expected right after the function name in the log, the same for both classes.
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("error");
        // These rows break off at different stages: impossible sizes, fields and offsets can be
        // refused before any data is read, whereas a wrong sum or a wrong amount of data shows
        // only while reading.
        QTest::newRow("sizes beyond the file") << "zip64beyond.zip" << "Zip64 sizes beyond the archive:"
                                               << int(ZipReader::BadZipFile);
        QTest::newRow("size beyond the limits") << "zip64huge.zip" << "Beyond the zip limits:"
                                                << int(ZipReader::BadZipFile);
        QTest::newRow("field cut short") << "zip64cut.zip" << "Damaged Zip64 field" << int(ZipReader::BadZipFile);
        QTest::newRow("field shorter than its markers") << "zip64few.zip" << "Damaged Zip64 field"
                                                        << int(ZipReader::BadZipFile);
        QTest::newRow("offset beyond the file") << "zip64farlocal.zip" << "Zip64 local header not found"
                                                << int(ZipReader::BadZipFile);
        QTest::newRow("bad CRC") << "zip64crc.zip" << "CRC mismatch" << int(ZipReader::CrcError);
        QTest::newRow("more data than declared") << "zip64more.zip" << "More data than the declared 100 bytes"
                                                 << int(ZipReader::BadZipFile);
        QTest::newRow("less data than declared") << "zip64less.zip" << "Short data:" << int(ZipReader::BadZipFile);
        QTest::newRow("stored sizes differ") << "zip64stored.zip" << "Stored sizes differ:"
                                             << int(ZipReader::BadZipFile);
    }

    void zip64Hostile()
    {
        QFETCH(QString, archive);
        QFETCH(QString, line);
        QFETCH(int, error);
        MessageCapture capture;
        ZipReader reader;
        reader.setPath(fixture(archive));
        // The damaged entry is still listed, since listing does not check whether its data can be
        // read.
        QCOMPARE(reader.fileNames(), QStringList({"bad.txt", "safe.txt"}));
        QSignalSpy errors(&reader, &ZipReader::error);
        const QString out = m_temp.filePath("zip64-hostile-" + archive);
        QVERIFY(!reader.extractAll(out));
        QCOMPARE(errors.count(), 1);
        QCOMPARE(errors.first().at(0).toString(), QString("bad.txt"));
        QCOMPARE(errors.first().at(2).toInt(), error);
        // Nothing of bad.txt may remain, and the entry after it must still be extracted although
        // the overall result is false.
        QCOMPARE(tree(out), Files({{"safe.txt", "safe"}}));
        QVERIFY2(capture.texts(QString(), QtCriticalMsg).filter("bool ZipReader::extractCurrentFile(const QString) " + line).size() == 1,
                 qPrintable(capture.texts().join('\n')));
        // Reading into memory refuses the entry as well, and the reader goes on to serve the other
        // one.
        QCOMPARE(reader.readTextFile("bad.txt"), QString());
        QCOMPARE(reader.readTextFile("safe.txt"), QString("safe"));

        // Cleared so that the lines checked below come from UnZipFile alone.
        capture.clear();
        UnZipFile unzip;
        QDir dir(m_temp.filePath("zip64-hostile-unzip-" + archive));
        QVERIFY(dir.mkpath("."));
        QVERIFY(unzip.open(fixture(archive)));
        QVERIFY(!unzip.extractAll(dir));
        QCOMPARE(tree(dir.path()), Files({{"safe.txt", "safe"}}));
        QVERIFY(capture.contains("UnZipFile::extractCurrentFile:" + line));
    }

    // An open archive is read through the descriptor it was opened with: moving it, or putting a
    // FIFO or another archive at its path, changes nothing for its Zip64 entries.
    void zip64AfterPathChange_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("moved away") << "moved";
        QTest::newRow("FIFO at the path") << "fifo";
        QTest::newRow("other archive at the path") << "other";
    }

    void zip64AfterPathChange()
    {
        QFETCH(QString, change);
        const QString box = m_temp.filePath("changed-" + change);
        const QString path = box + "/a.zip";
        QVERIFY(QDir().mkpath(box));
        QVERIFY(QFile::copy(fixture("zip64fz-many.zip"), path));
        MessageCapture capture;
        ZipReader reader;
        reader.setPath(path);
        // Opens the archive, and its result becomes the reference for everything read after the
        // change.
        QVERIFY(reader.extractAll(box + "/before"));
        const Files entries = tree(box + "/before");
        QCOMPARE(entries.size(), 4);
        UnZipFile unzip;
        // Has to be opened before the change as well, as only a descriptor that is already open
        // keeps pointing at the moved file.
        QVERIFY(unzip.open(path));

        // A rename leaves the file itself untouched, so open descriptors stay valid; the path is
        // then free for the FIFO or the other archive.
        QVERIFY(QFile::rename(path, box + "/moved.zip"));
        int writer = -1;
        if (change == "fifo") {
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
            // A writer end of our own, so that a read that opens the path fails instead of
            // blocking the test.
            writer = ::open(QFile::encodeName(path).constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
            QVERIFY(writer >= 0);
        } else if (change == "other") {
            QVERIFY(QFile::copy(fixture("zip64py.zip"), path));
        }
        // A failed check returns from the middle of the function, so the guard closes the
        // descriptor on every way out. It copies the value and must therefore come after the open
        // above.
        const auto closeWriter = qScopeGuard([writer] {
            if (writer >= 0)
                ::close(writer);
        });

        // For the "other" row, a look at the path would find an archive with an a.txt too; the
        // comparison of the whole tree below shows which one was read, as that archive has only
        // two entries.
        QCOMPARE(reader.readTextFile("a.txt").toUtf8(), entries.value("a.txt"));
        QVERIFY(reader.extractAll(box + "/after"));
        QCOMPARE(tree(box + "/after"), entries);
        QDir dir(box + "/unzip");
        QVERIFY(dir.mkpath("."));
        QVERIFY(unzip.extractAll(dir));
        QCOMPARE(tree(dir.path()), entries);
        QVERIFY2(capture.texts(QString(), QtCriticalMsg).isEmpty(), qPrintable(capture.texts().join('\n')));
    }

    // An extra field that runs past the end of the file: the walk stops at its entry with a line,
    // the one before it lands, and the claimed bytes beyond the end cost no system calls.
    void extraFieldPastTheEnd()
    {
        if (reads() < 0)
            QSKIP("no read counts in /proc/self/io");
        MessageCapture capture;
        // Taken before either class opens the archive, so the bound covers all the walks of both.
        const qint64 before = reads();
        ZipReader reader;
        reader.setPath(fixture("extrapast.zip"));
        // The list ends before the entry that cannot be passed, so bad.txt is neither listed nor
        // found.
        QCOMPARE(reader.fileNames(), QStringList("safe.txt"));
        QCOMPARE(reader.readTextFile("safe.txt"), QString("safe"));
        QVERIFY(!reader.exists("bad.txt"));
        const QString out = m_temp.filePath("extrapast");
        // False although safe.txt landed, because a walk that stopped early cannot claim to have
        // extracted everything.
        QVERIFY(!reader.extractAll(out));
        QCOMPARE(tree(out), Files({{"safe.txt", "safe"}}));
        UnZipFile unzip;
        QDir dir(m_temp.filePath("extrapast-unzip"));
        QVERIFY(dir.mkpath("."));
        QVERIFY(unzip.open(fixture("extrapast.zip")));
        QCOMPARE(unzip.entryList(), QStringList("safe.txt"));
        QVERIFY(!unzip.extractAll(dir));
        QCOMPARE(tree(dir.path()), Files({{"safe.txt", "safe"}}));
        // Each walk over the field used to cost some 32,000 reads at the end of the file.
        const qint64 used = reads() - before;
        QVERIFY2(used < 1000, qPrintable(QString::number(used)));
        // -103 is minizip's UNZ_BADZIPFILE; both classes must report it rather than take the stop
        // for the normal end of the list.
        QVERIFY(capture.contains("bool ZipReader::gotoNextFile() Error -103 with zipfile in unzGoToNextFile"));
        QVERIFY(capture.contains("UnZipFile::Error -103 with zipfile in unzGoToNextFile"));
    }

    void firstEntryPastTheEnd()
    {
        // No entry can be reached: an extraction of nothing is no success.
        MessageCapture capture;
        ZipReader reader;
        reader.setPath(fixture("extrafirst.zip"));
        QSignalSpy completed(&reader, &ZipReader::completed);
        QVERIFY(!reader.extractAll(m_temp.filePath("extrafirst")));
        QCOMPARE(completed.count(), 1);
        UnZipFile unzip;
        QDir dir(m_temp.filePath("extrafirst-unzip"));
        QVERIFY(dir.mkpath("."));
        // Opening succeeds, as the end record is intact; the fault shows only on the step to the
        // first entry.
        QVERIFY(unzip.open(fixture("extrafirst.zip")));
        QVERIFY(!unzip.extractAll(dir));
        QVERIFY(capture.contains("unzGoToFirstFile"));
    }

    void commentPastTheEnd()
    {
        // minizip never reads a comment while walking: the entry it belongs to is listed and read.
        ZipReader reader;
        // The counterpart to the extra field above: this damage hides no entry, so the extraction
        // is a full success.
        reader.setPath(fixture("commentpast.zip"));
        QCOMPARE(reader.fileNames(), QStringList({"first.txt", "last.txt"}));
        QCOMPARE(reader.readTextFile("last.txt"), QString("two"));
        const QString out = m_temp.filePath("commentpast");
        QVERIFY(reader.extractAll(out));
        QCOMPARE(tree(out), Files({{"first.txt", "one"}, {"last.txt", "two"}}));
    }

    void largeEntry()
    {
        // Runs only when asked for through the environment.
        if (qEnvironmentVariableIsEmpty("ZIP_LARGE"))
            QSKIP("run as tst_zipreader.large");
        MessageCapture capture;
        ZipReader reader;
        reader.setPath(fixture("large.zip"));
        QSignalSpy errors(&reader, &ZipReader::error);
        const QString out = m_temp.filePath("large.bin");
        QVERIFY(!reader.extractFile("large.bin", out));
        QCOMPARE(errors.count(), 1);
        QCOMPARE(errors.first().at(2).toInt(), int(ZipReader::BadZipFile));
        // The refusal must leave no file behind, not even an empty one; UnZipFile is held to the
        // same below.
        QVERIFY(!QFileInfo::exists(out));
        QVERIFY(capture.contains("Beyond the zip limits:"));
        QCOMPARE(reader.readTextFile("large.bin"), QString());
        UnZipFile unzip;
        QDir dir(m_temp.filePath("large"));
        QVERIFY(unzip.open(fixture("large.zip")));
        QVERIFY(!unzip.extractAll(dir));
        QVERIFY(!QFileInfo::exists(dir.filePath("large.bin")));
    }

    void limits_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("limit");
        // bash counts both limits in KiB: -f 64 stops a file at 65,536 bytes, and -v 2000000 caps
        // the address space at about 1.9 GiB.
        QTest::newRow("ZipReader, file size") << "extract" << "ulimit -f 64";
        QTest::newRow("UnZipFile, file size") << "unzip" << "ulimit -f 64";
        QTest::newRow("readTextFile, memory") << "read" << "ulimit -v 2000000";
    }

    void limits()
    {
        QFETCH(QString, command);
        QFETCH(QString, limit);
#ifdef OMBRIX_ASAN
        // AddressSanitizer reserves a huge range of addresses at start, which such a cap would
        // refuse.
        if (limit.contains("-v"))
            QSKIP("address space limits do not work under ASan");
#endif
        const QString out = m_temp.filePath("limit-" + command);
        QVERIFY(QDir().mkpath(out));
        const QString archive = command == "read" ? fixture("lie.zip") : qEnvironmentVariable("ZIP_FIXTURES") + "/big1m.zip";
        // The last argument depends on the command: the entry to read, or the folder to extract
        // into.
        const QString last = command == "read" ? "lie.txt" : out;
        QProcess child;
        // With bash -c, the first argument after the script is $0 and the rest are $@, so exec
        // starts the child with command, archive and last, and the quotes keep spaces intact. With
        // SIGXFSZ ignored, a write past the limit returns an error instead of ending the child.
        child.start("bash", {"-c", QStringLiteral("trap '' XFSZ; %1; exec \"$0\" \"$@\"").arg(limit),
                             qEnvironmentVariable("ZIPCHILD"), command, archive, last});
        QVERIFY(child.waitForFinished(60000));
        // The child must end by itself; a crash or a kill by a signal would show here.
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        const QByteArray err = child.readAllStandardError();
        if (command == "read") {
            QCOMPARE(child.exitCode(), 0);
            // The entry is refused for its size and the child goes on to exit with 0, so the
            // memory cap never brings it down.
            QCOMPARE(child.readAllStandardOutput().trimmed(), QByteArray("0"));
            QVERIFY2(err.contains("Entry too large:"), err.constData());
        } else {
            QCOMPARE(child.exitCode(), 1);
            QVERIFY2(err.contains("Write error: File too large") || err.contains("File too large"), err.constData());
            // The entry that fits under the limit stays, and the one cut off by the failed write
            // is removed.
            QCOMPARE(tree(out), Files({{"small.txt", "small"}}));
        }
    }
};

// Needs no display, as it sets up a QCoreApplication. The include below brings in the meta-object
// code, which a Q_OBJECT class defined in a .cpp file requires.
QTEST_GUILESS_MAIN(TestZipReader)
#include "tst_zipreader.moc"
