// The geo provider's zip reader on archives written by Python's zipfile (the fixture of
// make_tile_packages.py).
#include "messagecapture.h"
#include "zippackage.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

namespace {

// The archives lie in the "zip" folder below the directory that TILE_PACKAGES names.
QString fixture(const QString &name)
{
    return QString::fromLocal8Bit(qgetenv("TILE_PACKAGES")) + QStringLiteral("/zip/") + name;
}

// Each byte equals its own position, 0 to 99, so a read that starts at the wrong offset is visible
// at once: four bytes from position 10 must be 10, 11, 12, 13.
QByteArray hundred()
{
    QByteArray bytes;
    for (int i = 0; i < 100; ++i)
        bytes.append(char(i));
    return bytes;
}

// The term i / 256 keeps the pattern from repeating every 256 bytes: position 0 holds 0, but
// position 256 holds 1. A read that is off by a whole block therefore differs too.
QByteArray big()
{
    QByteArray bytes;
    for (int i = 0; i < 10000; ++i)
        bytes.append(char((i * 7 + i / 256) & 0xFF));
    return bytes;
}

// Open files in the temporary folder: the reader's copies are unnamed files there.
int temporaryFiles()
{
    // The closing slash keeps folders that merely begin with the same letters from being counted.
    const QString prefix = QDir::tempPath() + QLatin1Char('/');
    int count = 0;
    // Needs Linux's /proc. An unnamed file leaves a link whose target does not exist, and QDir
    // lists such broken links only with the System filter.
    const QFileInfoList fds = QDir(QStringLiteral("/proc/self/fd")).entryInfoList(QDir::System | QDir::Files);
    for (const QFileInfo &fd : fds)
        count += fd.symLinkTarget().startsWith(prefix) ? 1 : 0;
    // The number includes temporary files opened by anything else in the process, so it is
    // meaningful only against a count taken earlier.
    return count;
}

} // namespace

// Each test opens its own ZipPackage, so no current entry, kept copy or generation passes from one
// test to the next.
class TestZipPackage : public QObject
{
    Q_OBJECT

private slots:
    void readFile_data();
    void readFile();
    void readErrors();
    void openRefusesNonArchives();
    void seekAndRead_data();
    void seekAndRead();
    void seekFarPastEnd_data();
    void seekFarPastEnd();
    void copiesOfDeflatedEntries();
    void failedCopyRestarts();
    void entriesOpenedAgain_data();
    void entriesOpenedAgain();
    void generationFollowsArchive();
    void sameNameOtherCase_data();
    void sameNameOtherCase();
    void listing();
    void dates();
};

// A size of -1 asks for the whole entry, 0 for nothing, and any other value is an upper limit: 64
// gives the first 64 bytes, while 200 of an entry with 100 gives all 100.
void TestZipPackage::readFile_data()
{
    QTest::addColumn<QString>("archive");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("maxSize");
    QTest::addColumn<QByteArray>("expected");
    for (const char *archive : {"stored.zip", "deflated.zip"}) {
        const QString a = QString::fromLatin1(archive);
        QTest::addRow("%s 64 of 100", archive) << a << "hundred.bin" << 64 << hundred().left(64);
        QTest::addRow("%s 200 of 100", archive) << a << "hundred.bin" << 200 << hundred();
        QTest::addRow("%s whole", archive) << a << "hundred.bin" << -1 << hundred();
        QTest::addRow("%s 0", archive) << a << "hundred.bin" << 0 << QByteArray();
        QTest::addRow("%s whole 10000", archive) << a << "big.bin" << -1 << big();
        QTest::addRow("%s other case", archive) << a << "V101/LAYERS/CONF.XML" << -1 << QByteArray("<CacheInfo/>");
        // A folder entry reads as an empty array, which is also what a failed read returns. The
        // result alone does not tell the two apart.
        QTest::addRow("%s folder entry", archive) << a << "folder/" << -1 << QByteArray();
    }
}

void TestZipPackage::readFile()
{
    QFETCH(QString, archive);
    QFETCH(QString, name);
    QFETCH(int, maxSize);
    QFETCH(QByteArray, expected);
    ZipPackage zip;
    QVERIFY(zip.open(fixture(archive)));
    QCOMPARE(zip.readFile(name, maxSize), expected);
    // A whole-entry read between reads of an open entry leaves that entry closed.
    QVERIFY(zip.openFile(QStringLiteral("big.bin")));
    // The name is read again while big.bin is the open entry. The result must not change, but the
    // caller has to open big.bin anew before reading on from it.
    QCOMPARE(zip.readFile(name, maxSize), expected);
    QCOMPARE(zip.readCurrentFile(4), QByteArray());
}

void TestZipPackage::readErrors()
{
    MessageCapture capture;
    capture.setForward(false);
    ZipPackage zip;
    // With no archive open, this call and the next must each fail with one critical message, which
    // makes the two counted below.
    QCOMPARE(zip.readFile(QStringLiteral("hundred.bin")), QByteArray());
    QVERIFY(!zip.openFile(QStringLiteral("hundred.bin")));
    QCOMPARE(capture.texts(QString(), QtCriticalMsg).filter(QStringLiteral(" Archive not open")).size(), 2);
    QCOMPARE(zip.entryList(), QStringList());

    QVERIFY(zip.open(fixture(QStringLiteral("deflated.zip"))));
    capture.clear();
    // The one failed read leaves two messages, told apart here by the colon after "found".
    QCOMPARE(zip.readFile(QStringLiteral("missing.bin")), QByteArray());
    QVERIFY(capture.contains(QStringLiteral(" File not found \"missing.bin\"")));
    QVERIFY(capture.contains(QStringLiteral(" File not found: \"missing.bin\"")));

    // The checksum test at the end of a whole read fails the read.
    QVERIFY(zip.open(fixture(QStringLiteral("crc.zip"))));
    capture.clear();
    // The checksum covers the whole entry and can be compared only once the last byte is read, so
    // all the data is dropped at that point. minizip reports the mismatch as -105.
    QCOMPARE(zip.readFile(QStringLiteral("data.bin")), QByteArray());
    QVERIFY2(capture.contains(QStringLiteral(" unzReadCurrentFile -105")), qPrintable(capture.texts().join('\n')));
    // A read that stops short of the end is not tested.
    QCOMPARE(zip.readFile(QStringLiteral("data.bin"), 10), hundred().left(10));
}

void TestZipPackage::openRefusesNonArchives()
{
    QTemporaryDir dir;
    const QString fifo = dir.filePath(QStringLiteral("fifo.zip"));
    // Opening a pipe for reading normally blocks until somebody writes to it. The reader must turn
    // it down without waiting, or the test hangs here.
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    ZipPackage zip;
    QElapsedTimer timer;
    timer.start();
    QVERIFY(!zip.open(fifo));
    QVERIFY(!zip.open(dir.path()));
    QVERIFY(!zip.open(QStringLiteral("/dev/zero")));
    QVERIFY(!zip.open(dir.filePath(QStringLiteral("missing.zip"))));
    // Guards against a search for the archive's end that keeps reading /dev/zero, which never runs
    // out.
    QVERIFY(timer.elapsed() < 2000);
    // After four refused files the reader must behave as if nothing were open, for seeking as well
    // as reading.
    QVERIFY(!zip.seekCurrentFile(0));
    QCOMPARE(zip.readCurrentFile(4), QByteArray());
}

// Other tests reuse these rows, so a row added here runs in them too and needs an archive with the
// same entries.
void TestZipPackage::seekAndRead_data()
{
    QTest::addColumn<QString>("archive");
    QTest::newRow("stored") << "stored.zip";
    QTest::newRow("deflated") << "deflated.zip";
}

void TestZipPackage::seekAndRead()
{
    QFETCH(QString, archive);
    ZipPackage zip;
    QVERIFY(zip.open(fixture(archive)));
    QVERIFY(zip.openFile(QStringLiteral("big.bin")));
    QCOMPARE(zip.currentFileSize(), 10000);
    const QByteArray data = big();
    // (position, count): forward, in place, backward, to the end and past it.
    const QList<QPair<int, int>> steps = {{0, 16}, {5000, 100}, {5100, 10}, {20, 30}, {9998, 4},
                                          {10000, 4}, {12000, 4}, {3, 5000}, {9000, 2000}};
    // A read past the end is cut short and the position stops at the size. Step {9998, 4} gives 2
    // bytes and position 10000. Step {12000, 4} still seeks successfully, then gives no bytes and
    // also reports 10000.
    for (const auto &step : steps) {
        QVERIFY(zip.seekCurrentFile(quint64(step.first)));
        QCOMPARE(zip.readCurrentFile(step.second), data.mid(step.first, step.second));
        QCOMPARE(zip.currentFilePosition(), qMin(step.first + step.second, 10000));
    }
    QVERIFY(zip.seekCurrentFile(9998));
    char four[4];
    // This overload returns the number of bytes put in the buffer, so only the first two of the
    // four are compared. At the end of the entry it returns 0.
    QCOMPARE(zip.readCurrentFile(four, 4), 2);
    QCOMPARE(QByteArray(four, 2), data.right(2));
    QCOMPARE(zip.readCurrentFile(four, 4), 0);
    zip.closeCurrentFile();
    QVERIFY(!zip.seekCurrentFile(0));
}

void TestZipPackage::seekFarPastEnd_data()
{
    seekAndRead_data();
}

void TestZipPackage::seekFarPastEnd()
{
    QFETCH(QString, archive);
    ZipPackage zip;
    QVERIFY(zip.open(fixture(archive)));
    QVERIFY(zip.openFile(QStringLiteral("hundred.bin")));
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < 20; ++i) {
        // The target is about a million million bytes into an entry of 100. The cast is needed
        // because shifting a plain int by 40 bits is undefined. The seek must succeed without
        // working through that distance, or the time limit is missed.
        QVERIFY(zip.seekCurrentFile((quint64(1) << 40) - 1));
        char four[4];
        QCOMPARE(zip.readCurrentFile(four, 4), 0);
        // Coming back from beyond the end has to restore a usable position, in both stored and
        // deflated entries.
        QVERIFY(zip.seekCurrentFile(10));
        QCOMPARE(zip.readCurrentFile(4), hundred().mid(10, 4));
    }
    QVERIFY(timer.elapsed() < 2000);
}

void TestZipPackage::copiesOfDeflatedEntries()
{
    ZipPackage zip;
    QVERIFY(zip.open(fixture(QStringLiteral("deflated.zip"))));
    // Taken after the archive is open, so the later numbers count only what the seeks add.
    const int before = temporaryFiles();
    // A reader that only goes forward makes no copy.
    QVERIFY(zip.openFile(QStringLiteral("big.bin")));
    QVERIFY(zip.seekCurrentFile(100));
    QVERIFY(zip.seekCurrentFile(9000));
    QCOMPARE(temporaryFiles(), before);
    // Going from 9000 back to 50 is the first backward move. Deflated data can only be unpacked
    // forwards, so this is where the reader makes its copy.
    QVERIFY(zip.seekCurrentFile(50));
    QCOMPARE(temporaryFiles(), before + 1);
    QCOMPARE(zip.readCurrentFile(10), big().mid(50, 10));
    // The copy outlives the entry's closing and serves the entry when it is opened again.
    QVERIFY(zip.openFile(QStringLiteral("hundred.bin")));
    QVERIFY(zip.seekCurrentFile(90));
    QVERIFY(zip.seekCurrentFile(1));
    QCOMPARE(zip.readCurrentFile(3), hundred().mid(1, 3));
    QVERIFY(zip.openFile(QStringLiteral("big.bin")));
    QVERIFY(zip.seekCurrentFile(9000));
    QVERIFY(zip.seekCurrentFile(8000));
    QCOMPARE(zip.readCurrentFile(10), big().mid(8000, 10));
    // Only hundred.bin added a file. The second backward seek in big.bin, from 9000 to 8000, was
    // served by the copy made earlier.
    QCOMPARE(temporaryFiles(), before + 2);
    // At most four copies are kept; closing the archive drops them.
    for (const char *name : {"v101/Layers/conf.xml", "A.bin", "a.bin"}) {
        QVERIFY(zip.openFile(QString::fromLatin1(name)));
        // Seeking to 3 and then to 1 is the shortest way to force a backward move. The entries
        // used are longer than 3 bytes.
        QVERIFY(zip.seekCurrentFile(3));
        QVERIFY(zip.seekCurrentFile(1));
    }
    QCOMPARE(temporaryFiles(), before + 4);
    zip.close();
    QCOMPARE(temporaryFiles(), before);
}

void TestZipPackage::failedCopyRestarts()
{
    // No folder for the copy: the entry is read again from its start, as without copies.
    const QByteArray tmp = qgetenv("TMPDIR");
    qputenv("TMPDIR", "/nonexistent/ombrix");
    ZipPackage zip;
    QVERIFY(zip.open(fixture(QStringLiteral("deflated.zip"))));
    QVERIFY(zip.openFile(QStringLiteral("big.bin")));
    QVERIFY(zip.seekCurrentFile(9000));
    QVERIFY(zip.seekCurrentFile(700));
    const QByteArray bytes = zip.readCurrentFile(300);
    QVERIFY(zip.seekCurrentFile(2));
    const QByteArray again = zip.readCurrentFile(3);
    // TMPDIR is put back before the comparisons, because a failing QCOMPARE leaves the function at
    // once and later tests would then run without a temporary folder.
    qputenv("TMPDIR", tmp);
    QCOMPARE(bytes, big().mid(700, 300));
    QCOMPARE(again, big().mid(2, 3));
}

void TestZipPackage::entriesOpenedAgain_data()
{
    seekAndRead_data();
}

void TestZipPackage::entriesOpenedAgain()
{
    // An entry opened before is opened again from what was kept of it: the same bytes, and the
    // same current and next entry as a look-up by name gives.
    QFETCH(QString, archive);
    ZipPackage zip;
    QVERIFY(zip.open(fixture(archive)));
    const QByteArray data = big();
    // The first pass opens the entries for the first time. The second and third find what was kept
    // of them and must give the same results.
    for (int pass = 0; pass < 3; ++pass) {
        QVERIFY(zip.openFile(QStringLiteral("big.bin")));
        QVERIFY(zip.seekCurrentFile(5000));
        QCOMPARE(zip.readCurrentFile(16), data.mid(5000, 16));
        QVERIFY(zip.seekCurrentFile(10));
        QCOMPARE(zip.readCurrentFile(16), data.mid(10, 16));
        // This read closes big.bin, so the next lines open it again and expect position 0, not the
        // 26 where the last read stopped.
        QCOMPARE(zip.readFile(QStringLiteral("hundred.bin")), hundred());
        QVERIFY(zip.openFile(QStringLiteral("big.bin")));
        QCOMPARE(zip.currentFileSize(), 10000);
        QCOMPARE(zip.currentFilePosition(), 0);
        QVERIFY(zip.seekCurrentFile(9990));
        QCOMPARE(zip.readCurrentFile(16), data.mid(9990));
        QCOMPARE(zip.currentFileName(), QStringLiteral("big.bin"));
        // Stepping on must work from the entry just opened, even if it was not looked up by name
        // this time: big.bin is followed by A.bin, and hundred.bin by "folder/".
        QVERIFY(zip.gotoNextFile());
        QCOMPARE(zip.currentFileName(), QStringLiteral("A.bin"));
        QVERIFY(zip.openFile(QStringLiteral("a.bin")));
        QCOMPARE(zip.readCurrentFile(5), QByteArray("upper"));
        QVERIFY(zip.openFile(QStringLiteral("hundred.bin")));
        QVERIFY(zip.gotoNextFile());
        QCOMPARE(zip.currentFileName(), QStringLiteral("folder/"));
    }
}

void TestZipPackage::generationFollowsArchive()
{
    // What callers keep of the entries is tied to the generation: it moves with open and close,
    // and with a change of the archive file under an open reader.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("stored.zip"));
    // The test changes the file's time, so it uses a copy and not the shared fixture.
    QVERIFY(QFile::copy(fixture(QStringLiteral("stored.zip")), path));
    ZipPackage zip;
    QVERIFY(zip.open(path));
    const quint64 opened = zip.generation();
    QVERIFY(zip.openFile(QStringLiteral("big.bin")));
    QCOMPARE(zip.generation(), opened);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    // The time moves a minute ahead while the content stays the same, so the modification time
    // alone must be enough to count as a change.
    QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime));
    file.close();
    // No other call on the reader comes in between, so generation() itself has to notice the
    // changed file.
    const quint64 changed = zip.generation();
    QVERIFY(changed != opened);
    QVERIFY(zip.openFile(QStringLiteral("big.bin")));
    QCOMPARE(zip.readCurrentFile(16), big().left(16));
    // Opening an entry after the change must not move the number again. Otherwise callers would
    // throw away what they had just kept.
    QCOMPARE(zip.generation(), changed);
    QVERIFY(zip.open(path));
    QVERIFY(zip.generation() != changed);
}

void TestZipPackage::sameNameOtherCase_data()
{
    seekAndRead_data();
}

void TestZipPackage::sameNameOtherCase()
{
    // "A.bin" comes first: both names find it, and a backward seek stays on the entry opened.
    QFETCH(QString, archive);
    ZipPackage zip;
    QVERIFY(zip.open(fixture(archive)));
    QVERIFY(zip.openFile(QStringLiteral("a.bin")));
    QCOMPARE(zip.readCurrentFile(5), QByteArray("upper"));
    // The seek goes back from 5 to 1. The bytes "pper" show that it stayed in the same entry and
    // did not start over in another.
    QVERIFY(zip.seekCurrentFile(1));
    QCOMPARE(zip.readCurrentFile(4), QByteArray("pper"));
}

void TestZipPackage::listing()
{
    MessageCapture capture;
    ZipPackage zip;
    QVERIFY(zip.open(fixture(QStringLiteral("three.zip"))));
    QCOMPARE(zip.entryList(), QStringList({"one.txt", "sub/", "sub/two.txt"}));
    // Listing moves the current entry to the last one, so a caller that was working on an entry
    // must locate it again.
    QCOMPARE(zip.currentFileName(), QStringLiteral("sub/two.txt"));
    capture.clear();
    // Reaching the end of the list is an ordinary result: it returns false and writes no message.
    QVERIFY(!zip.gotoNextFile());
    QCOMPARE(capture.texts(), QStringList());
    QVERIFY(zip.gotoFirstFile());
    QCOMPARE(zip.currentFileName(), QStringLiteral("one.txt"));

    // Only the 1024 bytes minizip copied of a longer name.
    QVERIFY(zip.open(fixture(QStringLiteral("long.zip"))));
    QCOMPARE(zip.entryList(), QStringList(QString(1024, QLatin1Char('n'))));
}

void TestZipPackage::dates()
{
    ZipPackage zip;
    QCOMPARE(zip.currentFileDateTime(), QDateTime());
    QVERIFY(zip.open(fixture(QStringLiteral("stored.zip"))));
    // Locating the entry is enough to read its date; it does not have to be opened.
    QVERIFY(zip.locateFile(QStringLiteral("hundred.bin")));
    // The zip format stores seconds in steps of two, so the even value 10 comes back unchanged.
    QCOMPARE(zip.currentFileDateTime(), QDateTime(QDate(2014, 3, 31), QTime(13, 45, 10)));
    // Month 15 and hour 31 give no date, not midnight of some other day.
    QVERIFY(zip.open(fixture(QStringLiteral("baddate.zip"))));
    QVERIFY(zip.gotoFirstFile());
    QVERIFY(!zip.currentFileDateTime().isValid());
}

QTEST_GUILESS_MAIN(TestZipPackage)
#include "tst_zippackage.moc"
