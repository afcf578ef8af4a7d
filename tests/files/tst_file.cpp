/*
 * Checks how File and FileInfo behave on real files in temporary folders, on a FIFO, a device and
 * a resource. Signals are recorded by lambdas or QSignalSpy, so their order and number count as
 * well as the values, and warnings are compared through MessageCapture as exact text. The tests of
 * failing writes run a child program under a file-size limit, because such a limit covers a whole
 * process; they need OMBRIX_FILESCHILD to hold its path.
 */
#include "../common/messagecapture.h"

#include "file.h"
#include "fileinfo.h"
#include "filefolder.h"
#include "fileutility.h"

#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString fileCategory = QStringLiteral("Velmora.Ombrix.File");

// A failed QVERIFY here marks the test as failed but returns only from this helper, so the caller
// goes on. The bytes reach the disk when the local QFile is destroyed, before the helper returns.
void write(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Gives two bytes per UTF-16 code unit in the machine's own byte order, with no byte order mark:
// "x\n" becomes four bytes.
QByteArray utf16(const QString &text)
{
    return QByteArray(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
}

} // namespace

class TestFile : public QObject
{
    Q_OBJECT

private slots:
    void openAndSignals()
    {
        QTemporaryDir tmp;
        write(tmp.path() + "/lines", "a\nb\n");
        File file(tmp.path() + "/lines");
        QStringList order;
        connect(&file, &File::pathChanged, [&order] { order << "path"; });
        connect(&file, &File::openModeChanged, [&order] { order << "openMode"; });
        connect(&file, &File::positionChanged, [&order] { order << "position"; });
        // The path was given to the constructor before the signals were connected, so the "path"
        // entry seen below comes from open() itself.
        QVERIFY(file.open());
        QCOMPARE(file.openMode(), 17);
        QCOMPARE(order, (QStringList{"path", "openMode", "position"}));

        QCOMPARE(file.readLine(), QString("a\n"));
        QCOMPARE(file.readLine(), QString("b\n"));
        QCOMPARE(file.readLine(), QString(""));
        QVERIFY(file.atEnd());

        QSignalSpy positionSpy(&file, &File::positionChanged);
        // Setting the same position twice counts two signals; the setter does not filter out an
        // unchanged value.
        file.setPosition(1);
        file.setPosition(1);
        QCOMPARE(positionSpy.count(), 2);

        MessageCapture capture;
        capture.setForward(false);
        file.setPath(tmp.path() + "/other");
        QCOMPARE(file.path(), tmp.path() + "/lines");
        QCOMPARE(capture.texts(fileCategory, QtWarningMsg),
                 QStringList("void File::setPath(const QString &) File is open: \"" + tmp.path() + "/lines\""));

        QSignalSpy errorSpy(&file, &File::errorChanged);
        QVERIFY(!file.open(File::OpenModeReadOnly));
        QCOMPARE(errorSpy.count(), 1);
        file.close();
        QCOMPARE(file.openMode(), 0);

        capture.clear();
        // QString compares null and empty as equal, so the end-of-file check above cannot tell
        // them apart; isNull() is what marks the unopened file here.
        QVERIFY(file.readLine().isNull());
        QCOMPARE(capture.texts(fileCategory, QtWarningMsg), QStringList("QString File::readLine() File not open"));
    }

    void pathResolution()
    {
        QTemporaryDir tmp;
        FileUtility::setPathVariable("HOME", tmp.path());
        File file;
        QSignalSpy pathSpy(&file, &File::pathChanged);
        file.setPath("~/x.txt");
        QCOMPARE(file.path(), tmp.path() + "/x.txt");
        // This is what "~/x.txt" was expanded to, so the path does not change and the count stays
        // at one.
        file.setPath(tmp.path() + "/x.txt");
        QCOMPARE(pathSpy.count(), 1);
        QVERIFY(!file.exists());
        FileUtility::setPathVariable("HOME", QString());
    }

    void writing()
    {
        QTemporaryDir tmp;
        File file(tmp.path() + "/w");
        QVERIFY(file.open(File::OpenModeWriteOnly));
        file.setTextEncoding(3);
        file.writeLine("x");
        // An empty string adds no bytes, neither a mark nor a terminator, so the file holds four
        // bytes for "x\n" and then two for the é written under encoding 0.
        file.write(QJSValue(QString()));
        file.setTextEncoding(0);
        file.write(QJSValue(QStringLiteral("é")));
        file.close();
        QFile check(tmp.path() + "/w");
        QVERIFY(check.open(QIODevice::ReadOnly));
        QCOMPARE(check.readAll(), utf16("x\n") + QByteArray("\xc3\xa9"));
    }

    void utf16Lines_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QStringList>("lines");
        // U+010A has the byte 0x0A in it; a byte-wise split would shift every later line.
        QTest::newRow("binary") << int(File::OpenModeReadOnly)
                                << QStringList{QString::fromUtf8("\u010a\u0d0a\n"), "b\r\n", "c"};
        QTest::newRow("text") << int(File::OpenModeReadOnly | File::OpenModeText)
                              << QStringList{QString::fromUtf8("\u010a\u0d0a\n"), "b\n", "c"};
    }

    void utf16Lines()
    {
        QFETCH(int, mode);
        QFETCH(QStringList, lines);
        QTemporaryDir tmp;
        // On a little-endian machine U+010A is stored as 0A 01 and U+0D0A as 0A 0D, so the first
        // line holds three 0A bytes but only one line end.
        write(tmp.path() + "/u16", utf16(QString::fromUtf8("\u010a\u0d0a\nb\r\nc")));
        File file(tmp.path() + "/u16");
        file.setTextEncoding(3);
        QVERIFY(file.open(mode));
        QStringList read;
        while (!file.atEnd())
            read << file.readLine();
        QCOMPARE(read, lines);
    }

    void closeReportsLostWrite()
    {
        QTemporaryDir tmp;
        QProcess process;
        process.setProcessChannelMode(QProcess::MergedChannels);
        // 64 blocks of 1024 bytes let the file grow to 65536 bytes. The child writes 4 x 16000 +
        // 10000 = 74000, so the limit is hit by the last block, which is flushed in close().
        // Ignoring SIGXFSZ survives exec and turns the kill into a write error the child can
        // report.
        process.start("/bin/bash", {"-c", QString("trap '' XFSZ; ulimit -f 64; exec '%1' fileClose '%2'")
                                              .arg(qEnvironmentVariable("OMBRIX_FILESCHILD"), tmp.path() + "/big")});
        QVERIFY(process.waitForFinished(30000));
        const QString output = QString::fromUtf8(process.readAll());
        // The child connects openModeChanged only after open(), so the one "openMode" entry is
        // from close(), and the error follows it.
        QVERIFY2(output.contains("error=2 errorSignals=1 order=openMode,error"), qPrintable(output));
    }

    void shortWriteShowsInError_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::newRow("write") << "fileWrite";
        QTest::newRow("writeLine") << "fileWriteLine";
    }

    void shortWriteShowsInError()
    {
        QFETCH(QString, operation);
        QTemporaryDir tmp;
        QProcess process;
        process.setProcessChannelMode(QProcess::MergedChannels);
        // The single block of 200000 bytes passes the limit of 65536, so the system takes the
        // first part and refuses the rest.
        process.start("/bin/bash", {"-c", QString("trap '' XFSZ; ulimit -f 64; exec '%1' %2 '%3'")
                                              .arg(qEnvironmentVariable("OMBRIX_FILESCHILD"), operation, tmp.path() + "/big")});
        QVERIFY(process.waitForFinished(30000));
        const QString output = QString::fromUtf8(process.readAll());
        QVERIFY2(output.contains("error=2\nresult=0"), qPrintable(output));
    }

    void fileInfo()
    {
        QTemporaryDir tmp;
        write(tmp.path() + "/a.tar.gz", "12345");
        QDir(tmp.path()).mkdir("other");
        write(tmp.path() + "/other/b", "1");
        FileUtility::setPathVariable("INFODIR", tmp.path());

        FileInfo info;
        QSignalSpy pathSpy(&info, &FileInfo::filePathChanged);
        QSignalSpy permissionsSpy(&info, &FileInfo::permissionsChanged);
        info.setFilePath("$INFODIR/a.tar.gz");
        QCOMPARE(pathSpy.count(), 1);
        QCOMPARE(permissionsSpy.count(), 1);
        info.setFilePath(tmp.path() + "/a.tar.gz");
        QCOMPARE(pathSpy.count(), 1);
        QCOMPARE(info.size(), qint64(5));
        QCOMPARE(info.baseName(), QString("a"));
        QCOMPARE(info.suffix(), QString("gz"));
        QVERIFY(info.isFile() && !info.isFolder());
        QVERIFY(info.created().isValid());
        QCOMPARE(info.url(), QUrl::fromLocalFile(tmp.path() + "/a.tar.gz"));

        // refresh() announces the path again though it is the same, but not permissions that have
        // not changed.
        info.refresh();
        QCOMPARE(pathSpy.count(), 2);
        QCOMPARE(permissionsSpy.count(), 1);

        FileFolder *folder = info.folder();
        QCOMPARE(folder->path(), tmp.path());
        // The folder object handed out earlier is kept and moved to the new path, so the pointer
        // stays the same across the change.
        info.setFilePath(tmp.path() + "/other/b");
        QCOMPARE(info.folder(), folder);
        QCOMPARE(folder->path(), tmp.path() + "/other");

        const auto permissions = info.permissions();
        QVERIFY(info.setPermissions(permissions));
        QCOMPARE(permissionsSpy.count(), 3);
        QVERIFY(info.setPermissions(FileInfo::Permission(FileInfo::ReadOwner | FileInfo::WriteOwner)));
        QCOMPARE(int(info.permissions()) & 0777, int(FileInfo::ReadOwner | FileInfo::WriteOwner) & 0777);

        MessageCapture capture;
        capture.setForward(false);
        FileInfo missing(tmp.path() + "/missing");
        QVERIFY(!missing.exists());
        QVERIFY(!missing.setPermissions(FileInfo::ReadOwner));
        QCOMPARE(capture.texts(fileCategory, QtWarningMsg),
                 QStringList("bool FileInfo::setPermissions(FileInfo::Permission) Unable to set permissions to 16384 on \""
                             + tmp.path() + "/missing\""));

        // The property is known by its exact name, upper and lower case included, and counts as
        // present before a value is set.
        QVERIFY(info.hasExtendedProperty("ExcludedFromBackup"));
        QVERIFY(!info.hasExtendedProperty("excludedfrombackup"));
        QVERIFY(info.setExtendedProperty("ExcludedFromBackup", QJSValue(true)));
        QCOMPARE(info.getExtendedProperty("ExcludedFromBackup").toBool(), true);

        QVERIFY(QFile::link(tmp.path() + "/a.tar.gz", tmp.path() + "/link"));
        FileInfo link(tmp.path() + "/link");
        QVERIFY(link.isSymLink());
        QCOMPARE(link.symLinkTarget(), tmp.path() + "/a.tar.gz");
    }

    void readAllTakesRegularFilesOnly()
    {
        // Read to the end, a device would never end and a FIFO with a writer would wait for it.
        QTemporaryDir tmp;
        const QString root = tmp.path();
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), root + "/zero"));
        QCOMPARE(::mkfifo(QFile::encodeName(root + "/fifo").constData(), 0600), 0);
        // On Linux opening a FIFO with O_RDWR does not wait for another end and leaves a writer in
        // place, so reading to the end would block after "fed".
        const int writer = ::open(QFile::encodeName(root + "/fifo").constData(), O_RDWR);
        QVERIFY(writer >= 0);
        QCOMPARE(::write(writer, "fed", 3), ssize_t(3));
        MessageCapture capture;
        capture.setForward(false);
        for (const QString &name : {QStringLiteral("zero"), QStringLiteral("fifo")}) {
            capture.clear();
            File file(root + "/" + name);
            // Opening succeeds for both; the refusal belongs to readAll() alone.
            QVERIFY(file.open(File::OpenModeReadOnly));
            QVERIFY(file.readAll().toByteArray().isEmpty());
            QCOMPARE(capture.texts(fileCategory, QtWarningMsg),
                     QStringList("QVariant File::readAll() Not a regular file: \"" + root + "/" + name + "\""));
            // Reads of a given length still work.
            if (name == "zero")
                QCOMPARE(file.read(3).toByteArray(), QByteArray(3, '\0'));
        }
        ::close(writer);

        write(root + "/plain", "whole");
        QVERIFY(QFile::link(root + "/plain", root + "/link"));
        File linked(root + "/link");
        QVERIFY(linked.open(File::OpenModeReadOnly));
        QCOMPARE(linked.readAll().toByteArray(), QByteArray("whole"));
        // A resource has no file handle and is read whole.
        File resource(QStringLiteral(":/images/defaultThumbnail.png"));
        QVERIFY(resource.open(File::OpenModeReadOnly));
        QVERIFY(resource.readAll().toByteArray().startsWith("\x89PNG"));
        // The list was last cleared before the FIFO round, so the one warning is the FIFO's and
        // the link and resource reads added none.
        QVERIFY(capture.texts(fileCategory, QtWarningMsg).size() == 1);
    }
};

QTEST_GUILESS_MAIN(TestFile)
#include "tst_file.moc"
