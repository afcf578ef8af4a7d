#include "zipwriter.h"

#include "fileutility.h"
#include "loggingcategories.h"
#include "zipsupport_p.h"

#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

#include <minizip/zip.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <limits>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

namespace {

// Sources and entry counts past these would need Zip64 records, which we do not write.
constexpr qint64 maxSourceSize = Q_INT64_C(0xFFFFFFFF) + 1;
constexpr quint64 maxEntries = 0xFFFF;

// Writes buffered before they go to the file; an entry's data is patched into its local header
// while still in the buffer.
constexpr size_t writeBufferSize = 1 << 20;
// minizip looks for its end records in the last 64 KiB; reading that much at once serves the
// whole search from memory.
constexpr qint64 searchWindow = 0xFFFF + 22 + 1024;

// The header readers shared with the other zip classes, by their short names.
constexpr auto littleEndian = ZipSupport::littleEndian;
constexpr auto readAt = ZipSupport::readAt;

// Writes a then b, in one call while the system takes them whole.
bool writeFully(int fd, const char *a, qint64 aSize, const char *b, qint64 bSize, qint64 at, qint64 *done)
{
    while (aSize > 0 || bSize > 0) {
        iovec parts[2] = {{const_cast<char *>(a), size_t(aSize)}, {const_cast<char *>(b), size_t(bSize)}};
        const ssize_t n = ::pwritev(fd, aSize > 0 ? parts : parts + 1, aSize > 0 ? 2 : 1, at);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        *done += n;
        at += n;
        const qint64 fromA = qMin<qint64>(n, aSize);
        a += fromA;
        aSize -= fromA;
        b += n - fromA;
        bSize -= n - fromA;
    }
    return true;
}

} // namespace

// The archive as minizip sees it during one addFile. In append mode the bytes from the old
// central directory on (the part minizip overwrites) are read once, serve minizip's own reads of
// its end records and directory, and are written back if the addition fails.
struct ZipArchiveFile
{
    QString path;
    int fd = -1;
    bool append = false;
    qint64 size = 0;
    qint64 position = 0;
    bool failed = false;

    // Bytes [cacheStart, cacheStart + cache.size()) as they were when opened; the tail to
    // restore starts at tailOffset within them.
    qint64 cacheStart = 0;
    QByteArray cache;
    QByteArray keptComment;
    bool endsWithNoComment = false;
    bool cacheCurrent = false;
    qint64 tailOffset = 0;
    qint64 originalSize = 0;
    quint64 entries = 0;
    bool written = false;

    qint64 pendingStart = 0;
    std::vector<char> pending;

    // The tail came from the writer's memory (it wrote the file last), not from the file.
    bool preloaded = false;
    // After a plain append: the new tail and where it starts, kept for the next addition.
    QByteArray nextTail;
    qint64 nextTailStart = -1;

    // A plain archive (classic end record right after its directory, one disk) is appended to
    // without minizip loading its directory: minizip writes the new entry in create mode where
    // the old directory began, its own directory and end record are caught here, and the old
    // directory, the new central header and an updated end record go after the entry.
    bool plain = false;
    qint64 endPos = 0;
    qint64 directorySize = 0;
    bool capturing = false;
    qint64 captureStart = 0;
    std::vector<char> captured;

    ~ZipArchiveFile()
    {
        if (fd >= 0)
            ::close(fd);
    }

    bool flush()
    {
        if (pending.empty())
            return !failed;
        qint64 done = 0;
        if (!ZipSupport::writeAt(fd, pending.data(), qint64(pending.size()), pendingStart, &done))
            failed = true;
        written = written || done > 0;
        pending.clear();
        return !failed;
    }

    // Copies bytes [at, at + length) of the file as opened.
    bool bytesAt(qint64 at, qint64 length, char *out) const
    {
        if (at >= cacheStart && at + length <= cacheStart + cache.size()) {
            memcpy(out, cache.constData() + (at - cacheStart), size_t(length));
            return true;
        }
        return readAt(fd, out, length, at);
    }

    // Finds the central directory the way readers do (with a Zip64 end record if there is one)
    // and keeps everything from it to the end.
    bool loadTail()
    {
        const qint64 first = preloaded ? size - cacheStart : qMin(size, searchWindow);
        if (first < 22)
            return false;
        if (!preloaded) {
            cache.resize(int(first));
            cacheStart = size - first;
            if (!readAt(fd, cache.data(), first, cacheStart))
                return false;
        }
        int at = -1;
        const int lowest = int(first - qMin<qint64>(first, 22 + 0xFFFF));
        for (int i = int(first) - 22; i >= lowest; --i) {
            const char *p = cache.constData() + i;
            if (p[0] == 'P' && p[1] == 'K' && p[2] == 5 && p[3] == 6) {
                at = i;
                break;
            }
        }
        if (at < 0)
            return false;
        const qint64 endPos = cacheStart + at;
        const char *record = cache.constData() + at;
        quint64 count = littleEndian(record + 10, 2);
        quint64 directorySize = littleEndian(record + 12, 4);
        quint64 directoryOffset = littleEndian(record + 16, 4);
        qint64 centralPos = endPos;
        char locator[20];
        const bool hasLocator = endPos >= 20 && bytesAt(endPos - 20, 20, locator)
            && memcmp(locator, "PK\x06\x07", 4) == 0;
        if (hasLocator) {
            const qint64 zip64Pos = qint64(littleEndian(locator + 8, 8));
            char zip64[56];
            // minizip follows a locator only on disk 0 of 1 disk.
            if (littleEndian(locator + 4, 4) == 0 && littleEndian(locator + 16, 4) == 1
                && zip64Pos >= 0 && zip64Pos + 56 <= endPos && bytesAt(zip64Pos, 56, zip64)
                && memcmp(zip64, "PK\x06\x06", 4) == 0) {
                count = littleEndian(zip64 + 32, 8);
                directorySize = littleEndian(zip64 + 40, 8);
                directoryOffset = littleEndian(zip64 + 48, 8);
                centralPos = zip64Pos;
            }
        }
        // Keep whichever start is lower: restoring more bytes than minizip touches is harmless.
        qint64 offset = centralPos - qint64(qMin<quint64>(directorySize, quint64(centralPos)));
        if (directoryOffset < quint64(offset))
            offset = qint64(directoryOffset);
        if (offset < cacheStart) {
            if (size - offset > qint64(std::numeric_limits<int>::max()))
                return false;
            QByteArray whole(int(size - offset), Qt::Uninitialized);
            if (!readAt(fd, whole.data(), cacheStart - offset, offset))
                return false;
            memcpy(whole.data() + (cacheStart - offset), cache.constData(), size_t(cache.size()));
            cache = whole;
            cacheStart = offset;
        }
        tailOffset = offset;
        originalSize = size;
        entries = count;
        cacheCurrent = true;
        const char *end = cache.constData() + (endPos - cacheStart);
        const qint64 commentLength = qint64(littleEndian(end + 20, 2));
        plain = centralPos == endPos && directoryOffset + directorySize == quint64(endPos)
            && littleEndian(end + 4, 4) == 0 && littleEndian(end + 8, 2) == count
            && endPos + 22 + commentLength <= size;
        this->endPos = endPos;
        this->directorySize = qint64(directorySize);
        // A locator that minizip does not follow (its Zip64 record is not where it points, with
        // data in front that the offsets leave out, or it names other disks): minizip would take
        // the Zip64 records for leading data, load a directory from the wrong place and write the
        // new entry into the old directory.
        if (hasLocator && centralPos == endPos && !plain) {
            qCCritical(FRAMEWORK_FILE) << Q_FUNC_INFO << "Zip64 records out of place, not appending to:" << path;
            return false;
        }
        // minizip drops the comment of an archive with Zip64 records; it is written back at close.
        if (centralPos != endPos && endPos + 22 + commentLength <= size)
            keptComment = QByteArray(end + 22, int(commentLength));
        return true;
    }

    // After minizip's end record, whose last write is its 2-byte comment length: the old comment.
    bool writeKeptComment()
    {
        if (keptComment.isEmpty() || !endsWithNoComment)
            return true;
        const char length[2] = {char(keptComment.size() & 0xFF), char(keptComment.size() >> 8)};
        position -= 2;
        return writeBytes(length, 2) && writeBytes(keptComment.constData(), keptComment.size());
    }

    // After a successful addition: old bytes past the new end would still be read as part of the
    // archive (its old end record among them, when the new tail is the shorter one).
    bool cutAfterEnd()
    {
        return !written || position >= originalSize || ::ftruncate(fd, position) == 0;
    }

    // Old directory, new central header, end record with one entry more, old comment.
    bool writeDirectory()
    {
        capturing = false;
        const qint64 header = qint64(captured.size()) - 22;
        if (header < 46 || memcmp(captured.data(), "PK\x01\x02", 4) != 0
            || memcmp(captured.data() + header, "PK\x05\x06", 4) != 0
            || littleEndian(captured.data() + header + 10, 2) != 1)
            return false;
        const char *oldEnd = cache.constData() + (endPos - cacheStart);
        const qint64 commentLength = qint64(littleEndian(oldEnd + 20, 2));
        const quint64 directoryEnd = quint64(captureStart + directorySize + header);
        if (directoryEnd >= 0xFFFFFFFFu)
            return false;
        char record[22];
        memcpy(record, oldEnd, 8);
        const auto put = [&record](int at, quint64 value, int size) {
            for (int i = 0; i < size; ++i)
                record[at + i] = char(value >> (8 * i));
        };
        put(8, entries + 1, 2);
        put(10, entries + 1, 2);
        put(12, quint64(directorySize + header), 4);
        put(16, quint64(captureStart), 4);
        put(20, quint64(commentLength), 2);
        // Written straight from the new tail, which the next addition starts from.
        nextTail.reserve(int(directorySize + header + 22 + commentLength));
        nextTail.append(cache.constData() + (endPos - directorySize - cacheStart), int(directorySize));
        nextTail.append(captured.data(), int(header));
        nextTail.append(record, 22);
        nextTail.append(oldEnd + 22, int(commentLength));
        cacheCurrent = false;
        // The entry still buffered ends where the tail begins: both go in one system call.
        const bool joined = !pending.empty() && pendingStart + qint64(pending.size()) == captureStart;
        if (!joined && !flush())
            return false;
        const qint64 from = joined ? pendingStart : captureStart;
        qint64 done = 0;
        const bool ok = writeFully(fd, joined ? pending.data() : nullptr, joined ? qint64(pending.size()) : 0,
                                   nextTail.constData(), nextTail.size(), from, &done);
        pending.clear();
        written = written || done > 0;
        position = from + done;
        size = qMax(size, position);
        if (!ok) {
            nextTail.clear();
            return false;
        }
        nextTailStart = captureStart;
        return true;
    }

    bool writeBytes(const char *bytes, qint64 length);

    bool restore()
    {
        pending.clear();
        if (!written)
            return true;
        const qint64 from = tailOffset - cacheStart;
        return ZipSupport::writeAt(fd, cache.constData() + from, cache.size() - from, tailOffset)
            && ::ftruncate(fd, originalSize) == 0;
    }
};

bool ZipArchiveFile::writeBytes(const char *bytes, qint64 length)
{
    if (failed)
        return false;
    cacheCurrent = false;
    const qint64 pendingEnd = pendingStart + qint64(pending.size());
    if (pending.empty() || position < pendingStart || position > pendingEnd) {
        if (!flush())
            return false;
        pendingStart = position;
    }
    const size_t offset = size_t(position - pendingStart);
    if (offset + size_t(length) > pending.size())
        pending.resize(offset + size_t(length));
    memcpy(pending.data() + offset, bytes, size_t(length));
    position += length;
    size = qMax(size, position);
    return pending.size() < writeBufferSize || flush();
}

namespace {

voidpf openArchive(voidpf opaque, const void *, int)
{
    return opaque;
}

uLong readArchive(voidpf, voidpf stream, void *buffer, uLong length)
{
    auto *file = static_cast<ZipArchiveFile *>(stream);
    if (!file->flush())
        return 0;
    char *out = static_cast<char *>(buffer);
    qint64 want = qMin<qint64>(qint64(length), qMax<qint64>(0, file->size - file->position));
    if (file->cacheCurrent && file->position >= file->cacheStart
        && file->position + want <= file->cacheStart + file->cache.size()) {
        memcpy(out, file->cache.constData() + (file->position - file->cacheStart), size_t(want));
        file->position += want;
        return uLong(want);
    }
    uLong done = 0;
    while (want > 0) {
        const ssize_t n = ::pread(file->fd, out + done, size_t(want), file->position);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            file->failed = n < 0;
            break;
        }
        done += uLong(n);
        want -= n;
        file->position += n;
    }
    return done;
}

uLong writeArchive(voidpf, voidpf stream, const void *buffer, uLong length)
{
    auto *file = static_cast<ZipArchiveFile *>(stream);
    if (file->capturing) {
        const char *bytes = static_cast<const char *>(buffer);
        file->captured.insert(file->captured.end(), bytes, bytes + length);
        file->position += qint64(length);
        return length;
    }
    const char *bytes = static_cast<const char *>(buffer);
    file->endsWithNoComment = length == 2 && bytes[0] == 0 && bytes[1] == 0;
    return file->writeBytes(bytes, qint64(length)) ? length : 0;
}

// The descriptor stays open after minizip is done: a failed addition still restores through it.
int closeArchive(voidpf, voidpf stream)
{
    auto *file = static_cast<ZipArchiveFile *>(stream);
    if (file->capturing && !file->writeDirectory())
        file->failed = true;
    else if (file->append && !file->plain && !file->failed && !file->writeKeptComment())
        file->failed = true;
    return file->flush() ? 0 : -1;
}

int errorArchive(voidpf, voidpf stream)
{
    return static_cast<ZipArchiveFile *>(stream)->failed ? 1 : 0;
}

bool isAscii(const QString &text)
{
    for (const QChar c : text) {
        if (c.unicode() >= 0x80)
            return false;
    }
    return true;
}

} // namespace

// A file's identity after a write: any later change to it, by anyone, changes its change time.
struct ZipKnownTail
{
    QString path;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
    timespec changed{};
    qint64 start = 0;
    QByteArray bytes;

    bool matches(const QString &other, const struct stat &st) const
    {
        return other == path && st.st_dev == device && st.st_ino == inode && st.st_size == size
            && st.st_mtim.tv_sec == modified.tv_sec && st.st_mtim.tv_nsec == modified.tv_nsec
            && st.st_ctim.tv_sec == changed.tv_sec && st.st_ctim.tv_nsec == changed.tv_nsec;
    }

    // Where times are coarse, the last bytes (end record, last central headers) are compared too.
    bool endsFile(int fd) const
    {
        const qint64 length = qMin<qint64>(bytes.size(), 4096);
        QByteArray last(int(length), Qt::Uninitialized);
        return readAt(fd, last.data(), length, qint64(size) - length)
            && memcmp(last.constData(), bytes.constData() + bytes.size() - length, size_t(length)) == 0;
    }
};

// One deflate state for all entries of a writer: setting one up costs more than compressing a
// small file.
struct ZipDeflater
{
    static constexpr int bufferSize = 65536;
    z_stream stream{};
    bool ready = false;
    char in[bufferSize];
    char out[bufferSize];

    ~ZipDeflater()
    {
        if (ready)
            deflateEnd(&stream);
    }

    // The same stream minizip would set up for a deflated entry.
    bool start()
    {
        if (ready)
            return deflateReset(&stream) == Z_OK;
        ready = deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, DEF_MEM_LEVEL,
                             Z_DEFAULT_STRATEGY)
            == Z_OK;
        return ready;
    }
};

ZipWriter::ZipWriter(QObject *parent)
    : OmbrixObject(parent)
{
    qCDebug(FRAMEWORK_FILE) << Q_FUNC_INFO;
}

ZipWriter::~ZipWriter()
{
    qCDebug(FRAMEWORK_FILE) << Q_FUNC_INFO;
    close();
}

QString ZipWriter::path() const
{
    return m_path;
}

void ZipWriter::setPath(const QString &path)
{
    qCDebug(FRAMEWORK_FILE) << Q_FUNC_INFO << path;
    const QString resolved = FileUtility::resolvedPath(path, true);
    if (resolved == m_path)
        return;
    m_path = resolved;
    close();
    m_knownTail.reset();
    emit pathChanged();
}

QString ZipWriter::entryName(const QString &filePath, const QString &archivedFilePath, bool cleanName)
{
    const QString name = archivedFilePath.isEmpty() ? QFileInfo(filePath).fileName() : archivedFilePath;
    return cleanName ? QDir::cleanPath(name) : name;
}

bool ZipWriter::addFile(const QString &filePath, const QString &archivedFilePath, const QString &comment,
                        bool append)
{
    // Everything that can be checked is checked before the archive is touched.
    if (m_path.isEmpty()) {
        qCDebug(FRAMEWORK_FILE) << Q_FUNC_INFO << "ZIP not open" << m_path << append;
        return false;
    }
    const QByteArray sourcePath = QFile::encodeName(filePath);
    struct stat source {};
    if (::stat(sourcePath.constData(), &source) != 0) {
        qCCritical(FRAMEWORK_FILE) << Q_FUNC_INFO << "File not found:" << filePath;
        return false;
    }
    // Opened once, here, and read by zwAddFile; a regular file opens without side effects.
    m_sourceFd = S_ISREG(source.st_mode) ? ::open(sourcePath.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK) : -1;
    const auto closeSource = qScopeGuard([this] { closeSourceFile(); });
    if (m_sourceFd < 0) {
        qCCritical(FRAMEWORK_FILE) << Q_FUNC_INFO << "Error opening:" << filePath;
        return false;
    }
    const QByteArray archivePath = QFile::encodeName(m_path);
    struct stat archive {};
    const bool archiveExists = ::stat(archivePath.constData(), &archive) == 0;
    if (archiveExists && source.st_dev == archive.st_dev && source.st_ino == archive.st_ino) {
        qCCritical(FRAMEWORK_FILE) << Q_FUNC_INFO << "Source is the archive:" << filePath;
        return false;
    }
    const QString name = entryName(filePath, archivedFilePath, true);
    if (ZipSupport::leavesTarget(name)) {
        qCCritical(FRAMEWORK_FILE) << Q_FUNC_INFO << "Refused archive name:" << name;
        return false;
    }
    if (qint64(source.st_size) >= maxSourceSize) {
        qCCritical(FRAMEWORK_FILE) << Q_FUNC_INFO << "Beyond the zip limits:" << name << "Size:"
                                   << qint64(source.st_size);
        return false;
    }

    close();
    const bool appending = append && archiveExists;
    QString target = m_path;
    QString replaced;
    if (appending) {
        if (!openArchiveFile(m_path, true)) {
            qCDebug(FRAMEWORK_FILE) << Q_FUNC_INFO << "ZIP not open" << m_path << append;
            return false;
        }
        if (m_file->entries >= maxEntries) {
            qCCritical(FRAMEWORK_FILE) << Q_FUNC_INFO << "Beyond the zip limits:" << name << "Entries:"
                                       << m_file->entries;
            releaseArchiveFile();
            return false;
        }
        // Near 4 GiB minizip's own append, which can write Zip64 end records, takes over.
        const qint64 bound = m_file->tailOffset + qint64(source.st_size) + qint64(source.st_size) / 1000
            + m_file->directorySize + (1 << 20);
        m_file->plain = m_file->plain && bound < qint64(0xFFFFFFFF);
    } else {
        // A new archive is written beside the old one and replaces it only when complete; where
        // the path is a link, the file it names is replaced and the link stays.
        // The new file is private until it has the old archive's mode; a new archive gets the
        // umask's mode from the kernel.
        replaced = FileUtility::writtenFile(m_path);
        QByteArray created;
        const int handle = replaced.isEmpty()
            ? -1
            : FileUtility::createBeside(QFile::encodeName(replaced), archiveExists ? 0600 : 0666, created);
        if (handle < 0) {
            qCDebug(FRAMEWORK_FILE) << Q_FUNC_INFO << "ZIP not open" << m_path << append;
            return false;
        }
        ::close(handle);
        target = QFile::decodeName(created);
    }

    bool ok = zwOpen(target, appending);
    if (!ok) {
        qCDebug(FRAMEWORK_FILE) << Q_FUNC_INFO << "ZIP not open" << m_path << append;
    } else {
        ok = zwAddFile(filePath, archivedFilePath, comment, true);
        ok = zwClose(QString()) && ok;
        if (ok && appending && !m_file->cutAfterEnd()) {
            qCCritical(FRAMEWORK_FILE) << Q_FUNC_INFO << "Unable to cut:" << m_path << qt_error_string(errno);
            ok = false;
        }
    }

    if (ok && !appending) {
        if ((archiveExists && ::fchmod(m_file->fd, archive.st_mode & 07777) != 0)
            || ::rename(QFile::encodeName(target).constData(), QFile::encodeName(replaced).constData()) != 0) {
            qCCritical(FRAMEWORK_FILE) << Q_FUNC_INFO << "Unable to replace:" << m_path << qt_error_string(errno);
            ok = false;
        }
    }
    if (!ok) {
        if (!appending)
            QFile::remove(target);
        else if (m_file && !m_file->restore())
            qCCritical(FRAMEWORK_FILE) << Q_FUNC_INFO << "Unable to restore:" << m_path;
        releaseArchiveFile();
        return false;
    }
    if (appending)
        rememberTail();
    releaseArchiveFile();
    emit pathChanged();
    return true;
}

void ZipWriter::close()
{
    zwClose(QString());
    releaseArchiveFile();
}

bool ZipWriter::openArchiveFile(const QString &path, bool append)
{
    releaseArchiveFile();
    auto file = std::make_unique<ZipArchiveFile>();
    // Reserved whole and freed after each call: glibc then raises its trim threshold past it, so
    // the heap minizip allocates from is kept instead of being returned and faulted in again on
    // every call.
    file->pending.reserve(writeBufferSize);
    file->path = path;
    file->append = append;
    const QByteArray encoded = QFile::encodeName(path);
    file->fd = append ? ::open(encoded.constData(), O_RDWR | O_CLOEXEC)
                      : ::open(encoded.constData(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (file->fd < 0)
        return false;
    if (append) {
        struct stat st {};
        if (::fstat(file->fd, &st) != 0 || !S_ISREG(st.st_mode))
            return false;
        file->size = qint64(st.st_size);
        if (m_knownTail && m_knownTail->matches(path, st) && m_knownTail->endsFile(file->fd)) {
            file->cache = std::move(m_knownTail->bytes);
            file->cacheStart = m_knownTail->start;
            file->preloaded = true;
        }
        m_knownTail.reset();
        if (!file->loadTail())
            return false;
    }
    m_file = std::move(file);
    return true;
}

void ZipWriter::rememberTail()
{
    struct stat st {};
    if (!m_file || m_file->nextTailStart < 0 || ::fstat(m_file->fd, &st) != 0
        || qint64(st.st_size) != m_file->nextTailStart + m_file->nextTail.size())
        return;
    auto known = std::make_unique<ZipKnownTail>();
    known->path = m_file->path;
    known->device = st.st_dev;
    known->inode = st.st_ino;
    known->size = st.st_size;
    known->modified = st.st_mtim;
    known->changed = st.st_ctim;
    known->start = m_file->nextTailStart;
    known->bytes = std::move(m_file->nextTail);
    m_knownTail = std::move(known);
}

void ZipWriter::closeSourceFile()
{
    if (m_sourceFd >= 0)
        ::close(m_sourceFd);
    m_sourceFd = -1;
}

void ZipWriter::releaseArchiveFile()
{
    m_file.reset();
}

bool ZipWriter::zwOpen(const QString &path, bool append)
{
    zwClose(QString());
    const bool reuse = m_file && m_file->path == path;
    int mode = APPEND_STATUS_CREATE;
    if (append && (reuse ? m_file->append : QFileInfo::exists(path))) {
        qCDebug(FRAMEWORK_FILE) << Q_FUNC_INFO << "Appending to" << path;
        mode = APPEND_STATUS_ADDINZIP;
    } else {
        qCDebug(FRAMEWORK_FILE) << Q_FUNC_INFO << "Creating" << path;
    }
    // addFile has the file open already when appending; the tail it read serves minizip too.
    if (!reuse || m_file->append != (mode == APPEND_STATUS_ADDINZIP)) {
        if (!openArchiveFile(path, mode == APPEND_STATUS_ADDINZIP))
            return false;
    }
    zlib_filefunc64_def functions = ZipSupport::fileFunctions<ZipArchiveFile>(openArchive, readArchive, writeArchive,
                                                                              closeArchive, errorArchive);
    functions.opaque = m_file.get();
    if (mode == APPEND_STATUS_ADDINZIP && m_file->plain) {
        // minizip takes the current position as the start of what it writes.
        mode = APPEND_STATUS_CREATE;
        m_file->position = m_file->tailOffset;
    }
    m_zip = zipOpen2_64(QFile::encodeName(path).constData(), mode, nullptr, &functions);
    return m_zip != nullptr;
}

bool ZipWriter::zwOpen()
{
    if (m_zip)
        return true;
    if (!zwOpen(m_path, exists())) {
        qCWarning(FRAMEWORK_FILE) << Q_FUNC_INFO << "Unable to open:" << m_path;
        return false;
    }
    return true;
}

bool ZipWriter::zwClose(const QString &comment)
{
    if (!m_zip)
        return true;
    // NULL keeps the comment an appended archive already had.
    const QByteArray bytes = comment.toLocal8Bit();
    const int result = zipClose(m_zip, comment.isEmpty() ? nullptr : bytes.constData());
    m_zip = nullptr;
    if (result != ZIP_OK) {
        qCDebug(FRAMEWORK_FILE) << Q_FUNC_INFO
                                << ZipSupport::minizipError("Error %d with zipfile in zipClose\n", result).constData();
        return false;
    }
    return true;
}

bool ZipWriter::zwAddFile(const QString &filePath, const QString &archivedFilePath, const QString &comment,
                          bool cleanName)
{
    if (!m_zip)
        return false;
    const int fd = m_sourceFd >= 0 ? std::exchange(m_sourceFd, -1)
                                   : ::open(QFile::encodeName(filePath).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    struct stat source {};
    if (fd < 0 && errno == ENOENT) {
        qCCritical(FRAMEWORK_FILE) << Q_FUNC_INFO << "File not found:" << filePath;
        return false;
    }
    if (fd < 0 || ::fstat(fd, &source) != 0 || !S_ISREG(source.st_mode)) {
        if (fd >= 0)
            ::close(fd);
        qCCritical(FRAMEWORK_FILE) << Q_FUNC_INFO << "Error opening:" << filePath;
        return false;
    }
    const QString name = entryName(filePath, archivedFilePath, cleanName);
    qCDebug(FRAMEWORK_FILE) << Q_FUNC_INFO << "Adding as:" << name;

    // minizip stores times outside the DOS range as 0xFFFFFFFF, which reads back as no date.
    zip_fileinfo info{};
    ::tzset();
    const time_t modified = source.st_mtime;
    struct tm local {};
    const bool known = ::localtime_r(&modified, &local) != nullptr;
    if (!known || local.tm_year < 80) {
        info.tmz_date = {0, 0, 0, 1, 0, 1980};
    } else if (local.tm_year > 207 || (local.tm_year == 207 && local.tm_mon == 11 && local.tm_mday == 31
                                       && local.tm_hour == 23 && local.tm_min == 59 && local.tm_sec > 58)) {
        info.tmz_date = {58, 59, 23, 31, 11, 2107};
    } else {
        info.tmz_date = {uInt(local.tm_sec), uInt(local.tm_min), uInt(local.tm_hour), uInt(local.tm_mday),
                         uInt(local.tm_mon), uInt(local.tm_year + 1900)};
    }

    // Readers honour the UTF-8 flag only on entries made on a Unix host, and give such an entry
    // without mode bits mode 0000: so non-ASCII entries say Unix and carry mode 0644.
    uLong versionMadeBy = 0;
    uLong flags = 0;
    QByteArray nameBytes = name.toLocal8Bit();
    QByteArray commentBytes = comment.toLocal8Bit();
    if (!isAscii(name) || !isAscii(comment)) {
        versionMadeBy = 0x0314;
        flags = 1 << 11;
        info.external_fa = uLong(0100644) << 16;
        nameBytes = name.toUtf8();
        commentBytes = comment.toUtf8();
    }

    // The entry is deflated here and handed to minizip raw, so the deflate state is set up once
    // per writer instead of once per entry.
    if (!m_deflater)
        m_deflater = std::make_unique<ZipDeflater>();
    ZipDeflater &deflater = *m_deflater;
    if (!deflater.start()) {
        ::close(fd);
        qCDebug(FRAMEWORK_FILE) << Q_FUNC_INFO << "Error initialising deflate";
        return false;
    }
    int result = zipOpenNewFileInZip4_64(m_zip, nameBytes.constData(), &info, nullptr, 0, nullptr, 0,
                                         comment.isEmpty() ? nullptr : commentBytes.constData(), Z_DEFLATED,
                                         Z_DEFAULT_COMPRESSION, 1, -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY,
                                         nullptr, 0, versionMadeBy, flags, 0);
    if (result != ZIP_OK) {
        ::close(fd);
        qCDebug(FRAMEWORK_FILE) << Q_FUNC_INFO
                                << ZipSupport::minizipError("Error %d zipOpenNewFileInZip64\n", result).constData();
        return false;
    }

    z_stream &stream = deflater.stream;
    uLong crc = crc32(0, nullptr, 0);
    quint64 total = 0;
    int flush = Z_NO_FLUSH;
    while (flush != Z_FINISH) {
        const ssize_t n = ::read(fd, deflater.in, sizeof deflater.in);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            qCDebug(FRAMEWORK_FILE) << Q_FUNC_INFO
                                    << QStringLiteral("Error reading input file:%1").arg(n).toUtf8().constData();
            ::close(fd);
            zipCloseFileInZipRaw64(m_zip, total, crc);
            return false;
        }
        if (n == 0)
            flush = Z_FINISH;
        crc = crc32(crc, reinterpret_cast<const Bytef *>(deflater.in), uInt(n));
        total += quint64(n);
        stream.next_in = reinterpret_cast<Bytef *>(deflater.in);
        stream.avail_in = uInt(n);
        do {
            stream.next_out = reinterpret_cast<Bytef *>(deflater.out);
            stream.avail_out = sizeof deflater.out;
            deflate(&stream, flush);
            const uInt have = uInt(sizeof deflater.out - stream.avail_out);
            result = have ? zipWriteInFileInZip(m_zip, deflater.out, have) : ZIP_OK;
            if (result != ZIP_OK) {
                qCDebug(FRAMEWORK_FILE)
                    << Q_FUNC_INFO
                    << ZipSupport::minizipError("Error %d with zipfile in zipWriteInFileInZip\n", result).constData();
                ::close(fd);
                zipCloseFileInZipRaw64(m_zip, total, crc);
                return false;
            }
        } while (stream.avail_out == 0);
    }
    ::close(fd);
    result = zipCloseFileInZipRaw64(m_zip, total, crc);
    if (result != ZIP_OK) {
        qCDebug(FRAMEWORK_FILE) << Q_FUNC_INFO
                                << ZipSupport::minizipError("Error %d with zipfile in zipCloseFileInZip\n", result).constData();
        return false;
    }
    if (m_file && m_file->plain) {
        // What minizip writes from here on is its directory of this one entry.
        m_file->capturing = true;
        m_file->captureStart = m_file->position;
    }
    return true;
}

bool ZipWriter::zwAddFile(const QDir &dir, const QString &fileName, const QString &comment)
{
    return addFile(dir.filePath(fileName), fileName, comment, true);
}

bool ZipWriter::zwAddFiles(const QDir &dir, const QStringList &fileNames)
{
    qCDebug(FRAMEWORK_FILE) << "ZIP source dir:" << dir;
    for (const QString &name : fileNames) {
        if (!zwAddFile(dir, name, QString()))
            qCCritical(FRAMEWORK_FILE) << Q_FUNC_INFO << "Error adding:" << name;
    }
    return true;
}

bool ZipWriter::exists()
{
    return !m_path.isEmpty() && QFileInfo::exists(m_path);
}
