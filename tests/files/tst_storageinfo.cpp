/*
 * Compares StorageInfo with what findmnt and QStorageInfo say about the machine the test runs on,
 * so expected values are worked out at run time. The cases follow one chain: a path is resolved to
 * the root of its volume, folder() gives a FileFolder for that root, and a change of path drops
 * that folder and sends pathChanged. Three cases need "/" to be a mount point and skip where it is
 * not. Objects taken from mountedVolumes() belong to the caller, while the folder belongs to its
 * StorageInfo.
 */
#include "storageinfo.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

// The slots are only declared here because their bodies use the helpers defined below. Each builds
// its own objects, so their order does not matter.
class TestStorageInfo : public QObject
{
    Q_OBJECT

private slots:
    void rootMatchesFindmnt();
    void pathInsideVolume();
    void missingPath();
    void mountedVolumes();
    void pathSetDuringFolderSignal();
};

namespace {

// On a system whose root is not a mount point, nothing describes "/".
bool rootIsMounted()
{
    // Both halves are needed, since a valid root() may still report another root path.
    return QStorageInfo::root().isValid() && QStorageInfo::root().rootPath() == QLatin1String("/");
}

// Shared by the cases that skip when rootIsMounted() is false.
const char *const kNoMountedRoot = "No mounted volume holds \"/\" (the root is not a mount point)";

} // namespace

void TestStorageInfo::rootMatchesFindmnt()
{
    // Other tests write and remove big files meanwhile: findmnt's figure is compared with
    // readings taken just before and just after it.
    const StorageInfo before;
    const qint64 availableBefore = before.bytesAvailable();
    QProcess findmnt;
    // The options ask for JSON (-J) and for sizes in bytes (-b), so no rounded units have to be
    // parsed.
    findmnt.start(QStringLiteral("findmnt"), {QStringLiteral("-J"), QStringLiteral("-b"), QStringLiteral("-o"),
                                              QStringLiteral("TARGET,SOURCE,FSTYPE,SIZE,AVAIL,OPTIONS"),
                                              QStringLiteral("/")});
    if (!findmnt.waitForFinished(10000) || findmnt.exitCode() != 0)
        QSKIP("findmnt is not available");
    const QJsonObject fs = QJsonDocument::fromJson(findmnt.readAllStandardOutput())
                               .object().value(QStringLiteral("filesystems")).toArray().first().toObject();

    StorageInfo storage;
    QCOMPARE(storage.path(), fs.value(QStringLiteral("target")).toString());
    QCOMPARE(storage.url(), QUrl(QStringLiteral("file:///")));
    // findmnt names a btrfs subvolume as "device[/subvol]".
    QString source = fs.value(QStringLiteral("source")).toString();
    // Keeps the part before the first bracket: "/dev/sda2[/@]" becomes "/dev/sda2". A source
    // without a bracket stays whole.
    source = source.section(QLatin1Char('['), 0, 0);
    QCOMPARE(storage.device(), source);
    QCOMPARE(storage.fileSystemType(), fs.value(QStringLiteral("fstype")).toString());
    QCOMPARE(storage.bytesTotal(), fs.value(QStringLiteral("size")).toVariant().toLongLong());
    const double available = fs.value(QStringLiteral("avail")).toDouble();
    const double low = qMin(availableBefore, storage.bytesAvailable());
    const double high = qMax(availableBefore, storage.bytesAvailable());
    // Allows one percent of findmnt's figure on either side. With readings of 100 and 104 units
    // and a figure of 99.5, the lower bound is 100 - 0.995 = 99.005, so it passes.
    QVERIFY2(available >= low - available / 100 && available <= high + available / 100,
             qPrintable(QStringLiteral("%1 (%2 before) vs %3").arg(storage.bytesAvailable()).arg(availableBefore).arg(available)));
    // Free space may include blocks reserved for the superuser, so it can exceed the available
    // space but not fall below it.
    QVERIFY(storage.bytesFree() >= storage.bytesAvailable());
    const QStringList options = fs.value(QStringLiteral("options")).toString().split(QLatin1Char(','));
    // The options are split first because "ro" must match a whole option; "errors=remount-ro"
    // contains the same letters on a writable volume.
    QCOMPARE(storage.isReadOnly(), options.contains(QStringLiteral("ro")));
    QVERIFY(storage.isValid());
    QVERIFY(storage.isReady());
    QVERIFY(storage.isRoot());
}

void TestStorageInfo::pathInsideVolume()
{
    if (!rootIsMounted())
        QSKIP(kNoMountedRoot);
    // The root volume always holds /usr; the test's own folders may sit on a tmpfs.
    StorageInfo storage;
    FileFolder *rootFolder = storage.folder();
    QVERIFY(rootFolder);
    QCOMPARE(rootFolder->path(), QStringLiteral("/"));
    // A repeated call returns the same object, and its parent is the StorageInfo, so callers must
    // not delete it.
    QCOMPARE(storage.folder(), rootFolder);
    QCOMPARE(rootFolder->parent(), &storage);
    QSignalSpy spy(&storage, &StorageInfo::pathChanged);
    const QString inside = QStringLiteral("/usr");
    // /usr may be a volume of its own, so the expected mount point is asked for and not assumed.
    const QString mountPoint = QStorageInfo(inside).rootPath();
    storage.setPath(inside);
    QCOMPARE(storage.path(), mountPoint);
    QCOMPARE(spy.count(), 1);
    storage.setPath(inside);
    // The counts follow from the argument and not from the resolved path alone. With /usr on the
    // root volume, setting "/usr" signals each time, as it differs from the "/" held, which gives
    // 2; setting "/" then adds nothing. With /usr mounted by itself, only the first call signals.
    QCOMPARE(spy.count(), mountPoint == inside ? 1 : 2);
    storage.setPath(mountPoint);
    QCOMPARE(spy.count(), mountPoint == inside ? 1 : 2);

    // Reading the volume again without a change of path sends no signal.
    storage.refresh();
    QCOMPARE(spy.count(), mountPoint == inside ? 1 : 2);

    // Path variables apply.
    StorageInfo temp(QStringLiteral("$TEMP"));
    QCOMPARE(temp.path(), QStorageInfo(QDir::tempPath()).rootPath());
    StorageInfo byUrl(QUrl::fromLocalFile(QDir::tempPath()));
    QCOMPARE(byUrl.path(), temp.path());
}

void TestStorageInfo::missingPath()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Two levels are missing, so the parent folder does not exist either.
    const QString missing = dir.filePath(QStringLiteral("missing/deeper"));

    StorageInfo fresh(missing);
    QVERIFY(!fresh.isValid());
    QCOMPARE(fresh.path(), QString());
    QCOMPARE(fresh.folder(), nullptr);

    // Also on an object that described a valid volume before.
    if (!rootIsMounted())
        QSKIP(kNoMountedRoot);
    StorageInfo storage;
    // A QPointer turns null when its object is destroyed, which makes the later deletion visible.
    QPointer<FileFolder> oldFolder = storage.folder();
    QVERIFY(oldFolder);
    QSignalSpy spy(&storage, &StorageInfo::pathChanged);
    storage.setPath(missing);
    // The folder is gone from the object at once, but the old FileFolder may live until the event
    // loop runs; QTRY_VERIFY keeps that loop running.
    QCOMPARE(storage.folder(), nullptr);
    QTRY_VERIFY(!oldFolder);
    QCOMPARE(spy.count(), 1);
    QVERIFY(!storage.isValid());
    QCOMPARE(storage.path(), QString());
    // An unknown size is -1, which cannot be taken for a volume of zero bytes.
    QCOMPARE(storage.bytesTotal(), qint64(-1));
    QCOMPARE(storage.device(), QString());
}

void TestStorageInfo::mountedVolumes()
{
    if (!rootIsMounted())
        QSKIP(kNoMountedRoot);
    StorageInfo storage;
    QQmlListProperty<StorageInfo> volumes = storage.mountedVolumes();
    // Count and at are called through the list property's function pointers, as the QML engine
    // does it.
    const int count = volumes.count(&volumes);
    QVERIFY(count > 0);
    bool root = false;
    for (int i = 0; i < count; ++i) {
        // Each call of at() makes a new object, so the scoped pointer has to delete it. The two
        // calls for index 0 below show this: different pointers, same volume.
        QScopedPointer<StorageInfo> volume(volumes.at(&volumes, i));
        QVERIFY(volume->isValid());
        QVERIFY2(volume->bytesTotal() > 0, qPrintable(volume->path()));
        root = root || volume->path() == QLatin1String("/");
    }
    QVERIFY(root);

    QScopedPointer<StorageInfo> first(volumes.at(&volumes, 0));
    QScopedPointer<StorageInfo> again(volumes.at(&volumes, 0));
    QVERIFY(first.data() != again.data());
    QCOMPARE(first->path(), again->path());
    QCOMPARE(first->device(), again->device());
}

void TestStorageInfo::pathSetDuringFolderSignal()
{
    // A handler of the folder's own signal moves the object elsewhere while the folder emits.
    const QList<QStorageInfo> volumes = QStorageInfo::mountedVolumes();
    if (volumes.isEmpty())
        QSKIP("No mounted volumes");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    StorageInfo storage(volumes.first().rootPath());
    FileFolder *folder = storage.folder();
    QVERIFY(folder);
    QPointer<FileFolder> watched = folder;
    bool aliveAfterSet = false;
    // Without deferred deletion, setPath() here would destroy the folder in the middle of its own
    // refresh(), and the rest of that function would run on a dead object.
    connect(folder, &FileFolder::existsChanged, &storage, [&] {
        storage.setPath(dir.filePath(QStringLiteral("missing")));
        aliveAfterSet = !watched.isNull();
    });
    QSignalSpy sizes(folder, &FileFolder::sizeChanged);
    folder->refresh();
    QVERIFY(aliveAfterSet);
    // The refresh still sends sizeChanged exactly once although its folder was dropped meanwhile.
    QCOMPARE(sizes.count(), 1);
    QCOMPARE(storage.folder(), nullptr);
    // Once the event loop runs, the folder is deleted after all, so the delay is no leak.
    QTRY_VERIFY(!watched);
}

QTEST_GUILESS_MAIN(TestStorageInfo)
#include "tst_storageinfo.moc"
