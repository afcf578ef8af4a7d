/*
 * Checks FileFolder by running it on real trees: listing, size, path changes, folder and file
 * operations, copies and renames. Each test works in its own temporary folder, mostly filled by
 * touch(). Some expected values come from QDir, from a Python walk or from find, and not from the
 * class itself. Writes that run out of room are tried in a child program started by runLimited(),
 * since a file-size limit covers a whole process; the OMBRIX_FILESCHILD variable must name that
 * program.
 */
#include "../common/messagecapture.h"

#include "file.h"
#include "filefolder.h"
#include "fileinfo.h"
#include "fileutility.h"
#include "settings.h"

#include <QCoreApplication>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString fileCategory = QStringLiteral("Velmora.Ombrix.File");

// Creates missing parent folders first, so one call can lay out a nested path. The default content
// is one byte, which a size check below counts on.
void touch(const QString &path, const QByteArray &bytes = QByteArray("x"))
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A missing file and an empty one both give an empty array, so a test that needs to know which
// uses QFileInfo::exists() as well.
QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Only standard output is returned, with the final line end trimmed. If the interpreter does not
// start or the script prints nothing, the result is empty and the comparison in the caller fails.
QString python(const QString &script, const QStringList &args)
{
    QProcess process;
    process.start(qEnvironmentVariable("OMBRIX_PYTHON", QStringLiteral("python3")),
                  QStringList{QStringLiteral("-c"), script} + args);
    process.waitForFinished(20000);
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

// Runs the child with SIGXFSZ ignored and a file-size limit in KiB; returns its stdout and stderr.
QString runLimited(int limitKiB, const QStringList &args)
{
    // Single quotes keep spaces and shell characters in a path literal; an argument must therefore
    // contain no single quote.
    QStringList quoted;
    for (const QString &arg : args)
        quoted << QLatin1Char('\'') + arg + QLatin1Char('\'');
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    // The ignored signal is inherited through exec, so a write past the limit returns an error
    // instead of ending the child before it prints its result line. The two strings go into one
    // arg() call so that a percent sign in one is not taken for a place marker.
    process.start(QStringLiteral("/bin/bash"),
                  {QStringLiteral("-c"), QStringLiteral("trap '' XFSZ; ulimit -f %1; exec '%2' %3")
                                             .arg(limitKiB)
                                             .arg(qEnvironmentVariable("OMBRIX_FILESCHILD"), quoted.join(' '))});
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAll());
}

} // namespace

class TestFileFolder : public QObject
{
    Q_OBJECT

private slots:
    void listing()
    {
        QTemporaryDir tmp;
        const QString root = tmp.path();
        touch(root + "/a.jpg");
        touch(root + "/b/c.jpg");
        touch(root + "/d.jpg/e.jpg");
        touch(root + "/.hidden.jpg");
        touch(root + "/Z.txt");
        FileFolder folder(root);

        // Both files are added after the folder object was made, so the listing has to read the
        // disk when it is called.
        touch(root + "/UPPER.JPG");
        touch(root + "/b/B.jpg");
        QCOMPARE(folder.fileNames(), (QStringList{"UPPER.JPG", "Z.txt", "a.jpg"}));
        // Filters and order as Qt's own listing has them.
        QCOMPARE(folder.fileNames("*.jpg"), QDir(root).entryList({"*.jpg"}, QDir::Files, QDir::Name));
        QCOMPARE(folder.folderNames("B*"), QDir(root).entryList({"B*"}, QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name));
        // Shell wildcards as Qt reads them: "[!...]" negates a set, "]" outside a set is itself.
        touch(root + "/]x");
        touch(root + "/!e");
        // The two extra files tell the readings apart: as a plain set "[!a]*" would take a.jpg and
        // !e, as a negated one it leaves a.jpg out and takes ]x.
        for (const QString &filter : {"[!a]*", "*]*", "[a-c]*", "?.txt"}) {
            QCOMPARE(folder.fileNames(filter), QDir(root).entryList({filter}, QDir::Files, QDir::Name));
            QCOMPARE(folder.folderNames(filter), QDir(root).entryList({filter}, QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name));
        }
        QFile::remove(root + "/]x");
        QFile::remove(root + "/!e");
        {
            MessageCapture capture;
            capture.setForward(false);
            QCOMPARE(folder.fileNames("*[*"), QStringList());
            QCOMPARE(capture.texts(fileCategory, QtWarningMsg).filter("Invalid name filter: \"*[*\"").size(), 1);
            QCOMPARE(capture.texts().size(), 1);
        }
        // In a recursive listing the filter also picks the folders to enter: d.jpg matches "*.jpg"
        // and gives d.jpg/e.jpg, while b does not, so b/c.jpg is missing. Adding "b" to the
        // filters below opens that folder.
        QCOMPARE(folder.fileNames("*.jpg", true), (QStringList{"UPPER.JPG", "a.jpg", "d.jpg/e.jpg"}));
        QCOMPARE(folder.fileNames(QStringList{"*.jpg", "b"}, true),
                 (QStringList{"UPPER.JPG", "a.jpg", "b/B.jpg", "b/c.jpg", "d.jpg/e.jpg"}));
        QCOMPARE(folder.folderNames("*", true), (QStringList{"b", "d.jpg"}));

        touch(root + "/b/x/y/f.txt");
        QCOMPARE(folder.folderNames("*", true), (QStringList{"b", "b/x", "b/x/y", "d.jpg"}));

        // A second reader: every non-hidden file below the folder, as Python walks it.
        const QString walked = python(
            "import os,sys\n"
            "out=[]\n"
            "for d,dirs,files in os.walk(sys.argv[1]):\n"
            "    dirs[:]=[x for x in dirs if not x.startswith('.')]\n"
            "    out+= [os.path.relpath(os.path.join(d,f),sys.argv[1]) for f in files if not f.startswith('.')]\n"
            "print('\\n'.join(sorted(out)))\n",
            {root});
        QStringList ours = folder.fileNames("*", true);
        ours.sort();
        QCOMPARE(ours.join('\n'), walked);
    }

    void listingThroughLinkLoop()
    {
        QTemporaryDir tmp;
        const QString root = tmp.path();
        touch(root + "/a/file.txt");
        // The target ".." is read from the folder holding the link, so a/up leads to the root and
        // a/self back to a. Following them would give a/up/a/up and so on without end.
        QVERIFY(QFile::link("..", root + "/a/up"));
        QVERIFY(QFile::link(root + "/a", root + "/a/self"));
        FileFolder folder(root);
        QCOMPARE(folder.folderNames("*", true), (QStringList{"a", "a/self", "a/up"}));
        QCOMPARE(folder.fileNames("*", true), (QStringList{"a/file.txt"}));
        // Links are neither followed nor counted by the size.
        QCOMPARE(folder.size(), qint64(1));
    }

    void size()
    {
        QTemporaryDir tmp;
        const QString root = tmp.path();
        touch(root + "/a", QByteArray(1000, 'a'));
        touch(root + "/.h", QByteArray(10, 'h'));
        touch(root + "/s/t/u", QByteArray(333, 'u'));
        // Counted again through this link the total would be 2343; without it, hidden file
        // included, it is 1000 + 10 + 333 = 1343.
        QVERIFY(QFile::link(root + "/a", root + "/s/link"));
        FileFolder folder(root);
        QSignalSpy sizeSpy(&folder, &FileFolder::sizeChanged);
        const QString found = python(
            "import subprocess,sys\n"
            "out=subprocess.run(['find',sys.argv[1],'-type','f','-printf','%s\\n'],capture_output=True,text=True).stdout\n"
            "print(sum(int(x) for x in out.split()))\n",
            {root});
        QCOMPARE(folder.size(), found.toLongLong());
        QCOMPARE(folder.size(), qint64(1343));

        // The size is cached until refresh.
        touch(root + "/more", QByteArray(7, 'm'));
        QCOMPARE(folder.size(), qint64(1343));
        folder.refresh();
        // Reading the size raised no signal and neither did the new file; the one signal is from
        // refresh(), after which the size is 1343 + 7 = 1350.
        QCOMPARE(sizeSpy.count(), 1);
        QCOMPARE(folder.size(), qint64(1350));

        QVERIFY(folder.removeFolder());
        QVERIFY(!folder.exists());
        // Removing the folder also drops the cached size, so 0 comes back without another
        // refresh().
        QCOMPARE(folder.size(), qint64(0));
        QCOMPARE(FileFolder(tmp.path() + "/missing").size(), qint64(0));
    }

    void pathSignals()
    {
        QTemporaryDir tmp;
        FileFolder folder(tmp.path());
        QStringList order;
        connect(&folder, &FileFolder::pathChanged, [&order] { order << "path"; });
        connect(&folder, &FileFolder::sizeChanged, [&order] { order << "size"; });
        connect(&folder, &FileFolder::existsChanged, [&order] { order << "exists"; });
        QDir(tmp.path()).mkdir("sub");
        QVERIFY(folder.cd("sub"));
        QCOMPARE(order, (QStringList{"path", "size", "exists"}));
        QVERIFY(!folder.cd("missing"));
        QVERIFY(folder.cdUp());
        // This also shows that the failed cd() left the path alone: from a moved path cdUp() would
        // have ended one level lower, in sub.
        QCOMPARE(folder.path(), tmp.path());
        order.clear();
        folder.setPath(tmp.path());
        QVERIFY(order.isEmpty());
    }

    void constantAndReadOnly()
    {
        QTemporaryDir tmp;
        QDir(tmp.path()).mkdir("sub");
        touch(tmp.path() + "/existing");
        MessageCapture capture;
        capture.setForward(false);

        FileFolder constant(tmp.path());
        constant.setConstant(true);
        constant.setPath(tmp.path() + "/sub");
        QVERIFY(!constant.cd("sub"));
        QVERIFY(!constant.cdUp());
        QCOMPARE(constant.path(), tmp.path());
        // One warning each for setPath(), cd() and cdUp(). A constant folder fixes only its path,
        // so the write after this succeeds.
        QCOMPARE(capture.texts(fileCategory, QtWarningMsg).filter("This is a constant folder").size(), 3);
        QVERIFY(capture.texts(fileCategory).first().startsWith("void FileFolder::setPath(const QString &) This is a constant folder"));
        QVERIFY(constant.writeTextFile("w.txt", "w"));

        capture.clear();
        FileFolder readOnly(tmp.path());
        readOnly.setReadOnly(true);
        QVERIFY(!readOnly.writeFile("n", QByteArray("x")));
        QVERIFY(!readOnly.writeTextFile("n", "x"));
        QVERIFY(!readOnly.writeJsonFile("n", {}));
        QVERIFY(!readOnly.renameFile("existing", "n"));
        QVERIFY(!readOnly.makeFolder());
        QVERIFY(!readOnly.removeFolder());
        QVERIFY(!readOnly.removeFolder("sub"));
        QVERIFY(!readOnly.makePath("p/q"));
        QVERIFY(!readOnly.removePath("sub"));
        QVERIFY(!readOnly.removeFile("existing"));
        // Ten refused calls and ten warnings: a method that hands work to another must not warn
        // twice.
        QCOMPARE(capture.texts(fileCategory, QtWarningMsg).filter("This is a read only folder").size(), 10);
        QVERIFY(capture.texts(fileCategory).first().startsWith(
            "bool FileFolder::writeFile(const QString &, const QVariant &, const QVariantMap &) This is a read only folder"));
        // The wanted state already holds, so a missing file counts as removed even in a read only
        // folder.
        QVERIFY(readOnly.removeFile("missing"));
        QCOMPARE(readOnly.readFile("existing").toByteArray(), QByteArray("x"));
        // Copying only reads from this folder and the target is given as a full path, so the flag
        // does not stop it.
        QVERIFY(readOnly.copyFile("existing", tmp.path() + "/copied"));
        // The subfolder object belongs to the caller. It does not take over the read only flag,
        // and its path can be changed.
        QScopedPointer<FileFolder> sub(readOnly.folder("sub"));
        QVERIFY(sub->writeTextFile("s.txt", "s"));
        sub->setPath(tmp.path());
        QCOMPARE(sub->path(), tmp.path());
        QVERIFY(QFile::exists(tmp.path() + "/existing"));
        QVERIFY(QDir(tmp.path() + "/sub").exists());
    }

    void folders()
    {
        QTemporaryDir tmp;
        FileFolder folder(tmp.path() + "/x/y");
        QSignalSpy existsSpy(&folder, &FileFolder::existsChanged);
        QVERIFY(folder.makeFolder());
        QCOMPARE(existsSpy.count(), 1);
        QVERIFY(folder.makeFolder());
        QCOMPARE(existsSpy.count(), 1);

        // A relative path removes only the folders it names, never this folder or its parents.
        QVERIFY(folder.makePath("a/b"));
        QVERIFY(folder.removePath("a/b"));
        QVERIFY(!QDir(folder.filePath("a")).exists());
        QVERIFY(folder.exists());
        QVERIFY(folder.makePath("a/b"));
        touch(folder.filePath("a/keep"));
        // Only b is empty, so b goes and a stays because of the file in it; stopping at a folder
        // in use still counts as success.
        QVERIFY(folder.removePath("a/b"));
        QVERIFY(QDir(folder.filePath("a")).exists());
        QVERIFY(!folder.removePath("missing"));

        QVERIFY(folder.makePath("empty"));
        QVERIFY(folder.removeFolder("empty"));
        // Without the second argument only an empty folder can be removed; with it the content
        // goes too, and a name that does not exist counts as removed. removePath() differs there
        // and returns false for a missing path.
        QVERIFY(!folder.removeFolder("a"));
        QVERIFY(folder.removeFolder("a", true));
        QVERIFY(folder.removeFolder("gone", true));

        // The root folder holds every relative name.
        QVERIFY(folder.makePath("c/d"));
        FileFolder root(QStringLiteral("/"));
        // mid(1) cuts the leading slash, which turns the absolute path into a name relative to the
        // root folder.
        QVERIFY(root.removeFolder(folder.filePath("c").mid(1), true));
        QVERIFY(!QFileInfo::exists(folder.filePath("c")));
    }

    void removeFolderOutside_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("empty") << "";
        QTest::newRow("dot") << ".";
        QTest::newRow("dotdot") << "..";
        QTest::newRow("sibling") << "../x";
        // With /t standing for the temporary folder, /t/f/a/../.. comes out as /t, the parent of
        // the folder, though the name starts inside it.
        QTest::newRow("climbing") << "a/../..";
    }

    void removeFolderOutside()
    {
        QFETCH(QString, name);
        QTemporaryDir tmp;
        touch(tmp.path() + "/x/keep");
        touch(tmp.path() + "/f/keep");
        FileFolder folder(tmp.path() + "/f");
        MessageCapture capture;
        capture.setForward(false);
        // The recursive flag is on, so the folders not being empty would not stop the removal;
        // only the check of the resolved name does.
        QVERIFY(!folder.removeFolder(name, true));
        QVERIFY(capture.contains("bool FileFolder::removeFolder(const QString &, bool) Not inside this folder:", fileCategory));
        QVERIFY(QFile::exists(tmp.path() + "/x/keep"));
        QVERIFY(QFile::exists(tmp.path() + "/f/keep"));
    }

    void removeThroughLink()
    {
        QTemporaryDir tmp;
        touch(tmp.path() + "/target/keep");
        QDir(tmp.path()).mkdir("f");
        QVERIFY(QFile::link(tmp.path() + "/target", tmp.path() + "/f/link"));
        QVERIFY(QFile::link(tmp.path() + "/target", tmp.path() + "/link2"));

        FileFolder folder(tmp.path() + "/f");
        // Without the recursive flag a link to a folder is refused; with it only the link is
        // removed, not what it points to.
        QVERIFY(!folder.removeFolder("link"));
        QVERIFY(folder.removeFolder("link", true));
        QVERIFY(!QFileInfo(tmp.path() + "/f/link").isSymLink());
        QVERIFY(QFile::exists(tmp.path() + "/target/keep"));

        FileFolder linked(tmp.path() + "/link2");
        // The folder's own path is a link here. The same rule holds: the link goes and the target
        // keeps its file.
        QVERIFY(linked.removeFolder());
        QVERIFY(!QFileInfo(tmp.path() + "/link2").isSymLink());
        QVERIFY(QFile::exists(tmp.path() + "/target/keep"));
    }

    void files()
    {
        QTemporaryDir tmp;
        FileFolder folder(tmp.path());
        QVERIFY(folder.writeFile("hello", QString("48656C6C6F"), {{"decode", "hex"}}));
        QCOMPARE(contents(tmp.path() + "/hello"), QByteArray("Hello"));
        // The encoding name is matched without regard to case, and the hex digits come out in
        // small letters although the file was written from capitals.
        QCOMPARE(folder.readFile("hello", {{"encode", "HEX"}}).toByteArray(), QByteArray("48656c6c6f"));
        QCOMPARE(folder.readFile("hello", {{"encode", "Base64"}}).toByteArray(), QByteArray("SGVsbG8="));
        QVERIFY(folder.writeFile("b64", QString("SGVsbG8="), {{"decode", "base64"}}));
        QCOMPARE(contents(tmp.path() + "/b64"), QByteArray("Hello"));
        QVERIFY(folder.writeTextFile("t.txt", QString::fromUtf8("é")));
        QCOMPARE(contents(tmp.path() + "/t.txt"), QByteArray("\xc3\xa9"));
        QCOMPARE(folder.readTextFile("t.txt"), QString::fromUtf8("é"));
        QVERIFY(folder.writeJsonFile("j.json", {{"a", 1}}));
        QCOMPARE(folder.readJsonFile("j.json").value("a").toInt(), 1);
        // A rewrite keeps the permissions and the backup flag of the file it replaces.
        QScopedPointer<FileInfo> flagged(folder.fileInfo("j.json"));
        QVERIFY(flagged->setPermissions(FileInfo::Permission(FileInfo::ReadOwner | FileInfo::WriteOwner | FileInfo::ReadGroup)));
        QVERIFY(flagged->setExtendedProperty("ExcludedFromBackup", QJSValue(true)));
        QVERIFY(folder.writeJsonFile("j.json", {{"a", 2}}));
        QVERIFY(folder.writeTextFile("j.json", "{\"a\": 3}"));
        flagged->refresh();
        QCOMPARE(folder.readJsonFile("j.json").value("a").toInt(), 3);
        QCOMPARE(int(flagged->permissions()) & 0777, int(FileInfo::ReadOwner | FileInfo::WriteOwner | FileInfo::ReadGroup) & 0777);
        QCOMPARE(flagged->getExtendedProperty("ExcludedFromBackup").toBool(), true);
        // Writes that cannot succeed, also as root: no folder, a file as parent, a folder as target.
        QVERIFY(!folder.writeFile("missing/x", QByteArray("x")));
        QVERIFY(!folder.writeTextFile("t.txt/x", "x"));
        QVERIFY(folder.makePath("adir"));
        QVERIFY(!folder.writeJsonFile("adir", {{"a", 1}}));
        QVERIFY(QFileInfo(tmp.path() + "/adir").isDir());

        QVERIFY(folder.fileExists("hello"));
        QVERIFY(folder.removeFile("hello"));
        QVERIFY(!folder.fileExists("hello"));
        QVERIFY(folder.removeFile("hello"));

        QVERIFY(folder.renameFile("b64", "renamed"));
        QCOMPARE(contents(tmp.path() + "/renamed"), QByteArray("Hello"));
        MessageCapture capture;
        capture.setForward(false);
        // Renaming onto an existing file is refused, and the target keeps its bytes. POSIX
        // rename() would replace it silently, so the check cannot be left to the system.
        QVERIFY(!folder.renameFile("renamed", "t.txt"));
        QCOMPARE(contents(tmp.path() + "/t.txt"), QByteArray("\xc3\xa9"));
        QVERIFY(capture.contains("oldFileName: \"renamed\" newFileName: \"t.txt\"", fileCategory));

        QCOMPARE(folder.fileUrl(":/images/a.png"), QUrl("qrc:/images/a.png"));
        QCOMPARE(folder.fileUrl("x y"), QUrl::fromLocalFile(tmp.path() + "/x y"));
        QCOMPARE(folder.filePath("a/../b"), tmp.path() + "/b");
        QCOMPARE(folder.relativeFilePath(tmp.path() + "/a/b"), QString("a/b"));

        QScopedPointer<Settings> settings(folder.settingsFile(""));
        QCOMPARE(settings->fileName(), tmp.path() + "/settings.ini");
        QCOMPARE(settings->format(), QSettings::IniFormat);
        QScopedPointer<File> file(folder.file("t.txt"));
        QCOMPARE(file->path(), tmp.path() + "/t.txt");
        QScopedPointer<FileInfo> info(folder.fileInfo("t.txt"));
        QCOMPARE(info->size(), qint64(2));
    }

    void copies()
    {
        QTemporaryDir tmp;
        const QString root = tmp.path();
        touch(root + "/src/a.txt", "a");
        touch(root + "/src/.hidden", "h");
        touch(root + "/src/sub/b.txt", "b");
        QVERIFY(QFile::setPermissions(root + "/src/sub/b.txt", QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        FileFolder folder(root);
        MessageCapture capture;
        capture.setForward(false);

        QVERIFY(folder.copyFile("src", root + "/dst"));
        QCOMPARE(contents(root + "/dst/sub/b.txt"), QByteArray("b"));
        QCOMPARE(contents(root + "/dst/.hidden"), QByteArray("h"));
        QCOMPARE(QFile::permissions(root + "/dst/sub/b.txt"), QFile::permissions(root + "/src/sub/b.txt"));

        // The permission bits are carried, the set-user-ID, set-group-ID and sticky bits are not.
        touch(root + "/tool", "t");
        QCOMPARE(::chmod(QFile::encodeName(root + "/tool").constData(), 07755), 0);
        QVERIFY(folder.copyFile("tool", root + "/toolcopy"));
        struct stat st;
        QCOMPARE(::stat(QFile::encodeName(root + "/toolcopy").constData(), &st), 0);
        // The mask keeps the three special bits in view: 07755 on the source must arrive as 0755.
        QCOMPARE(int(st.st_mode & 07777), 0755);

        // Never overwrites: the second copy stops at the first existing file.
        QVERIFY(!folder.copyFile("src/a.txt", root + "/dst/a.txt"));
        QVERIFY(capture.contains("bool FileFolder::copyFile(const QString &, const QString &) Target file already exists:", fileCategory));
        QVERIFY(!folder.copyFile("nothing", root + "/x"));
        QVERIFY(capture.contains("File doesn't exist:", fileCategory));

        FileUtility::setPathVariable("HOME", root);
        QVERIFY(folder.copyFile("src/a.txt", "~/viaHome.txt"));
        QCOMPARE(contents(root + "/viaHome.txt"), QByteArray("a"));
        capture.clear();
        QVERIFY(!folder.copyFile("src/a.txt", "~/viaHome.txt"));
        QVERIFY(capture.contains("Target file already exists: \"" + root + "/viaHome.txt\"", fileCategory));
        FileUtility::setPathVariable("HOME", QString());

        // Into itself, onto itself and into a sub-folder through a link: refused up front.
        capture.clear();
        QVERIFY(QFile::link(root + "/src", root + "/srclink"));
        // The first is the source itself, the second lies in folders that do not exist yet, and
        // the third is inside only once the link is resolved, so comparing the text of the paths
        // would miss it.
        for (const QString &target : {root + "/src", root + "/src/sub/new/deeper", root + "/srclink/new"}) {
            QVERIFY(!folder.copyFile("src", target));
        }
        QCOMPARE(capture.texts(fileCategory, QtCriticalMsg).filter(
                     "bool FileFolder::copyFolder(const QString &, const QString &) Target is inside the source folder:").size(), 3);
        // The refusal comes before anything is created, so no part of the new target path exists.
        QVERIFY(!QFileInfo::exists(root + "/src/sub/new"));
        QVERIFY(!QFileInfo::exists(root + "/src/src"));
    }

    void copyLinkLoopAndFifo()
    {
        QTemporaryDir tmp;
        const QString root = tmp.path();
        touch(root + "/a/file.txt");
        QVERIFY(QFile::link("..", root + "/a/up"));
        FileFolder folder(root);
        MessageCapture capture;
        capture.setForward(false);
        // Copying, unlike listing, follows links, so a/up leads to the root and from there back to
        // a. The target is placed beside the temporary folder because anything inside it would
        // itself be part of what the link leads to.
        QVERIFY(!folder.copyFile("a", root + "/../copy-" + QFileInfo(root).fileName()));
        QVERIFY(capture.contains("Symbolic link loop:", fileCategory));
        QDir(root + "/../copy-" + QFileInfo(root).fileName()).removeRecursively();

        touch(root + "/b/file.txt");
        QVERIFY(::mkfifo(QFile::encodeName(root + "/b/fifo").constData(), 0600) == 0);
        capture.clear();
        // Opening a FIFO without a writer would block, so the copy has to look at the file type
        // first; it fails and creates nothing for it at the target.
        QVERIFY(!folder.copyFile("b", root + "/bcopy"));
        QVERIFY(capture.contains("bool FileFolder::copyFile(const QString &, const QString &) Not a regular file: \"" + root + "/b/fifo\"", fileCategory));
        QVERIFY(!QFileInfo::exists(root + "/bcopy/fifo"));
    }

    void fullDisk_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::newRow("writeFile") << "writeFile";
        QTest::newRow("writeTextFile") << "writeTextFile";
        QTest::newRow("writeJsonFile") << "writeJsonFile";
    }

    void fullDisk()
    {
        QFETCH(QString, operation);
        QTemporaryDir tmp;
        const QString path = tmp.path() + "/target";
        touch(path, "old bytes");
        // 64 blocks of 1024 bytes make 65536, and the child writes 200000 characters, so the write
        // fails part way and the old content has to survive it.
        const QString output = runLimited(64, {operation, path});
        QVERIFY2(output.contains("result=0"), qPrintable(output));
        QVERIFY2(output.contains("Write failed:"), qPrintable(output));
        QCOMPARE(contents(path), QByteArray("old bytes"));
        // Hidden entries are listed too, so a temporary file left behind would show.
        QCOMPARE(QDir(tmp.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{"target"});
    }

    void renameAcrossFileSystems()
    {
        // On Linux /dev/shm is a file system in memory. Where the ordinary temporary folder is on
        // another one, the system's rename() cannot move a file between them, so the content has
        // to be copied and the source removed.
        if (!QFileInfo("/dev/shm").isDir() || !QFileInfo("/dev/shm").isWritable())
            QSKIP("no /dev/shm");
        QTemporaryDir tmp;
        QTemporaryDir other(QStringLiteral("/dev/shm/ombrix-test-XXXXXX"));
        QVERIFY(other.isValid());
        const QByteArray bytes(3000, 'r');
        touch(tmp.path() + "/source", bytes);

        // The limit of 2 blocks is 2048 bytes and the source has 3000, so the copy breaks off. The
        // source must survive and the partial target must be gone.
        const QString output = runLimited(2, {"rename", tmp.path() + "/source", other.path() + "/target"});
        QVERIFY2(output.contains("result=0"), qPrintable(output));
        QCOMPARE(contents(tmp.path() + "/source"), bytes);
        QVERIFY(!QFileInfo::exists(other.path() + "/target"));

        FileFolder folder(tmp.path());
        MessageCapture capture;
        capture.setForward(false);
        // A source that cannot be removed after the copy (an append-only folder, where the
        // system allows setting one): no second file is left behind.
        QDir(tmp.path()).mkdir("locked");
        touch(tmp.path() + "/locked/source", bytes);
        // Setting the flag needs privileges and a file system that supports it; a non-zero result,
        // also when chattr cannot be started, skips this part.
        if (QProcess::execute("chattr", {"+a", tmp.path() + "/locked"}) == 0) {
            const bool renamed = folder.renameFile("locked/source", other.path() + "/locked");
            // Cleared before the checks, since a failing QVERIFY returns at once and the temporary
            // folder could then not be deleted.
            QProcess::execute("chattr", {"-a", tmp.path() + "/locked"});
            QVERIFY(!renamed);
            QVERIFY(capture.contains("oldFileName: \"locked/source\"", fileCategory));
            QCOMPARE(contents(tmp.path() + "/locked/source"), bytes);
            QVERIFY(!QFileInfo::exists(other.path() + "/locked"));
        }

        QVERIFY(folder.renameFile("source", other.path() + "/target"));
        QVERIFY(!QFileInfo::exists(tmp.path() + "/source"));
        QCOMPARE(contents(other.path() + "/target"), bytes);
    }

    void readsTakeRegularFilesOnly()
    {
        // A device never ends and a FIFO blocks: each whole-file read gives an empty result and
        // the line naming the path, through a link as well.
        QTemporaryDir tmp;
        const QString root = tmp.path();
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), root + "/zero"));
        QCOMPARE(::mkfifo(QFile::encodeName(root + "/fifo").constData(), 0600), 0);
        // A writer that stays, so that a read would wait for it for ever.
        const int writer = ::open(QFile::encodeName(root + "/fifo").constData(), O_RDWR);
        QVERIFY(writer >= 0);
        // "{}" is valid JSON that parses to an empty object, so an empty result alone would not
        // prove that the FIFO was left unread; the warning does.
        QCOMPARE(::write(writer, "{}", 2), ssize_t(2));
        touch(root + "/linked.json", "{\"a\": 1}");
        QVERIFY(QFile::link(root + "/linked.json", root + "/link.json"));
        FileFolder folder(root);
        MessageCapture capture;
        capture.setForward(false);
        for (const QString &name : {QStringLiteral("zero"), QStringLiteral("fifo")}) {
            capture.clear();
            QVERIFY(folder.readFile(name, {}).toByteArray().isEmpty());
            QVERIFY(folder.readTextFile(name).isEmpty());
            QVERIFY(folder.readJsonFile(name).isEmpty());
            const QString line = "static QByteArray FileUtility::readFile(const QString &) Not a regular file: \""
                                 + root + "/" + name + "\"";
            // All three readers go through FileUtility::readFile(), so the same line comes three
            // times, under the category given here and not under fileCategory.
            QCOMPARE(capture.texts(QStringLiteral("Velmora.Runtime.Utility"), QtWarningMsg),
                     QStringList({line, line, line}));
        }
        ::close(writer);
        QCOMPARE(folder.readJsonFile("link.json").value("a").toInt(), 1);
        QCOMPARE(folder.readTextFile("link.json"), QStringLiteral("{\"a\": 1}"));
        // Resources have no file of their own and are read whole.
        FileFolder resources(QStringLiteral(":/images"));
        QVERIFY(resources.readFile("defaultThumbnail.png", {}).toByteArray().startsWith("\x89PNG"));
        // The list was last cleared before the FIFO round, so these are its three warnings; the
        // reads through the link and of the resource added none.
        QVERIFY(capture.texts(QStringLiteral("Velmora.Runtime.Utility"), QtWarningMsg).size() == 3);
    }
};

QTEST_GUILESS_MAIN(TestFileFolder)
#include "tst_filefolder.moc"
