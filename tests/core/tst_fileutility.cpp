/*
 * Checks FileUtility against a real file system: links, FIFOs, devices, permissions, extended
 * attributes and file times. Each test builds its files in one temporary folder with the small
 * functions below, calls a static method, then compares the return value, what is left on disk and
 * the captured log lines. The folder is the only state the tests share, and init() empties it
 * before each run. Cases that need fewer rights or a file size limit run a helper program as a
 * child process, since those settings would otherwise hit the test itself.
 */
#include "fileutility.h"

#include "../common/messagecapture.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <csignal>
#include <poll.h>
#include <sys/ioctl.h>
#include <atomic>
#include <thread>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

const QString category = QStringLiteral("Velmora.Runtime.Utility");
// The expected log lines start with the full signature of the method that logs them, so changing a
// parameter type there means changing these strings too.
const QString writeSignature = QStringLiteral("static bool FileUtility::writeFile(const QString &, const QByteArray &)");
const QString timeSignature =
    QStringLiteral("static bool FileUtility::setDateTime(const QString &, const QDateTime &, const QDateTime &)");
const QString copySignature = QStringLiteral("static bool FileUtility::copyDateTime(const QString &, const QString &)");

// Replaces whatever the path held. The file is closed when the local QFile goes out of scope, so
// the bytes are in place by the time the caller goes on.
bool makeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

// The marker text keeps a file that can't be opened from passing as an empty one in a comparison.
QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// The value is built with its explicit size, so NUL bytes inside it survive. A missing attribute,
// or one longer than the 256 byte buffer, comes back as an empty array.
QByteArray attribute(const QString &path, const char *name)
{
    char value[256];
    const ssize_t size = ::getxattr(QFile::encodeName(path).constData(), name, value, sizeof(value));
    return size < 0 ? QByteArray() : QByteArray(value, int(size));
}

// Reads whole seconds straight from stat(), independently of Qt's own date handling. It follows
// links, and on failure the two output values stay as they were.
bool fileTimes(const QString &path, qint64 &accessed, qint64 &modified)
{
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return false;
    accessed = info.st_atime;
    modified = info.st_mtime;
    return true;
}

// The text needs its trailing Z: without a zone, Qt would take it as local time and the expected
// seconds would shift with the machine's time zone.
QDateTime utc(const char *text)
{
    return QDateTime::fromString(QString::fromLatin1(text), Qt::ISODateWithMs);
}

} // namespace

// QtTest runs the private slots as tests; a slot ending in _data fills the table for the slot of
// the same name, which then runs once per row.
class TestFileUtility : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each test and each data row. removeRecursively() deletes the folder itself as
    // well, so it has to be made again under the same path.
    void init()
    {
        QVERIFY(m_dir.isValid());
        QDir(m_dir.path()).removeRecursively();
        QVERIFY(QDir().mkpath(m_dir.path()));
    }

    void writes_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<bool>("expected");

        QTest::newRow("new file") << "new" << QByteArray("hello") << true;
        // The old content has 26 bytes and the new only 2, so any tail left from the old content
        // would show in the comparison.
        QTest::newRow("truncates") << "existing" << QByteArray("ab") << true;
        QTest::newRow("empty data") << "existing" << QByteArray() << true;
        QTest::newRow("large") << "existing" << QByteArray(3 * 1024 * 1024, 'z') << true;
        QTest::newRow("missing folder") << "missing folder" << QByteArray("x") << false;
        QTest::newRow("folder") << "folder" << QByteArray("x") << false;
        QTest::newRow("link") << "link" << QByteArray("through") << true;
        QTest::newRow("fifo with reader") << "fifo" << QByteArray("piped") << true;
        // Opening a FIFO for writing normally waits until a reader appears. This row expects a
        // false return instead of a test that hangs.
        QTest::newRow("fifo without reader") << "fifo no reader" << QByteArray("lost") << false;
    }

    void writes()
    {
        QFETCH(QString, kind);
        QFETCH(QByteArray, data);
        QFETCH(bool, expected);

        const QString dir = m_dir.path();
        QString path = dir + "/target.txt";
        // path is what writeFile() is given, contentPath is where the bytes should end up. They
        // differ only for the link row.
        QString contentPath = path;
        int reader = -1;
        if (kind == "existing") {
            QVERIFY(makeFile(path, "old content that is longer"));
        } else if (kind == "missing folder") {
            path = dir + "/nosuch/target.txt";
        } else if (kind == "folder") {
            QVERIFY(QDir(dir).mkdir("target.txt"));
        } else if (kind == "link") {
            contentPath = dir + "/real.txt";
            QVERIFY(makeFile(contentPath, "old"));
            // The link target is relative, so it is resolved against the folder that holds the
            // link, not against the current directory.
            QVERIFY(QFile::link("real.txt", path));
        } else if (kind.startsWith("fifo")) {
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
            if (kind == "fifo") {
                // O_NONBLOCK lets the reading end open before there is a writer. The descriptor
                // has to stay open during the write, since it is what makes this FIFO have a
                // reader.
                reader = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK);
                QVERIFY(reader >= 0);
            }
        }

        MessageCapture capture;
        capture.setForward(false);
        QCOMPARE(FileUtility::writeFile(path, data), expected);
        // This holds for the rows that expect false as well: a target that can't be opened is
        // reported through the return value alone.
        QVERIFY2(capture.texts(category).isEmpty(), qPrintable(capture.texts(category).join('\n')));

        if (kind.startsWith("fifo")) {
            QFileInfo info(path);
            // The FIFO must still be a FIFO. Replacing the target by a renamed temporary would
            // have turned it into a regular file.
            QVERIFY(!info.isFile() && info.exists());
            if (reader >= 0) {
                char buffer[64] = {};
                // The pipe keeps the 5 bytes of "piped" after the writer has closed, because the
                // reading end was open all along, so a single read gets them.
                const ssize_t got = ::read(reader, buffer, sizeof(buffer));
                ::close(reader);
                QCOMPARE(QByteArray(buffer, int(got)), data);
            }
        } else if (kind == "link") {
            // The link itself must survive and the bytes must land in real.txt.
            QVERIFY(QFileInfo(path).isSymLink());
            QCOMPARE(contentOf(contentPath), data);
        } else if (expected) {
            QCOMPARE(contentOf(contentPath), data);
        }

        if (kind != "folder") {
            // No temporary is left beside the target.
            QStringList names = QDir(dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System);
            names.removeAll("target.txt");
            names.removeAll("real.txt");
            QVERIFY2(names.isEmpty(), qPrintable(names.join(' ')));
        }
    }

    void writeToFifoWhoseReaderLeaves()
    {
        // The reader takes the first bytes and goes away; the rest of the write meets no reader.
        const QString path = m_dir.path() + "/pipe";
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        const int reader = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK);
        QVERIFY(reader >= 0);
        // The thread only waits until the first bytes are there and then closes its end without
        // reading them. The 30 second limit lets it finish even if nothing is ever written.
        std::thread leaver([reader] {
            pollfd ready{reader, POLLIN, 0};
            ::poll(&ready, 1, 30000);
            ::close(reader);
        });

        MessageCapture capture;
        capture.setForward(false);
        // 4 MiB is far more than a pipe holds by default, so the write can't complete before the
        // reader has gone.
        const bool written = FileUtility::writeFile(path, QByteArray(4 * 1024 * 1024, 'p'));
        // Joined ahead of the checks: a failing QVERIFY returns from the function at once, and
        // destroying a std::thread that is still joinable terminates the process.
        leaver.join();
        QVERIFY(!written);
        const QStringList warnings = capture.texts(category, QtWarningMsg);
        QCOMPARE(warnings.size(), 1);
        QVERIFY2(warnings.at(0).startsWith(writeSignature + " Write failed: \"" + path + "\""), qPrintable(warnings.at(0)));

        // A broken pipe met by this write leaves no signal behind.
        sigset_t pending;
        QCOMPARE(::sigpending(&pending), 0);
        QVERIFY(!::sigismember(&pending, SIGPIPE));
    }

    void writeKeepsAttributesAndMode()
    {
        const QString path = m_dir.path() + "/kept.txt";
        QVERIFY(makeFile(path, "old"));
        const QByteArray nativePath = QFile::encodeName(path);
        QCOMPARE(::setxattr(nativePath.constData(), "user.xdg.robots.backup", "false", 5, 0), 0);
        // The length of 3 is passed explicitly, since the value has a NUL in the middle that would
        // end it as a C string.
        QCOMPARE(::setxattr(nativePath.constData(), "user.note", "a\0b", 3, 0), 0);
        QCOMPARE(::chmod(nativePath.constData(), 0640), 0);
        struct stat before {};
        QCOMPARE(::stat(nativePath.constData(), &before), 0);

        // A new file starts without the old one's attributes and mode. As the inode check at the
        // end demands a new file, writeFile() has to carry both over.
        QVERIFY(FileUtility::writeFile(path, "new"));

        QCOMPARE(contentOf(path), QByteArray("new"));
        QCOMPARE(attribute(path, "user.xdg.robots.backup"), QByteArray("false"));
        QCOMPARE(attribute(path, "user.note"), QByteArray("a\0b", 3));
        struct stat after {};
        QCOMPARE(::stat(nativePath.constData(), &after), 0);
        // The mask drops the file type bits from st_mode and keeps the permission bits along with
        // setuid, setgid and sticky.
        QCOMPARE(after.st_mode & 07777, 0640u);
        // Replaced, not rewritten in place.
        QVERIFY(after.st_ino != before.st_ino);
    }

    void writeInFolderWithoutRoomForTemporary()
    {
        // The folder takes no temporary, the files in it stay writable: they are written directly.
        const QString dir = m_dir.path() + "/fixed";
        QVERIFY(QDir().mkpath(dir));
        const QString file = dir + "/data.bin";
        const QString json = dir + "/data.json";
        const QString text = dir + "/data.txt";
        QVERIFY(makeFile(file, "old bytes"));
        QVERIFY(makeFile(json, "{\"old\": true}"));
        QVERIFY(makeFile(text, "old text"));
        // Without write permission on the folder no entry can be created or renamed in it, while
        // the files inside are still governed by their own mode.
        QCOMPARE(::chmod(QFile::encodeName(dir).constData(), 0555), 0);

        // Root keeps its file rights only through capabilities, so the helper runs without them.
        const QString helper = QCoreApplication::applicationDirPath() + "/writefilehelper";
        // The two numbers set the size of what is written: 5 gives the five x and the five
        // characters checked below, 1 gives the single JSON member.
        QStringList command{helper, file, "5", json, "1", text};
        if (::geteuid() == 0)
            command = QStringList{"--bounding-set=-all", "--inh-caps=-all"} + command;
        QProcess process;
        // start() takes the argument list by reference, so it sees the list after takeFirst()
        // whatever the order of evaluation. Without root the helper's path becomes the program and
        // the rest its arguments; as root the whole list goes to setpriv, which then runs the
        // helper.
        process.start(::geteuid() == 0 ? "setpriv" : command.takeFirst(), command);
        QVERIFY(process.waitForFinished(30000));
        const QByteArray output = process.readAllStandardOutput().trimmed();
        const QString errors = QString::fromLocal8Bit(process.readAllStandardError());
        // The listing is taken and the write permission restored before the checks, so that a
        // failing check doesn't leave a folder that the next init() can't empty.
        const QStringList names = QDir(dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System);
        QCOMPARE(::chmod(QFile::encodeName(dir).constData(), 0755), 0);

        QCOMPARE(process.exitCode(), 0);
        QVERIFY2(output == "1 1 1", qPrintable(output + ' ' + errors));
        QCOMPARE(contentOf(file), QByteArray("xxxxx"));
        QVERIFY(contentOf(json).contains("member000000"));
        QCOMPARE(contentOf(text), QString(5, QChar(0x00e9)).toUtf8());
        QCOMPARE(names, (QStringList{"data.bin", "data.json", "data.txt"}));
    }

    // Each row has to exceed its limit for the JSON file too, not just for the plain bytes: 1500
    // members pass 64 KiB only if each takes more than 43 bytes.
    void writeUnderSizeLimit_data()
    {
        QTest::addColumn<int>("limitKiB");
        QTest::addColumn<int>("bytes");
        QTest::addColumn<int>("members");
        // Smaller than Qt's write buffer: buffered, its tail would be lost at the commit unseen.
        QTest::newRow("below the write buffer") << 8 << 12 * 1024 << 200;
        QTest::newRow("just over") << 64 << 70 * 1024 << 1500;
        QTest::newRow("far over") << 64 << 4 * 1024 * 1024 << 40000;
    }

    void writeUnderSizeLimit()
    {
        QFETCH(int, limitKiB);
        QFETCH(int, bytes);
        QFETCH(int, members);

        const QString dir = m_dir.path();
        const QString file = dir + "/data.bin";
        const QString json = dir + "/data.json";
        const QString text = dir + "/data.txt";
        QVERIFY(makeFile(file, "old bytes"));
        QVERIFY(makeFile(json, "{\"old\": true}"));
        QVERIFY(makeFile(text, "old text"));

        const QString helper = QCoreApplication::applicationDirPath() + "/writefilehelper";
        QProcess process;
        // Going over the limit raises SIGXFSZ, which would kill the helper. Ignored signals stay
        // ignored across exec, so the write fails with an error that the helper can report. In
        // bash -c the first argument after the script is $0, here the helper's path, and "$@"
        // holds the rest.
        const QString script = QStringLiteral("trap '' XFSZ; ulimit -f %1; exec \"$0\" \"$@\"").arg(limitKiB);
        process.start("/bin/bash", {"-c", script, helper, file,
                                    QString::number(bytes), json, QString::number(members), text});
        QVERIFY(process.waitForFinished(30000));
        const QString errors = QString::fromLocal8Bit(process.readAllStandardError());
        QCOMPARE(process.exitCode(), 0);
        QCOMPARE(process.readAllStandardOutput().trimmed(), QByteArray("0 0 0"));
        // One failure line is expected for each of the three files.
        QVERIFY2(errors.count(writeSignature + " Write failed:") == 3, qPrintable(errors));
        QVERIFY2(errors.contains("\"" + file + "\""), qPrintable(errors));

        // After a failed write the old content must be untouched, which a file truncated and
        // rewritten in place could not offer.
        QCOMPARE(contentOf(file), QByteArray("old bytes"));
        QCOMPARE(contentOf(json), QByteArray("{\"old\": true}"));
        QCOMPARE(contentOf(text), QByteArray("old text"));
        QCOMPARE(QDir(dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System),
                 (QStringList{"data.bin", "data.json", "data.txt"}));
    }

    void readFile()
    {
        const QString dir = m_dir.path();
        QVERIFY(makeFile(dir + "/a.bin", QByteArray("a\0b", 3)));
        QCOMPARE(FileUtility::readFile(dir + "/a.bin"), QByteArray("a\0b", 3));
        // A missing file, a folder and an empty file all read as empty, so the returned bytes
        // alone don't tell them apart.
        QVERIFY(FileUtility::readFile(dir + "/missing").isEmpty());
        QVERIFY(FileUtility::readFile(dir).isEmpty());
        QVERIFY(makeFile(dir + "/empty", QByteArray()));
        QVERIFY(FileUtility::readFile(dir + "/empty").isEmpty());
    }

    void readRefusesWhatIsNotARegularFile_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("fifo without writer") << "fifo";
        QTest::newRow("fifo with writer") << "fed fifo";
        QTest::newRow("character device") << "device";
        QTest::newRow("link to a device") << "device link";
        QTest::newRow("tty") << "tty";
    }

    void readRefusesWhatIsNotARegularFile()
    {
        // A FIFO or a tty would block the read, a device would never end: each reads as empty
        // with a line naming the path, at once.
        QFETCH(QString, kind);
        QString path = m_dir.path() + "/special";
        int keeper = -1;
        if (kind.endsWith("fifo")) {
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
            if (kind == "fed fifo") {
                // On Linux, opening a FIFO for both directions doesn't wait for a peer. Held open,
                // the descriptor counts as a writer, so a plain read to the end would take the 3
                // bytes and then wait for more.
                keeper = ::open(QFile::encodeName(path).constData(), O_RDWR);
                QVERIFY(keeper >= 0);
                QCOMPARE(::write(keeper, "fed", 3), ssize_t(3));
            }
        } else if (kind == "device") {
            path = QStringLiteral("/dev/zero");
        } else if (kind == "device link") {
            QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
        } else {
            // Makes a pseudo terminal and reads from its other end, which can be opened only after
            // grantpt() and unlockpt(). O_NOCTTY keeps it from becoming the controlling terminal
            // of the test.
            keeper = ::posix_openpt(O_RDWR | O_NOCTTY);
            QVERIFY(keeper >= 0);
            QCOMPARE(::grantpt(keeper), 0);
            QCOMPARE(::unlockpt(keeper), 0);
            path = QString::fromLocal8Bit(::ptsname(keeper));
        }

        MessageCapture capture;
        capture.setForward(false);
        std::atomic<bool> done{false};
        // Starts non-empty, so the later check for empty bytes can't pass unless readFile() really
        // delivered a result.
        QByteArray bytes("<not read>");
        // The read runs in its own thread so that a blocked call shows up as a timeout of 10
        // seconds rather than as a test that never ends. The bytes are looked at only after
        // join().
        std::thread reader([&] {
            bytes = FileUtility::readFile(path);
            done = true;
        });
        const bool returned = QTest::qWaitFor([&] { return done.load(); }, 10000);
        if (!returned) {
            // Lets a waiting open or read return: a writer that comes and goes, or no more writer.
            if (keeper >= 0)
                ::close(keeper);
            // Marks the descriptor as closed, so the cleanup after join() doesn't close the same
            // number twice.
            keeper = -1;
            if (kind == "fifo")
                ::close(::open(QFile::encodeName(path).constData(), O_WRONLY | O_NONBLOCK));
        }
        reader.join();
        if (keeper >= 0)
            ::close(keeper);
        ::unlink(QFile::encodeName(m_dir.path() + "/special").constData());
        QVERIFY2(returned, "readFile did not return");
        QVERIFY(bytes.isEmpty());
        // The line names the path as it was passed in: for the link row that is the link, not the
        // device behind it.
        QCOMPARE(capture.texts(category, QtWarningMsg),
                 QStringList{"static QByteArray FileUtility::readFile(const QString &) Not a regular file: \"" + path + "\""});
    }

    void readThroughLink()
    {
        const QString dir = m_dir.path();
        QVERIFY(makeFile(dir + "/target.txt", "linked"));
        QVERIFY(QFile::link(dir + "/target.txt", dir + "/link.txt"));
        // Links are followed, so a link to a regular file counts as one, while a folder, a missing
        // path and an empty path don't.
        QVERIFY(FileUtility::isRegularFile(dir + "/link.txt"));
        QCOMPARE(FileUtility::readFile(dir + "/link.txt"), QByteArray("linked"));
        QVERIFY(!FileUtility::isRegularFile(dir));
        QVERIFY(!FileUtility::isRegularFile(dir + "/missing"));
        QVERIFY(!FileUtility::isRegularFile(QString()));
    }

    void dirEntryList()
    {
        const QString root = m_dir.path() + "/tree";
        QVERIFY(QDir().mkpath(root + "/a/d"));
        QVERIFY(QDir().mkpath(root + "/f"));
        QVERIFY(makeFile(root + "/b.txt", "b"));
        QVERIFY(makeFile(root + "/Z.txt", "z"));
        QVERIFY(makeFile(root + "/.x", "hidden"));
        QVERIFY(makeFile(root + "/a/c.txt", "c"));
        QVERIFY(makeFile(root + "/a/d/e.txt", "e"));
        QVERIFY(QFile::link("b.txt", root + "/blink"));
        QVERIFY(QFile::link("nowhere", root + "/broken"));
        // This link points from a/d back to a, and the one called self points to the root.
        // Descending into either would never end.
        QVERIFY(QFile::link("..", root + "/a/d/up"));
        QVERIFY(QFile::link(".", root + "/self"));
        QCOMPARE(::mkfifo(QFile::encodeName(root + "/pipe").constData(), 0600), 0);

        MessageCapture capture;
        capture.setForward(false);
        // Upper case sorts before lower case, and a folder's files take their place under the
        // folder's name. The hidden file, the broken link, the FIFO and the empty folder are left
        // out, while the link to a file is listed.
        const QStringList expected{"Z.txt", "a/c.txt", "a/d/e.txt", "b.txt", "blink"};
        QCOMPARE(FileUtility::dirEntryList(QDir(root)), expected);
        const QString loop = QStringLiteral("static void FileUtility::dirEntryList(const QDir &, const QString &, "
                                            "QStringList &) Folder link loop: \"%1\"");
        QCOMPARE(capture.texts(category, QtDebugMsg),
                 (QStringList{loop.arg(root + "/a/d/up"), loop.arg(root + "/self")}));

        // The recursive step appends with a prefix; an empty folder adds nothing.
        QStringList list{"kept"};
        // The walk starts at a this time, so c.txt becomes pre/c.txt and d/e.txt becomes
        // pre/d/e.txt. The link up now leads to the starting folder itself and still adds nothing.
        FileUtility::dirEntryList(QDir(root + "/a"), "pre", list);
        QCOMPARE(list, (QStringList{"kept", "pre/c.txt", "pre/d/e.txt"}));
        QVERIFY(FileUtility::dirEntryList(QDir(root + "/f")).isEmpty());
        QVERIFY(FileUtility::dirEntryList(QDir(root + "/missing")).isEmpty());
    }

    void setDateTime_data()
    {
        QTest::addColumn<QDateTime>("accessed");
        QTest::addColumn<QDateTime>("modified");
        QTest::addColumn<qint64>("accessedSeconds");
        QTest::addColumn<qint64>("modifiedSeconds");

        QTest::newRow("ordinary") << utc("2001-02-03T04:05:06Z") << utc("2002-03-04T05:06:07Z") << qint64(981173106)
                                  << qint64(1015218367);
        QTest::newRow("milliseconds cut") << utc("2001-02-03T04:05:06.999Z") << utc("2001-02-03T04:05:06.001Z")
                                          << qint64(981173106) << qint64(981173106);
        QTest::newRow("epoch") << QDateTime::fromMSecsSinceEpoch(0, Qt::UTC) << QDateTime::fromMSecsSinceEpoch(0, Qt::UTC)
                               << qint64(0) << qint64(0);
        // Fractions are rounded down, not towards zero: half a second before the epoch is -0.5 s
        // and has to become -1, where simple truncation would give 0.
        QTest::newRow("before 1970") << utc("1950-06-01T00:00:00Z") << utc("1969-12-31T23:59:59.500Z")
                                     << qint64(-618105600) << qint64(-1);
        // 4294967296 is 2 to the power of 32, the first second that no longer fits an unsigned 32
        // bit value.
        QTest::newRow("after 2106") << utc("2200-01-01T00:00:00Z") << utc("2106-02-07T06:28:16Z")
                                    << qint64(7258118400) << qint64(4294967296);
        // Noon at one hour ahead of UTC is 11:00 UTC, and noon at one hour behind is 13:00 UTC, so
        // the two results lie 7200 seconds apart.
        QTest::newRow("local time") << QDateTime(QDate(2020, 1, 1), QTime(12, 0), Qt::OffsetFromUTC, 3600)
                                    << QDateTime(QDate(2020, 1, 1), QTime(12, 0), Qt::OffsetFromUTC, -3600)
                                    << qint64(1577876400) << qint64(1577883600);
    }

    void setDateTime()
    {
        QFETCH(QDateTime, accessed);
        QFETCH(QDateTime, modified);
        QFETCH(qint64, accessedSeconds);
        QFETCH(qint64, modifiedSeconds);

        const QString path = m_dir.path() + "/timed.txt";
        QVERIFY(makeFile(path, "t"));
        QVERIFY(FileUtility::setDateTime(path, accessed, modified));
        qint64 a = 0, m = 0;
        QVERIFY(fileTimes(path, a, m));
        QCOMPARE(a, accessedSeconds);
        QCOMPARE(m, modifiedSeconds);
    }

    void setDateTimeFailures()
    {
        const QString path = m_dir.path() + "/timed.txt";
        QVERIFY(makeFile(path, "t"));
        const QDateTime known = utc("2010-01-01T00:00:00Z");
        QVERIFY(FileUtility::setDateTime(path, known, known));

        MessageCapture capture;
        capture.setForward(false);
        QVERIFY(!FileUtility::setDateTime(path, QDateTime(), known));
        QVERIFY(!FileUtility::setDateTime(path, known, QDateTime()));
        // One invalid time is enough to reject the call, and the valid one beside it must not be
        // applied either.
        qint64 a = 0, m = 0;
        QVERIFY(fileTimes(path, a, m));
        QCOMPARE(a, known.toSecsSinceEpoch());
        QCOMPARE(m, known.toSecsSinceEpoch());

        const QString missing = m_dir.path() + "/missing.txt";
        QVERIFY(!FileUtility::setDateTime(missing, known, known));
        QVERIFY(!QFileInfo::exists(missing));

        const QStringList warnings = capture.texts(category, QtWarningMsg);
        QCOMPARE(warnings.size(), 3);
        // The numbers are errno values on Linux: 22 is EINVAL for the invalid date, 2 is ENOENT
        // for the missing file.
        QVERIFY2(warnings.at(0).startsWith(timeSignature + " error: 22 file: \"" + path + "\" times: QDateTime(Invalid) "),
                 qPrintable(warnings.at(0)));
        QVERIFY2(warnings.at(1).endsWith(" QDateTime(Invalid)"), qPrintable(warnings.at(1)));
        QVERIFY2(warnings.at(2).startsWith(timeSignature + " error: 2 file: \"" + missing + "\" times: QDateTime(2010"),
                 qPrintable(warnings.at(2)));
    }

    void copyDateTime()
    {
        const QString from = m_dir.path() + "/from.txt";
        const QString to = m_dir.path() + "/to.txt";
        const QString missing = m_dir.path() + "/missing";
        QVERIFY(makeFile(from, "f"));
        QVERIFY(makeFile(to, "t"));
        // The access and modification times differ by a year, so swapping them while copying would
        // be noticed.
        QVERIFY(FileUtility::setDateTime(from, utc("2003-01-01T00:00:00Z"), utc("2004-01-01T00:00:00Z")));

        QVERIFY(FileUtility::copyDateTime(from, to));
        qint64 a = 0, m = 0;
        QVERIFY(fileTimes(to, a, m));
        QCOMPARE(a, utc("2003-01-01T00:00:00Z").toSecsSinceEpoch());
        QCOMPARE(m, utc("2004-01-01T00:00:00Z").toSecsSinceEpoch());

        MessageCapture capture;
        capture.setForward(false);
        QVERIFY(!FileUtility::copyDateTime(from, missing));
        QVERIFY(!FileUtility::copyDateTime(missing, to));
        // With both paths missing only the source is reported, so the source is checked first and
        // one line is logged per call.
        QVERIFY(!FileUtility::copyDateTime(missing, missing + "2"));
        QCOMPARE(capture.texts(category, QtWarningMsg),
                 (QStringList{copySignature + " toFilePath not found: \"" + missing + "\"",
                              copySignature + " fromFilePath not found: \"" + missing + "\"",
                              copySignature + " fromFilePath not found: \"" + missing + "\""}));
        QVERIFY(!QFileInfo::exists(missing));
    }

    void mkpath()
    {
        const QString dir = m_dir.path();
        QVERIFY(QDir().mkpath(dir + "/there"));
        QVERIFY(makeFile(dir + "/there/keep", "k"));
        MessageCapture capture;
        capture.setForward(false);
        QVERIFY(FileUtility::mkpath(dir + "/there"));
        QCOMPARE(contentOf(dir + "/there/keep"), QByteArray("k"));
        QVERIFY(FileUtility::mkpath(dir + "/x/y/z"));
        QVERIFY(QFileInfo(dir + "/x/y/z").isDir());
        QVERIFY(FileUtility::mkpath(QDir(dir + "/q/r/")));
        QVERIFY(QFileInfo(dir + "/q/r").isDir());
        // A regular file stands where a parent folder would be needed. The failure shows in the
        // return value only, as no message of any kind is expected.
        QVERIFY(!FileUtility::mkpath(dir + "/there/keep/sub"));
        QVERIFY(capture.messages().isEmpty());
    }

    void setHidden()
    {
        // Here even a missing path gives true, so the result doesn't show that the file exists.
        QVERIFY(FileUtility::setHidden(m_dir.path() + "/missing", true));
        QVERIFY(FileUtility::setHidden(m_dir.path(), false));
    }

private:
    // Lives as long as the test object, so the path stays the same for the whole run and the
    // folder is removed at its end.
    QTemporaryDir m_dir;
};

// Creates the QCoreApplication that applicationDirPath() needs for finding the helper. The class
// is declared in a source file, so moc's result has to be included after it.
QTEST_GUILESS_MAIN(TestFileUtility)
#include "tst_fileutility.moc"
