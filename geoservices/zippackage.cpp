/*
 * Reads zip entries through minizip and, where it can, around it: stored entries by position from
 * the archive's descriptor, and deflated ones that are sought backwards from an inflated temporary
 * copy. openFile picks the mode, seekCurrentFile may switch from stream to copy, and readRaw
 * serves both read overloads from the active source. Places and copies of entries are remembered
 * until the archive's stamp changes or it is closed. Opening a remembered entry can leave
 * minizip's current entry behind, so methods that depend on that entry bring it into line first.
 */
#include "zippackage.h"

#include <QDebug>
#include <QTemporaryFile>

#include <minizip/unzip.h>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <limits>

namespace {

constexpr int SkipChunk = 4096;
constexpr int CopyChunk = 64 * 1024;
constexpr qint64 ReserveAhead = 1024 * 1024;
// Each copy kept holds an open temporary file, so this limits descriptors as well as disk space.
constexpr int MaxCopies = 4;
// Entries that inflate to more than this many times their compressed size are not copied: a
// small archive could otherwise fill the temporary folder. Tile data hardly compresses.
constexpr quint64 MaxCopyRatio = 64;
// Entries of up to 1 MiB may be copied whatever their ratio, as their size alone bounds the cost.
constexpr quint64 MinCopyLimit = 1024 * 1024;
// Entries whose places are remembered; past that the memory starts again.
constexpr int MaxKnownEntries = 256;
constexpr int NameBufferSize = 1024;
// minizip's rule that folds the case of ASCII letters; 0 compares exactly on this build.
constexpr int CaseInsensitive = 2;

unzFile handle(void *zipFile)
{
    return static_cast<unzFile>(zipFile);
}

// The archive is opened as a regular file only: a FIFO would block the caller's thread and a
// device might never end. The descriptor is kept for reading stored entries by position.
voidpf ZCALLBACK openRegular(voidpf opaque, const void *filename, int)
{
    // O_NONBLOCK lets the open return at once on a FIFO without a writer, and O_NOCTTY keeps a
    // terminal from becoming the controlling one.
    const int fd = ::open(static_cast<const char *>(filename), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    struct stat st;
    // fstat examines the file already opened, so the path cannot come to name another file between
    // test and use. F_SETFL with 0 then clears O_NONBLOCK, which was needed for the open alone.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || ::fcntl(fd, F_SETFL, 0) != 0) {
        ::close(fd);
        return nullptr;
    }
    // From here the stream owns the descriptor and closes it, so m_archiveFd is only borrowed and
    // must not be closed separately.
    FILE *file = ::fdopen(fd, "rb");
    if (!file) {
        ::close(fd);
        return nullptr;
    }
    *static_cast<int *>(opaque) = fd;
    return file;
}

// Reads count bytes at most through read(data, size), growing the array as data arrives with
// at most 1 MiB reserved ahead. Returns the negative status of a failed read in *status.
template <typename Read>
QByteArray readGrowing(qint64 count, int *status, Read read)
{
    QByteArray bytes;
    *status = 0;
    // The cap keeps old + chunk below within the range of int.
    count = qMin<qint64>(count, std::numeric_limits<int>::max() - 32);
    // A count of 2.5 MiB is read in steps of 1, 1 and 0.5 MiB if each read is full; a short read
    // just leads to another round.
    while (bytes.size() < count) {
        const int old = bytes.size();
        const int chunk = int(qMin<qint64>(count - old, ReserveAhead));
        bytes.reserve(old + chunk);
        bytes.resize(old + chunk);
        const int n = read(bytes.data() + old, chunk);
        if (n < 0) {
            *status = n;
            return QByteArray();
        }
        bytes.resize(old + n);
        if (n == 0)
            break;
    }
    return bytes;
}

} // namespace

ZipPackage::ZipPackage(QObject *parent)
    : QObject(parent)
    , m_caseSensitivity(CaseInsensitive)
    , m_zipFile(nullptr)
    , m_archiveFd(-1)
    , m_generation(0)
    , m_currentPending(false)
    , m_mode(Mode::None)
    , m_entryDirectoryPosition(0)
    , m_entryFileNumber(0)
    , m_entrySize(0)
    , m_entryCompressedSize(0)
    , m_dataOffset(0)
    , m_readFd(-1)
    , m_position(0)
    , m_copyFailed(false)
{
}

ZipPackage::~ZipPackage()
{
    close();
}

bool ZipPackage::open(const QString &path)
{
    close();
    zlib_filefunc64_def functions;
    fill_fopen64_filefunc(&functions);
    // Only the open function is replaced. Reading, seeking and closing stay with minizip's stdio
    // functions, which is why openRegular has to return a FILE pointer.
    functions.zopen64_file = openRegular;
    functions.opaque = &m_archiveFd;
    m_zipFile = unzOpen2_64(path.toLocal8Bit().constData(), &functions);
    // openRegular may have stored a descriptor for a file that is no zip archive. minizip has
    // closed it by now, and the number could soon belong to another file.
    if (!m_zipFile)
        m_archiveFd = -1;
    m_archiveStamp = Utility::fileStamp(m_archiveFd);
    ++m_generation;
    return m_zipFile != nullptr;
}

void ZipPackage::close()
{
    if (!m_zipFile)
        return;
    // This has to run while m_zipFile is still set, since closeCurrentFile returns early without
    // it.
    closeCurrentFile();
    unzClose(handle(m_zipFile));
    m_zipFile = nullptr;
    m_archiveFd = -1;
    m_currentPending = false;
    forgetEntries();
}

quint64 ZipPackage::generation()
{
    checkArchive();
    return m_generation;
}

// Places, data offsets and copies hold for the archive as it was when they were taken.
void ZipPackage::checkArchive()
{
    if (!m_zipFile)
        return;
    const Utility::FileStamp stamp = Utility::fileStamp(m_archiveFd);
    // An invalid stamp counts as a change every time, so while the file cannot be examined the
    // generation rises at each check.
    if (!stamp.isValid() || stamp != m_archiveStamp) {
        m_archiveStamp = stamp;
        forgetEntries();
    }
}

void ZipPackage::forgetEntries()
{
    m_known.clear();
    // A copy that is open now stays readable, because m_copy shares ownership of its file.
    m_copies.clear();
    ++m_generation;
}

void ZipPackage::rememberPlace(const QString &name)
{
    unz64_file_pos place;
    if (m_archiveFd < 0 || unzGetFilePos64(handle(m_zipFile), &place) != UNZ_OK)
        return;
    // A new name arriving at 256 entries empties the whole table, so iterators into m_known must
    // be looked up again after this call, as openFile does.
    if (m_known.size() >= MaxKnownEntries && !m_known.contains(name))
        m_known.clear();
    KnownEntry &entry = m_known[name];
    entry = KnownEntry();
    entry.directoryPosition = place.pos_in_zip_directory;
    entry.fileNumber = place.num_of_file;
}

bool ZipPackage::goToPlace(quint64 directoryPosition, quint64 fileNumber)
{
    unz64_file_pos place;
    place.pos_in_zip_directory = directoryPosition;
    place.num_of_file = fileNumber;
    return unzGoToFilePos64(handle(m_zipFile), &place) == UNZ_OK;
}

// Makes the library's current entry the open one again where a remembered entry was opened
// without moving it.
void ZipPackage::syncCurrentEntry()
{
    if (!m_currentPending)
        return;
    m_currentPending = false;
    // closeCurrentFile leaves these two fields alone, so the place is still right after the entry
    // has been closed.
    goToPlace(m_entryDirectoryPosition, m_entryFileNumber);
}

bool ZipPackage::locateFile(const QString &name)
{
    if (!m_zipFile)
        return false;
    // The open entry is closed even if the name then turns out not to exist.
    closeCurrentFile();
    checkArchive();
    const auto known = m_known.constFind(name);
    if (known != m_known.constEnd()) {
        // Jumping to a remembered place spares minizip's walk through the directory. If the jump
        // fails, the place is dropped and the name is searched afresh.
        if (goToPlace(known->directoryPosition, known->fileNumber)) {
            m_currentPending = false;
            return true;
        }
        m_known.remove(name);
    }
    // A failed look-up leaves the current entry where it was.
    syncCurrentEntry();
    if (unzLocateFile(handle(m_zipFile), name.toLocal8Bit().constData(), m_caseSensitivity) != UNZ_OK) {
        qDebug() << Q_FUNC_INFO << "File not found:" << name;
        return false;
    }
    rememberPlace(name);
    return true;
}

QByteArray ZipPackage::readFile(const QString &name, int maxSize)
{
    if (!m_zipFile) {
        qCritical() << Q_FUNC_INFO << "Archive not open";
        return QByteArray();
    }
    if (!locateFile(name)) {
        qCritical() << Q_FUNC_INFO << "File not found" << name;
        return QByteArray();
    }
    int status = unzOpenCurrentFile(handle(m_zipFile));
    if (status != UNZ_OK) {
        qCritical() << Q_FUNC_INFO << "unzOpenCurrentFile" << status;
        return QByteArray();
    }
    unz_file_info64 info;
    status = unzGetCurrentFileInfo64(handle(m_zipFile), &info, nullptr, 0, nullptr, 0, nullptr, 0);
    // Without the entry's info a bounded read can go on with maxSize as its limit, but a read of
    // the whole entry would have no bound at all.
    if (status != UNZ_OK && maxSize < 0) {
        qCritical() << Q_FUNC_INFO << "unzOpenCurrentFileInfo64" << status;
        unzCloseCurrentFile(handle(m_zipFile));
        return QByteArray();
    }
    // The declared size is only a bound: the array grows with the data that really arrives.
    const qint64 declared = status == UNZ_OK ? qint64(qMin<quint64>(info.uncompressed_size, std::numeric_limits<qint64>::max()))
                                             : qint64(maxSize);
    const qint64 count = maxSize < 0 ? declared : qMin<qint64>(maxSize, declared);
    bool atEnd = false;
    QByteArray bytes = readGrowing(count, &status, [&](char *data, int size) {
        const int n = unzReadCurrentFile(handle(m_zipFile), data, unsigned(size));
        atEnd = atEnd || n == 0;
        return n;
    });
    if (status < 0) {
        qDebug() << Q_FUNC_INFO << "unzReadCurrentFile" << status;
        unzCloseCurrentFile(handle(m_zipFile));
        return QByteArray();
    }
    // Only a read that reached the end has its checksum tested by minizip.
    status = unzCloseCurrentFile(handle(m_zipFile));
    // A deliberately partial read, say 16 bytes of 5000, is returned whatever the close reports.
    if ((atEnd || bytes.size() == declared) && status != UNZ_OK) {
        qDebug() << Q_FUNC_INFO << "unzReadCurrentFile" << status;
        return QByteArray();
    }
    return bytes;
}

bool ZipPackage::openFile(const QString &name)
{
    if (!m_zipFile) {
        qCritical() << Q_FUNC_INFO << "Archive not open";
        return false;
    }
    // An entry opened before is read again by position or from its copy without the library.
    checkArchive();
    const auto seen = m_known.constFind(name);
    if (seen != m_known.constEnd() && seen->opened) {
        const KnownEntry entry = *seen;
        closeCurrentFile();
        m_entryName = name;
        m_entryDirectoryPosition = entry.directoryPosition;
        m_entryFileNumber = entry.fileNumber;
        m_entrySize = entry.size;
        m_position = 0;
        m_copyFailed = false;
        // minizip's current entry has not moved; syncCurrentEntry makes up for it when someone
        // needs that entry.
        m_currentPending = true;
        if (useCachedCopy())
            return true;
        if (entry.stored) {
            m_dataOffset = entry.dataOffset;
            m_readFd = m_archiveFd;
            m_mode = Mode::Direct;
            return true;
        }
        // The entry is deflated and no copy of it is held, so it takes the ordinary path below,
        // where locateFile can still use its remembered place.
        m_entryName.clear();
        m_entrySize = 0;
    }
    if (!locateFile(name)) {
        qCritical() << Q_FUNC_INFO << "File not found" << name;
        return false;
    }
    const int status = unzOpenCurrentFile(handle(m_zipFile));
    if (status != UNZ_OK) {
        qCritical() << Q_FUNC_INFO << "Error unzOpenCurrentFile" << status;
        return false;
    }
    // The entry is reopened later by its place: a look-up by name ignores case and could find
    // another entry.
    unz64_file_pos place;
    unz_file_info64 info;
    if (unzGetFilePos64(handle(m_zipFile), &place) != UNZ_OK
        || unzGetCurrentFileInfo64(handle(m_zipFile), &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK) {
        qCritical() << Q_FUNC_INFO << "Error unzOpenCurrentFile" << UNZ_INTERNALERROR;
        unzCloseCurrentFile(handle(m_zipFile));
        return false;
    }
    m_entryName = name;
    m_entryDirectoryPosition = place.pos_in_zip_directory;
    m_entryFileNumber = place.num_of_file;
    m_entrySize = info.uncompressed_size;
    m_entryCompressedSize = info.compressed_size;
    m_position = 0;
    m_copyFailed = false;
    m_mode = Mode::Stream;
    const auto known = m_known.find(name);
    // The place is compared too, so that size and offset are only recorded for the entry they were
    // read from.
    const bool remembered = known != m_known.end() && known->directoryPosition == place.pos_in_zip_directory
        && known->fileNumber == place.num_of_file;
    if (remembered) {
        known->opened = true;
        known->size = m_entrySize;
    }
    if (useCachedCopy())
        return true;
    // A stored entry's bytes stand in the archive as they are: read them by position.
    if (info.compression_method == 0 && info.compressed_size == info.uncompressed_size && !(info.flag & 1)
        && m_archiveFd >= 0) {
        // With equal sizes, no compression and the encryption bit clear, the archive's bytes are
        // the contents. This offset is that of the first data byte, past the local header.
        m_dataOffset = unzGetCurrentFileZStreamPos64(handle(m_zipFile));
        m_readFd = m_archiveFd;
        m_mode = Mode::Direct;
        if (remembered) {
            known->stored = true;
            known->dataOffset = m_dataOffset;
        }
    }
    return true;
}

void ZipPackage::closeCurrentFile()
{
    if (!m_zipFile)
        return;
    unzCloseCurrentFile(handle(m_zipFile));
    m_mode = Mode::None;
    // The descriptor is forgotten, not closed: it belongs to the archive's stream or to the
    // temporary file.
    m_readFd = -1;
    m_copy.reset();
    m_entryName.clear();
    m_entrySize = 0;
    m_entryCompressedSize = 0;
    m_position = 0;
}

bool ZipPackage::seekCurrentFile(quint64 position)
{
    if (!m_zipFile || m_mode == Mode::None)
        return false;
    if (m_mode == Mode::Direct || m_mode == Mode::Copy) {
        // Past the end, the next read gives 0 bytes, as a skip through the entry would.
        m_position = qMin(position, m_entrySize);
        return true;
    }
    const quint64 current = unztell64(handle(m_zipFile));
    quint64 skip = 0;
    // An inflating stream only runs forwards. The first step back tries to make a copy, after
    // which a seek is a mere assignment. If that fails, m_copyFailed stops further tries and each
    // step back restarts the stream.
    if (position < current) {
        if (!m_copyFailed && makeCopy()) {
            m_position = qMin(position, m_entrySize);
            return true;
        }
        if (!reopenStream())
            return false;
        // After a restart the distance counts from byte 0: going back from 9000 to 5000 skips 5000
        // bytes, in reads of 4096 and 904 if each is full.
        skip = position;
    } else {
        skip = position - current;
    }
    char buffer[SkipChunk];
    while (skip > 0) {
        const int n = unzReadCurrentFile(handle(m_zipFile), buffer, unsigned(qMin<quint64>(skip, SkipChunk)));
        if (n < 0) {
            qCritical() << Q_FUNC_INFO << "Error unzReadCurrentFile" << m_entryName << skip << "Error" << n;
            return false;
        }
        // The end of the entry: reading on would only give 0 bytes more.
        if (n == 0)
            break;
        skip -= quint64(n);
    }
    return true;
}

QByteArray ZipPackage::readCurrentFile(int maxSize)
{
    if (!m_zipFile)
        return QByteArray();
    int status = 0;
    // A negative maxSize reads nothing here, whereas in readFile it asks for the whole entry.
    const QByteArray bytes = readGrowing(qMax(maxSize, 0), &status,
                                         [this](char *data, int size) { return readRaw(data, size); });
    // A failure discards the bytes of earlier chunks, although the position has already moved past
    // them.
    if (status < 0) {
        qCritical() << Q_FUNC_INFO << "Error reading" << m_entryName << maxSize << "Error" << status;
        return QByteArray();
    }
    return bytes;
}

int ZipPackage::readCurrentFile(void *data, int maxSize)
{
    if (!m_zipFile)
        return -1;
    const int n = readRaw(data, qMax(maxSize, 0));
    if (n < 0) {
        qCritical() << Q_FUNC_INFO << "Error reading" << maxSize << "Error" << n;
        return -1;
    }
    return n;
}

qint64 ZipPackage::currentFileSize() const
{
    return m_mode == Mode::None ? 0 : qint64(qMin<quint64>(m_entrySize, std::numeric_limits<qint64>::max()));
}

qint64 ZipPackage::currentFilePosition() const
{
    if (m_mode == Mode::None)
        return 0;
    // minizip counts the position of a stream itself; m_position is kept up only for the direct
    // and copy modes.
    if (m_mode == Mode::Stream)
        return qint64(unztell64(handle(m_zipFile)));
    return qint64(m_position);
}

int ZipPackage::readRaw(void *data, int maxSize)
{
    if (m_mode == Mode::None || m_mode == Mode::Stream)
        return unzReadCurrentFile(handle(m_zipFile), data, unsigned(maxSize));
    // The subtraction cannot wrap, because seeks clamp m_position to m_entrySize and reads stop
    // there. With size 1000, position 900 and maxSize 256, count is 100.
    const int count = int(qMin<quint64>(quint64(maxSize), m_entrySize - m_position));
    int done = 0;
    while (done < count) {
        // pread leaves the descriptor's own file position alone, which matters because minizip's
        // stream uses the same descriptor. m_position grows along with done, so it gives the next
        // offset by itself.
        const ssize_t n = ::pread(m_readFd, static_cast<char *>(data) + done, size_t(count - done),
                                  off_t(m_dataOffset + m_position));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return UNZ_ERRNO;
        // A file that ends early gives a short count, not an error.
        if (n == 0)
            break;
        done += int(n);
        m_position += quint64(n);
    }
    return done;
}

bool ZipPackage::reopenStream()
{
    // Returns to byte 0 of the entry by its place. The close result is ignored, as minizip may
    // have no entry open.
    unzCloseCurrentFile(handle(m_zipFile));
    m_currentPending = false;
    if (!goToPlace(m_entryDirectoryPosition, m_entryFileNumber)) {
        qCritical() << Q_FUNC_INFO << "Error locateFile" << m_entryName;
        return false;
    }
    const int status = unzOpenCurrentFile(handle(m_zipFile));
    if (status != UNZ_OK) {
        qCritical() << Q_FUNC_INFO << "Error unzOpenCurrentFile" << status;
        return false;
    }
    return true;
}

// Inflates the open entry once into a temporary file, so that later seeks cost no inflating.
// A copy that is short or cannot be written is dropped; the caller then restarts the stream.
bool ZipPackage::makeCopy()
{
    // Set first, so that every early return counts as a failed try; only a complete copy clears
    // it.
    m_copyFailed = true;
    // An entry of 100 MiB with 1 MiB compressed is refused, as 100 / 64 is about 1.56 MiB; with 2
    // MiB compressed it is copied.
    if (m_entrySize > MinCopyLimit && m_entrySize / MaxCopyRatio > m_entryCompressedSize)
        return false;
    auto file = QSharedPointer<QTemporaryFile>::create();
    if (!file->open() || !reopenStream())
        return false;
    char buffer[CopyChunk];
    quint64 done = 0;
    while (done < m_entrySize) {
        const int n = unzReadCurrentFile(handle(m_zipFile), buffer, unsigned(qMin<quint64>(m_entrySize - done, CopyChunk)));
        if (n <= 0 || file->write(buffer, n) != n)
            break;
        done += quint64(n);
    }
    // Later reads use pread on the descriptor and would miss bytes still in QFile's buffer, so the
    // flush has to succeed first.
    if (done != m_entrySize || !file->flush())
        return false;
    m_copyFailed = false;
    // The newest copy goes in front and trimming takes from the back, so the one just made is
    // kept.
    m_copies.prepend(EntryCopy{m_entryDirectoryPosition, m_entryFileNumber, file});
    while (m_copies.size() > MaxCopies)
        m_copies.removeLast();
    m_copy = file;
    m_readFd = int(file->handle());
    m_dataOffset = 0;
    m_mode = Mode::Copy;
    return true;
}

bool ZipPackage::useCachedCopy()
{
    for (int i = 0; i < m_copies.size(); ++i) {
        const EntryCopy &copy = m_copies.at(i);
        // Matching by place lets a copy made under another spelling of the name serve here too.
        if (copy.directoryPosition == m_entryDirectoryPosition && copy.fileNumber == m_entryFileNumber) {
            m_copy = copy.file;
            m_readFd = int(m_copy->handle());
            m_dataOffset = 0;
            // copy refers into the list, so it must not be used after this move. The list stays
            // ordered by last use, and makeCopy drops the copy unused for longest.
            m_copies.move(i, 0);
            m_mode = Mode::Copy;
            return true;
        }
    }
    return false;
}

bool ZipPackage::gotoFirstFile()
{
    if (!m_zipFile)
        return false;
    unz_global_info64 info;
    int status = unzGetGlobalInfo64(handle(m_zipFile), &info);
    if (status != UNZ_OK) {
        qDebug() << Q_FUNC_INFO << QString::fromLatin1("Error %1 with zipfile in unzGetGlobalInfo \n").arg(status);
        return false;
    }
    status = unzGoToFirstFile(handle(m_zipFile));
    if (status != UNZ_OK) {
        qDebug() << Q_FUNC_INFO << QString::fromLatin1("Error %1 with zipfile in unzGoToFirstFile \n").arg(status);
        return false;
    }
    // The caller has now chosen the first entry, and a pending return to the open entry would undo
    // that.
    m_currentPending = false;
    return true;
}

bool ZipPackage::gotoNextFile()
{
    if (!m_zipFile)
        return false;
    // The step starts from the entry opened last, not from where minizip happened to be left.
    syncCurrentEntry();
    const int status = unzGoToNextFile(handle(m_zipFile));
    if (status == UNZ_OK)
        return true;
    // Reaching the end of the list is the normal way out of a walk, so it is not logged.
    if (status != UNZ_END_OF_LIST_OF_FILE)
        qCritical() << Q_FUNC_INFO << QString::fromLatin1("Error %1 with zipfile in unzGoToNextFile \n").arg(status);
    return false;
}

QString ZipPackage::currentFileName()
{
    if (!m_zipFile)
        return QString();
    syncCurrentEntry();
    unz_file_info64 info;
    char name[NameBufferSize];
    const int status = unzGetCurrentFileInfo64(handle(m_zipFile), &info, name, sizeof name, nullptr, 0, nullptr, 0);
    if (status != UNZ_OK) {
        qDebug() << Q_FUNC_INFO << "Error unzGetCurrentFileInfo" << status;
        return QString();
    }
    // Only the bytes minizip copied: a longer name fills the buffer without an ending zero.
    QByteArray bytes(name, int(qMin<uLong>(info.size_filename, sizeof name)));
    // A name of 1500 bytes arrives here cut to 1024, and one with a zero byte inside ends at that
    // byte.
    const int zero = bytes.indexOf('\0');
    if (zero >= 0)
        bytes.truncate(zero);
    return QString::fromUtf8(bytes);
}

QDateTime ZipPackage::currentFileDateTime()
{
    if (!m_zipFile)
        return QDateTime();
    syncCurrentEntry();
    unz_file_info64 info;
    const int status = unzGetCurrentFileInfo64(handle(m_zipFile), &info, nullptr, 0, nullptr, 0, nullptr, 0);
    if (status != UNZ_OK) {
        qDebug() << Q_FUNC_INFO << "Error unzGetCurrentFileInfo" << status;
        return QDateTime();
    }
    const tm_unz &t = info.tmu_date;
    // minizip counts months from 0 and QDate from 1, so a tm_mon of 11 becomes December.
    const QDate date(int(t.tm_year), int(t.tm_mon) + 1, int(t.tm_mday));
    const QTime time(int(t.tm_hour), int(t.tm_min), int(t.tm_sec));
    // An invalid time would otherwise read as midnight of a valid date.
    if (!date.isValid() || !time.isValid())
        return QDateTime();
    // The zip date field carries no time zone, so it is read as local time.
    return QDateTime(date, time, Qt::LocalTime);
}

QStringList ZipPackage::entryList()
{
    QStringList names;
    // The walk moves minizip's current entry. Names come in directory order with duplicates kept,
    // and a name that cannot be read adds an empty string.
    for (bool ok = gotoFirstFile(); ok; ok = gotoNextFile())
        names.append(currentFileName());
    return names;
}
