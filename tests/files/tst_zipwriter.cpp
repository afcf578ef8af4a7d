// ZipWriter: archives read back by ZipReader, Info-ZIP's unzip and Python's zipfile; failed
// additions leave the archive byte for byte as it was.
#include "unzipfile.h"
#include "zipfileinfo.h"
#include "zipreader.h"
#include "zipwriter.h"

#include "../common/messagecapture.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

// Adds files to archives in a temporary folder through ZipWriter, then reads the result back with
// independent readers, so that a mistake shared by writer and reader still shows. Helpers create
// dated source files and run the outside programs; the slots compare names, contents, dates, flags
// and comments. Where an addition to an existing archive must fail, its bytes are taken before and
// compared afterwards. Slots ending in _data supply rows to the slot of the same name without that
// suffix. The Python program and script, the fixture archives and the child program come from
// environment variables, which must be set before the run.
class TestZipWriter : public QObject
{
    Q_OBJECT

private:
    // One folder serves the whole run and goes away with the test object, so files outlive the
    // slot and row that made them. Slots therefore use archive names of their own or remove what
    // an earlier row left.
    QTemporaryDir m_temp;

    // Creates missing parent folders and replaces a file of the same name. A valid date becomes
    // both access and modification time, in whole seconds; without one the file keeps the time of
    // writing.
    QString makeFile(const QString &name, const QByteArray &data, const QDateTime &modified = QDateTime())
    {
        const QString path = m_temp.filePath(name);
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(data);
        file.close();
        // The date is set after close(), because data still buffered would reach the file later
        // and move the modification time again.
        if (modified.isValid()) {
            utimbuf times{time_t(modified.toSecsSinceEpoch()), time_t(modified.toSecsSinceEpoch())};
            utime(QFile::encodeName(path).constData(), &times);
        }
        return path;
    }

    static QByteArray readAll(const QString &path)
    {
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }

    // Gives an empty object when the script prints no JSON object; appendsToOtherArchives() relies
    // on that to notice an archive Python cannot list.
    static QJsonObject infolist(const QString &archive)
    {
        QProcess python;
        python.start(qEnvironmentVariable("OMBRIX_PYTHON"), {qEnvironmentVariable("ZIP_INFOLIST"), archive});
        python.waitForFinished(30000);
        return QJsonDocument::fromJson(python.readAllStandardOutput()).object();
    }

    // With -t unzip checks the stored data against the checksums without extracting. Code 0 means
    // neither error nor warning, so a mere warning fails a comparison with 0 too.
    static int unzipTest(const QString &archive)
    {
        QProcess unzip;
        unzip.start("unzip", {"-tq", archive});
        unzip.waitForFinished(30000);
        return unzip.exitCode();
    }

    // Hidden files are listed as well, so a temporary file left beside the archive shows even if
    // its name starts with a dot. Names come sorted, and folders are left out.
    QStringList folderFiles(const QString &folder)
    {
        return QDir(folder).entryList(QDir::Files | QDir::Hidden);
    }

private slots:
    void createAndAppend()
    {
        MessageCapture capture;
        const QString archive = m_temp.filePath("one/a.zip");
        QDir().mkpath(m_temp.filePath("one"));
        ZipWriter writer;
        // setPath() accounts for the first signal and a successful addFile() for one more, which
        // gives 1, 2 and 3 below.
        QSignalSpy changed(&writer, &ZipWriter::pathChanged);
        writer.setPath(archive);
        QCOMPARE(changed.count(), 1);
        const QString first = makeFile("src/first.txt", "first", QDateTime(QDate(2015, 3, 1), QTime(8, 15, 31)));
        QVERIFY(writer.addFile(first));
        QVERIFY(capture.contains("bool ZipWriter::zwOpen(const QString &, bool) Creating"));
        QCOMPARE(changed.count(), 2);
        // An empty source must still give an entry, and the name must be stored tidied:
        // docs//./b.txt becomes docs/b.txt.
        QVERIFY(writer.addFile(makeFile("src/second.txt", ""), "docs//./b.txt"));
        QVERIFY(capture.contains("bool ZipWriter::zwOpen(const QString &, bool) Appending to"));
        QCOMPARE(changed.count(), 3);
        QCOMPARE(folderFiles(m_temp.filePath("one")), QStringList("a.zip"));

        ZipReader reader;
        reader.setPath(archive);
        QCOMPARE(reader.fileNames(), QStringList({"first.txt", "docs/b.txt"}));
        QCOMPARE(reader.readTextFile("first.txt"), QString("first"));
        reader.close();
        QCOMPARE(unzipTest(archive), 0);
        const QJsonObject listed = infolist(archive);
        // A missing key gives an undefined value, for which isNull() is false, so this also fails
        // when the listing itself did not work.
        QVERIFY(listed.value("bad").isNull());
        const QJsonArray entries = listed.value("entries").toArray();
        QCOMPARE(entries.size(), 2);
        QCOMPARE(entries.at(0).toObject().value("name").toString(), QString("first.txt"));
        // Method 8 is deflate.
        QCOMPARE(entries.at(0).toObject().value("compress_type").toInt(), 8);
        // Zip keeps seconds in steps of two, so 31 is stored as 30.
        QCOMPARE(entries.at(0).toObject().value("date_time").toArray(), QJsonArray({2015, 3, 1, 8, 15, 30}));
        // Bit 0x800 marks UTF-8 text; a plain ASCII name leaves it clear.
        QCOMPARE(entries.at(0).toObject().value("flag_bits").toInt() & 0x800, 0);
        QCOMPARE(entries.at(1).toObject().value("file_size").toInt(), 0);

        // With append false the two entries give way to the new one, and nothing but the archive
        // may stay in the folder.
        QVERIFY(writer.addFile(first, "third.txt", "", false));
        reader.refresh();
        QCOMPARE(reader.fileNames(), QStringList("third.txt"));
        reader.close();
        QCOMPARE(folderFiles(m_temp.filePath("one")), QStringList("a.zip"));
    }

    // Rows with append false check that a refused addition does not empty an archive that is
    // already there. "src" is a folder because the slot puts first.txt into it.
    void refusedAdditions_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("append");
        QTest::addColumn<QString>("line");
        QTest::newRow("missing, append") << "missing" << "" << true << "File not found:";
        QTest::newRow("missing, create") << "missing" << "" << false << "File not found:";
        QTest::newRow("folder") << "src" << "" << false << "Error opening:";
        QTest::newRow("the archive") << "keep.zip" << "" << true << "Source is the archive:";
        QTest::newRow("dot dot") << "src/first.txt" << "../x" << true << "Refused archive name:";
        QTest::newRow("absolute") << "src/first.txt" << "/abs" << true << "Refused archive name:";
        QTest::newRow("drive") << "src/first.txt" << "C:\\x" << false << "Refused archive name:";
        QTest::newRow("backslash") << "src/first.txt" << "a\\..\\..\\x" << true << "Refused archive name:";
    }

    void refusedAdditions()
    {
        QFETCH(QString, source);
        QFETCH(QString, name);
        QFETCH(bool, append);
        QFETCH(QString, line);
        makeFile("src/first.txt", "first");
        const QString archive = m_temp.filePath("keep.zip");
        // Without this the archive of the previous row would gain another entry, and the rows
        // would not start alike.
        QFile::remove(archive);
        {
            // The block ends this writer's life, so the writer under test starts with no knowledge
            // of the archive.
            ZipWriter writer;
            writer.setPath(archive);
            QVERIFY(writer.addFile(m_temp.filePath("src/first.txt")));
        }
        const QByteArray before = readAll(archive);
        MessageCapture capture;
        ZipWriter writer;
        writer.setPath(archive);
        // Created after setPath(), so it counts the signals of the refused addition alone.
        QSignalSpy changed(&writer, &ZipWriter::pathChanged);
        QVERIFY(!writer.addFile(m_temp.filePath(source), name, "", append));
        QCOMPARE(changed.count(), 0);
        QVERIFY2(capture.contains(line), qPrintable(capture.texts().join('\n')));
        QCOMPARE(readAll(archive), before);
    }

    // Archives from other tools, from the bare end record to a central directory larger than
    // the window searched for that record, leading data that the offsets leave out (unzip warns
    // about those bytes) or count; Zip64 end records, whose comment minizip would drop and
    // whose extensible data would leave the old end record behind the new one; a file that is no
    // archive, Zip64 records that leading data puts out of place and a locator minizip does not
    // follow stay untouched.
    void appendsToOtherArchives_data()
    {
        // unzipClean matters just for rows with ok true: after a refusal the slot returns before
        // it would run unzip.
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<bool>("unzipClean");
        QTest::addColumn<QString>("comment");
        QTest::newRow("empty") << "empty.zip" << true << true << "";
        QTest::newRow("Info-ZIP") << "infozip.zip" << true << true << "";
        QTest::newRow("wide directory") << "wide.zip" << true << true << "";
        QTest::newRow("leading data") << "prefixed.zip" << true << false << "";
        QTest::newRow("leading data, counted") << "prefixedcounted.zip" << true << true << "";
        QTest::newRow("Zip64 end, comment") << "zip64end.zip" << true << true << "kept comment";
        QTest::newRow("Zip64 end, extensible data") << "zip64ext.zip" << true << true << "";
        QTest::newRow("Zip64 end, leading data") << "zip64prefixed.zip" << false << false << "";
        QTest::newRow("Zip64 locator, no disks") << "zip64disks.zip" << false << false << "";
        QTest::newRow("not a zip") << "notzip.zip" << false << false << "";
    }

    void appendsToOtherArchives()
    {
        QFETCH(QString, fixture);
        QFETCH(bool, ok);
        QFETCH(bool, unzipClean);
        QFETCH(QString, comment);
        const QString archive = m_temp.filePath("other-" + fixture);
        // QFile::copy() does not overwrite, so a leftover file would make it fail.
        QFile::remove(archive);
        QVERIFY(QFile::copy(qEnvironmentVariable("ZIP_FIXTURES") + "/" + fixture, archive));
        const QByteArray before = readAll(archive);
        QStringList old;
        const QJsonObject oldListed = infolist(archive);
        for (const QJsonValue entry : oldListed.value("entries").toArray())
            old.append(entry.toObject().value("name").toString());
        if (ok && oldListed.isEmpty()) {
            // Python's zipfile looks for a Zip64 end record only at its plain size; minizip
            // follows the locator.
            UnZipFile unzip;
            QVERIFY(unzip.open(archive));
            old = unzip.entryList();
        }
        ZipWriter writer;
        writer.setPath(archive);
        QCOMPARE(writer.addFile(makeFile("src/added.txt", "added"), "added.txt"), ok);
        if (!ok) {
            QCOMPARE(readAll(archive), before);
            return;
        }
        // For prefixed.zip the warning would give a code other than 0, so Python's reading alone
        // judges that row.
        if (unzipClean)
            QCOMPARE(unzipTest(archive), 0);
        const QJsonObject listed = infolist(archive);
        QVERIFY(listed.value("bad").isNull());
        QCOMPARE(listed.value("comment").toString(), comment);
        const QJsonArray entries = listed.value("entries").toArray();
        // If the old names could not be read, the loop below would compare nothing; just the empty
        // archive may have none.
        QVERIFY(!old.isEmpty() || fixture == "empty.zip");
        QCOMPARE(entries.size(), old.size() + 1);
        for (int i = 0; i < old.size(); ++i)
            QCOMPARE(entries.at(i).toObject().value("name").toString(), old.at(i));
        QCOMPARE(entries.last().toObject().value("name").toString(), QString("added.txt"));
        QCOMPARE(entries.last().toObject().value("data").toString(), QString("added"));
    }

    // The archive's path is a link: both modes write the archive the link names and keep the link,
    // also when that archive does not exist yet.
    void writesThroughLinks_data()
    {
        QTest::addColumn<bool>("append");
        QTest::addColumn<bool>("targetExists");
        QTest::addColumn<QStringList>("entries");
        QTest::newRow("append") << true << true << QStringList({"old.txt", "new.txt"});
        QTest::newRow("create") << false << true << QStringList({"new.txt"});
        QTest::newRow("append, no archive yet") << true << false << QStringList({"new.txt"});
        QTest::newRow("create, no archive yet") << false << false << QStringList({"new.txt"});
    }

    void writesThroughLinks()
    {
        QFETCH(bool, append);
        QFETCH(bool, targetExists);
        QFETCH(QStringList, entries);
        const QString folder = m_temp.filePath(QStringLiteral("links-%1").arg(QTest::currentDataTag()));
        QVERIFY(QDir().mkpath(folder + "/real"));
        const QString target = folder + "/real/a.zip";
        if (targetExists) {
            ZipWriter writer;
            writer.setPath(target);
            QVERIFY(writer.addFile(makeFile("src/old.txt", "old")));
        }
        // A link to a link, the first one relative.
        QVERIFY(QFile::link(target, folder + "/second.zip"));
        // symlink() stores the text as given, so the link holds the bare name second.zip, which
        // counts from the link's own folder.
        QVERIFY(::symlink("second.zip", QFile::encodeName(folder + "/first.zip").constData()) == 0);
        ZipWriter writer;
        writer.setPath(folder + "/first.zip");
        QVERIFY(writer.addFile(makeFile("src/new.txt", "new"), "", "", append));
        // symLinkTarget() follows a single step and is empty for a plain file, so a writer that
        // put its new file over the link would fail here.
        QCOMPARE(QFileInfo(folder + "/first.zip").symLinkTarget(), folder + "/second.zip");
        QCOMPARE(QFileInfo(folder + "/second.zip").symLinkTarget(), target);
        QVERIFY(!QFileInfo(target).isSymLink());
        ZipReader reader;
        reader.setPath(target);
        QCOMPARE(reader.fileNames(), entries);
        QCOMPARE(reader.readTextFile("new.txt"), QString("new"));
        // A temporary file forgotten beside the real archive would show up here.
        QCOMPARE(folderFiles(folder + "/real"), QStringList("a.zip"));

        // A loop of links names no archive: nothing is written and the links stay.
        QVERIFY(::symlink("loop2.zip", QFile::encodeName(folder + "/loop1.zip").constData()) == 0);
        QVERIFY(::symlink("loop1.zip", QFile::encodeName(folder + "/loop2.zip").constData()) == 0);
        // loop1.zip leads to loop2.zip and back to loop1.zip, so following the links has to end in
        // a refusal instead of running on.
        writer.setPath(folder + "/loop1.zip");
        QVERIFY(!writer.addFile(makeFile("src/new.txt", "new"), "", "", append));
        QCOMPARE(QFileInfo(folder + "/loop1.zip").symLinkTarget(), folder + "/loop2.zip");
        QCOMPARE(QFileInfo(folder + "/loop2.zip").symLinkTarget(), folder + "/loop1.zip");
    }

    // Links are followed as the system follows them: ".." in a target is taken after the link
    // before it, and a relative target from the real folder of its link. Creating and appending
    // both write the file the system reaches, and every link stays as it was.
    void writesThroughLinksAsTheSystem_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QStringList>("links");
        QTest::addColumn<QString>("archive");
        QTest::addColumn<QString>("textual");
        // t/sub leads to other/deep, so sub/../real.zip enters other/deep, goes up to other and
        // ends at other/real.zip. Cancelling "sub/.." as text would give t/real.zip, the path in
        // the textual column, where no file may appear.
        QTest::newRow("\"..\" after a folder link")
            << "t/arch.zip" << QStringList({"t/sub", "@other/deep", "t/arch.zip", "sub/../real.zip"})
            << "other/real.zip" << "t/real.zip";
        // Here the folder link is part of the path itself: t/sub/arch.zip is really
        // other/deep/arch.zip, so ../real.zip counts from other/deep and gives other/real.zip.
        QTest::newRow("relative link below a folder link")
            << "t/sub/arch.zip" << QStringList({"t/sub", "@other/deep", "other/deep/arch.zip", "../real.zip"})
            << "other/real.zip" << "t/real.zip";
        // fresh.zip does not exist yet, so the writer must find the place for a new file through a
        // link whose target is missing.
        QTest::newRow("dangling, \"..\" after a folder link")
            << "t/arch.zip" << QStringList({"t/sub", "@other/deep", "t/arch.zip", "sub/../fresh.zip"})
            << "other/fresh.zip" << "t/fresh.zip";
    }

    void writesThroughLinksAsTheSystem()
    {
        QFETCH(QString, path);
        QFETCH(QStringList, links);
        QFETCH(QString, archive);
        QFETCH(QString, textual);
        const QString box = m_temp.filePath(QStringLiteral("systemlinks-%1").arg(QTest::currentDataTag()));
        QVERIFY(QDir().mkpath(box + "/t"));
        QVERIFY(QDir().mkpath(box + "/other/deep"));
        // other/real.zip starts out with old.txt. In the first two rows the creation below
        // replaces it; in the third it stays beside fresh.zip.
        ZipWriter writer;
        writer.setPath(box + "/other/real.zip");
        QVERIFY(writer.addFile(makeFile("src/old.txt", "old")));
        // Returns the stored text of a link, where symLinkTarget() would give an absolute path and
        // could hide a rewritten link. readlink() adds no terminating zero, hence the explicit
        // length.
        const auto rawTarget = [](const QString &link) {
            char buffer[4096];
            const ssize_t n = ::readlink(QFile::encodeName(link).constData(), buffer, sizeof buffer);
            return n < 0 ? QString() : QFile::decodeName(QByteArray(buffer, int(n)));
        };
        // Pairs of link and target; "@" marks a target inside the box, written as an absolute path.
        for (int i = 0; i < links.size(); i += 2) {
            // The expanded target goes back into links, so the last loop compares with the text
            // that was really stored.
            if (links[i + 1].startsWith('@'))
                links[i + 1] = box + '/' + links[i + 1].mid(1);
            QCOMPARE(::symlink(QFile::encodeName(links[i + 1]).constData(),
                               QFile::encodeName(box + '/' + links[i]).constData()),
                     0);
        }

        writer.setPath(box + '/' + path);
        // Creation comes first and leaves new.txt alone in the archive; the append then has to
        // reach the same file, or the lists below would differ.
        QVERIFY(writer.addFile(makeFile("src/new.txt", "new"), "", "", false));
        QVERIFY(!QFileInfo::exists(box + '/' + textual));
        QVERIFY(writer.addFile(makeFile("src/more.txt", "more"), "", "", true));
        // Read once through the links and once at the real place, so both paths must name one
        // archive.
        for (const QString &at : {path, archive}) {
            ZipReader reader;
            reader.setPath(box + '/' + at);
            QCOMPARE(reader.fileNames(), QStringList({"new.txt", "more.txt"}));
            QCOMPARE(reader.readTextFile("new.txt"), QString("new"));
        }
        QVERIFY(!QFileInfo(box + '/' + archive).isSymLink());
        QVERIFY(!QFileInfo::exists(box + '/' + textual));
        QStringList archives{"real.zip"};
        // In the dangling row fresh.zip joins real.zip; prepending keeps the sorted order that
        // folderFiles() returns.
        if (archive != "other/real.zip")
            archives.prepend(QFileInfo(archive).fileName());
        QCOMPARE(folderFiles(box + "/other"), archives);
        for (int i = 0; i < links.size(); i += 2)
            QCOMPARE(rawTarget(box + '/' + links[i]), links[i + 1]);
    }

    // A writer that added the last entry reuses what it knows of the archive's end only while no
    // one else has changed the file; other writers' entries in between stay.
    void changesBetweenAdditions()
    {
        const QString archive = m_temp.filePath("shared.zip");
        const auto names = [&archive]() {
            QStringList list;
            for (const QJsonValue entry : infolist(archive).value("entries").toArray())
                list.append(entry.toObject().value("name").toString());
            return list;
        };
        ZipWriter first;
        ZipWriter second;
        first.setPath(archive);
        second.setPath(archive);
        QVERIFY(first.addFile(makeFile("src/a.txt", "a")));
        // Nothing else has touched the file since a.txt, so this addition may build on what the
        // writer already knows.
        QVERIFY(first.addFile(makeFile("src/b.txt", "b")));
        QVERIFY(second.addFile(makeFile("src/c.txt", "c")));
        // c.txt has moved the archive's end meanwhile; writing at the place remembered after b.txt
        // would lose that entry.
        QVERIFY(first.addFile(makeFile("src/d.txt", "d")));
        QCOMPARE(names(), QStringList({"a.txt", "b.txt", "c.txt", "d.txt"}));
        // A new archive of the same size put in its place.
        const QByteArray before = readAll(archive);
        // Four one-byte files with five-character names again, as a.txt to d.txt were, so the
        // archive gets its earlier size and the first writer cannot notice the change by size
        // alone.
        QVERIFY(second.addFile(makeFile("src/e.txt", "e"), "", "", false));
        QVERIFY(second.addFile(makeFile("src/f.txt", "f")));
        QVERIFY(second.addFile(makeFile("src/g.txt", "g")));
        QVERIFY(second.addFile(makeFile("src/h.txt", "h")));
        QCOMPARE(readAll(archive).size(), before.size());
        // The first writer last saw an archive ending with d.txt. Were it to reuse that directory,
        // the list would name a.txt to d.txt instead of e.txt to h.txt.
        QVERIFY(first.addFile(makeFile("src/i.txt", "i")));
        QCOMPARE(unzipTest(archive), 0);
        QCOMPARE(names(), QStringList({"e.txt", "f.txt", "g.txt", "h.txt", "i.txt"}));
        ZipReader reader;
        reader.setPath(archive);
        QCOMPARE(reader.readTextFile("i.txt"), QString("i"));
    }

    // Without setPath() the addition must be refused with a message, although the source exists.
    void emptyPath()
    {
        MessageCapture capture;
        ZipWriter writer;
        QVERIFY(!writer.addFile(makeFile("src/e.txt", "e")));
        QVERIFY(capture.contains("ZIP not open"));
    }

    void namesAndDates()
    {
        const QString archive = m_temp.filePath("names.zip");
        ZipWriter writer;
        writer.setPath(archive);
        // Zip dates run from 1980 to 2107. A file from 1975 is expected at the lower end, 1
        // January 1980 0:00:00, and one from 2200 at the upper end, 31 December 2107 23:59:58,
        // instead of wrapping round to some other date.
        QVERIFY(writer.addFile(makeFile("src/old.txt", "old", QDateTime(QDate(1975, 6, 1), QTime(12, 0, 0))),
                               "old.txt", "", false));
        QVERIFY(writer.addFile(makeFile("src/future.txt", "future", QDateTime(QDate(2200, 1, 1), QTime(0, 0, 0))),
                               "future.txt"));
        const QString utf8Name = QString::fromUtf8("d\xc3\xa9j\xc3\xa0/\xe6\x97\xa5.txt");
        QVERIFY(writer.addFile(makeFile("src/u.txt", "utf8"), utf8Name));
        // Here the name is ASCII and the comment is not. One UTF-8 flag covers both fields, so
        // this entry needs it as well.
        QVERIFY(writer.addFile(makeFile("src/c.txt", "commented"), "c.txt", QString::fromUtf8("caf\xc3\xa9")));

        ZipReader reader;
        reader.setPath(archive);
        QCOMPARE(reader.fileNames(), QStringList({"old.txt", "future.txt", utf8Name, "c.txt"}));
        QVERIFY(!QScopedPointer<ZipFileInfo>(reader.fileInfo("old.txt"))->lastModified().isNull());
        reader.close();

        const QJsonArray entries = infolist(archive).value("entries").toArray();
        QCOMPARE(entries.at(0).toObject().value("date_time").toArray(), QJsonArray({1980, 1, 1, 0, 0, 0}));
        QCOMPARE(entries.at(1).toObject().value("date_time").toArray(), QJsonArray({2107, 12, 31, 23, 59, 58}));
        for (int i : {2, 3}) {
            const QJsonObject entry = entries.at(i).toObject();
            QCOMPARE(entry.value("flag_bits").toInt() & 0x800, 0x800);
            // System 3 is Unix, which tells readers to find a Unix mode in external_attr.
            QCOMPARE(entry.value("create_system").toInt(), 3);
            // The high 16 bits hold the mode, 0100644 for a regular file with rw-r--r--. Shifted
            // by 16 it is 2175008768, too large for a 32-bit int, so the value is read as a double
            // and compared as qint64.
            QCOMPARE(qint64(entry.value("external_attr").toDouble()), qint64(0100644) << 16);
        }
        QCOMPARE(entries.at(2).toObject().value("name").toString(), utf8Name);
        QCOMPARE(entries.at(0).toObject().value("create_system").toInt(), 0);
        QCOMPARE(entries.at(0).toObject().value("external_attr").toInt(), 0);

        // Info-ZIP's unzip shows the UTF-8 name and gives the file a usable mode.
        const QString out = m_temp.filePath("names-unzip");
        QProcess unzip;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // A UTF-8 locale lets unzip create the file under the same bytes that readAll() looks for.
        env.insert("LC_ALL", "C.UTF-8");
        unzip.setProcessEnvironment(env);
        unzip.start("unzip", {"-q", archive, "-d", out});
        QVERIFY(unzip.waitForFinished(30000));
        QCOMPARE(unzip.exitCode(), 0);
        QCOMPARE(readAll(out + "/" + utf8Name), QByteArray("utf8"));
        QCOMPARE(QFile::permissions(out + "/" + utf8Name) & (QFile::ReadOwner | QFile::WriteOwner),
                 QFile::ReadOwner | QFile::WriteOwner);
    }

    void keepsCommentAndMode()
    {
        const QString archive = m_temp.filePath("comment.zip");
        QProcess python;
        // Python builds the archive, so the comment to be kept is one that ZipWriter did not
        // write.
        python.start(qEnvironmentVariable("OMBRIX_PYTHON"),
                     {"-c", "import sys, zipfile\n"
                            "with zipfile.ZipFile(sys.argv[1], 'w') as z:\n"
                            "    z.comment = b'keep me'\n"
                            "    z.writestr('p.txt', 'python')\n",
                      archive});
        QVERIFY(python.waitForFinished(30000));
        QCOMPARE(python.exitCode(), 0);
        // 0640 differs from the usual 0644 of a new file and 0600 of a temporary one, so a lost
        // mode shows.
        QVERIFY(::chmod(QFile::encodeName(archive).constData(), 0640) == 0);
        ZipWriter writer;
        writer.setPath(archive);
        QVERIFY(writer.addFile(makeFile("src/k.txt", "k")));
        QJsonObject listed = infolist(archive);
        QCOMPARE(listed.value("comment").toString(), QString("keep me"));
        QCOMPARE(listed.value("entries").toArray().size(), 2);
        // The mode is checked after an append and a creation, so losing it in either step fails
        // the comparison below.
        QVERIFY(writer.addFile(makeFile("src/k.txt", "k"), "", "", false));
        struct stat st {};
        QCOMPARE(::stat(QFile::encodeName(archive).constData(), &st), 0);
        QCOMPARE(int(st.st_mode & 07777), 0640);
    }

    void classicLimits()
    {
        // A 65,536th entry or a source of 4 GiB would need Zip64 records: refused up front.
        const QString archive = m_temp.filePath("full.zip");
        // The entry count of the classic end record has 16 bits and ends at 65,535, so one more
        // small file is enough to be refused.
        QVERIFY(QFile::copy(qEnvironmentVariable("ZIP_FIXTURES") + "/full.zip", archive));
        const QByteArray before = readAll(archive);
        MessageCapture capture;
        ZipWriter writer;
        writer.setPath(archive);
        QVERIFY(!writer.addFile(makeFile("src/one.txt", "one")));
        QVERIFY(capture.contains("Beyond the zip limits: \"one.txt\""));
        QCOMPARE(readAll(archive), before);

        const QString huge = m_temp.filePath("src/huge.bin");
        QFile file(huge);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // 4 << 30 is 4,294,967,296 bytes, one more than a 32-bit size field can hold. resize()
        // writes no data, so on file systems with sparse files this takes hardly any space.
        QVERIFY(file.resize(Q_INT64_C(4) << 30));
        file.close();
        writer.setPath(m_temp.filePath("huge.zip"));
        capture.clear();
        QVERIFY(!writer.addFile(huge));
        QVERIFY(capture.contains("Beyond the zip limits: \"huge.bin\""));
        // The refusal has to come before an archive file is created.
        QVERIFY(!QFileInfo::exists(m_temp.filePath("huge.zip")));
        QFile::remove(huge);
    }

    // A file-size limit makes the addition fail midway; the archive stays as it was.
    void fileSizeLimit_data()
    {
        QTest::addColumn<bool>("append");
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<int>("limitKiB");
        // Limits count 1024-byte units: 64 gives 65,536 bytes. For wide.zip 1024 gives 1,048,576,
        // the size of the noise alone, so archive and noise together still go beyond it.
        QTest::newRow("append") << true << "" << 64;
        QTest::newRow("create") << false << "" << 64;
        QTest::newRow("append, wide directory") << true << "wide.zip" << 1024;
        QTest::newRow("append, Zip64 end records") << true << "zip64end.zip" << 64;
    }

    void fileSizeLimit()
    {
        QFETCH(bool, append);
        QFETCH(QString, fixture);
        QFETCH(int, limitKiB);
        const QString folder = m_temp.filePath(QStringLiteral("limit-%1").arg(QTest::currentDataTag()));
        QDir().mkpath(folder);
        const QString archive = folder + "/a.zip";
        if (!fixture.isEmpty()) {
            QVERIFY(QFile::copy(qEnvironmentVariable("ZIP_FIXTURES") + "/" + fixture, archive));
        } else {
            ZipWriter writer;
            writer.setPath(archive);
            // 20,000 equal bytes pack into a tiny archive far below the limit, so it is the noise
            // that makes the addition fail.
            QVERIFY(writer.addFile(makeFile("src/small.txt", QByteArray(20000, 'x'))));
        }
        QByteArray noise(1 << 20, Qt::Uninitialized);
        quint32 seed = 1;
        for (char &c : noise) {
            // Pseudo-random bytes hardly shrink under deflate, whereas a mebibyte of equal bytes
            // would pack to about 1 KiB and fit under the limit. The fixed seed gives the same
            // bytes on each run, and the unsigned product wraps at 32 bits.
            seed = seed * 1664525u + 1013904223u;
            c = char(seed >> 24);
        }
        const QString big = makeFile("src/noise.bin", noise);
        const QByteArray before = readAll(archive);
        QProcess child;
        // The limit is set in a shell of its own, so the test process keeps its own limits.
        // Passing it would normally kill the process with SIGXFSZ; the empty trap ignores that
        // signal, exec hands this on to the child, and the write fails with an error the writer
        // can handle. After the -c text the first argument becomes $0, here the child program, and
        // the rest become "$@".
        child.start("bash", {"-c", QStringLiteral("trap '' XFSZ; ulimit -f %1; exec \"$0\" \"$@\"").arg(limitKiB),
                             qEnvironmentVariable("ZIPCHILD"),
                             "add", archive, big, "noise.bin", append ? "1" : "0"});
        QVERIFY(child.waitForFinished(60000));
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        // zipchild ends with 1 when addFile() returned false, with 0 on success and with 2 on a
        // wrong call, so 1 shows that the addition itself was tried and failed.
        QCOMPARE(child.exitCode(), 1);
        QCOMPARE(readAll(archive), before);
        QCOMPARE(folderFiles(folder), QStringList("a.zip"));
        QCOMPARE(unzipTest(archive), 0);
    }
};

// Runs the slots under a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestZipWriter)
#include "tst_zipwriter.moc"
