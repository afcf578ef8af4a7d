#include "zipsupport_p.h"

#include "zip64entry_p.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QVarLengthArray>

#include <minizip/ioapi.h>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

// A cached stretch of the file, covering start up to but not including start + length. A start of
// -1 marks it empty.
struct Window
{
    static constexpr qint64 size = 65536;
    qint64 start = -1;
    qint64 length = 0;
    quint64 used = 0;
    char bytes[size];
};

// minizip's search for the end record never looks at the file's first byte, so an archive that is
// only its end record (no entries) would not open. Such a file is shown to minizip behind one
// byte of leading data, which minizip counts out of every offset as it does for any prefix.
struct WindowedFile
{
    int fd = -1;
    qint64 lead = 0;
    qint64 position = 0;
    qint64 size = 0;
    quint64 clock = 0;
    bool failed = false;
    Window windows[2];
    // The window used last, which holds the highest clock.
    Window *last = &windows[0];
};

// opaque is the caller's int that gets the descriptor.
voidpf openFile(voidpf opaque, const void *filename, int mode)
{
    if ((mode & ZLIB_FILEFUNC_MODE_READWRITEFILTER) != ZLIB_FILEFUNC_MODE_READ || !filename)
        return nullptr;
    const int fd = ::open(static_cast<const char *>(filename), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    auto *file = new WindowedFile;
    file->fd = fd;
    char start[4];
    if (::pread(fd, start, sizeof start, 0) == qint64(sizeof start) && memcmp(start, "PK\x05\x06", 4) == 0)
        file->lead = 1;
    file->size = ::lseek(fd, 0, SEEK_END) + file->lead;
    *static_cast<int *>(opaque) = fd;
    return file;
}

uLong readFile(voidpf, voidpf stream, void *buffer, uLong size)
{
    auto *file = static_cast<WindowedFile *>(stream);
    if (file->position >= file->size)
        return 0;
    char *out = static_cast<char *>(buffer);
    // minizip reads headers a byte or a field per call: such reads come from the last window.
    const qint64 from = file->position - file->lead - file->last->start;
    if (file->last->start >= 0 && from >= 0 && qint64(size) <= file->last->length - from) {
        memcpy(out, file->last->bytes + from, size_t(size));
        file->position += qint64(size);
        return size;
    }
    uLong done = 0;
    while (done < size && file->position < file->lead) {
        out[done++] = 0;
        ++file->position;
    }
    // Nothing is read at or past the end (above, and here for what comes after the lead):
    // minizip walks a damaged extra field a few bytes per turn to its claimed end, and does not
    // stop when a read fails.
    while (done < size && file->position < file->size) {
        const qint64 want = qint64(size - done);
        const qint64 at = file->position - file->lead;
        Window *hit = nullptr;
        for (Window &w : file->windows) {
            if (w.start >= 0 && at >= w.start && at < w.start + w.length)
                hit = &w;
        }
        if (!hit && want >= Window::size) {
            const ssize_t n = ::pread(file->fd, out + done, size_t(want), at);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                file->failed = n < 0;
                break;
            }
            done += uLong(n);
            file->position += n;
            continue;
        }
        if (!hit) {
            hit = file->windows[0].used <= file->windows[1].used ? &file->windows[0] : &file->windows[1];
            ssize_t n;
            do {
                n = ::pread(file->fd, hit->bytes, size_t(Window::size), at);
            } while (n < 0 && errno == EINTR);
            if (n <= 0) {
                file->failed = n < 0;
                hit->start = -1;
                break;
            }
            hit->start = at;
            hit->length = n;
        }
        hit->used = ++file->clock;
        file->last = hit;
        const qint64 offset = at - hit->start;
        const qint64 n = qMin(want, hit->length - offset);
        memcpy(out + done, hit->bytes + offset, size_t(n));
        done += uLong(n);
        file->position += n;
    }
    return done;
}

uLong writeFile(voidpf, voidpf, const void *, uLong)
{
    return 0;
}

int closeFile(voidpf, voidpf stream)
{
    auto *file = static_cast<WindowedFile *>(stream);
    const int result = ::close(file->fd);
    delete file;
    return result;
}

int errorFile(voidpf, voidpf stream)
{
    return static_cast<WindowedFile *>(stream)->failed ? 1 : 0;
}

} // namespace

// minizip reads an entry's extra field to its claimed end a few bytes per turn, also where that
// runs past the end of the file: tens of thousands of calls each time it parses the entry. The
// classic directory is walked once here to find the first such entry, so that minizip is never
// sent to it. Any doubt that this walk sees the directory minizip sees leaves the count at -1.
static qint64 parsableEntries(int fd, unzFile zip)
{
    constexpr qint64 endSize = 22;
    constexpr qint64 headerSize = 46;
    constexpr qint64 maxDirectory = 16 * 1024 * 1024;
    const qint64 fileSize = ::lseek(fd, 0, SEEK_END);
    unz_global_info64 global{};
    if (fileSize < endSize || unzGetGlobalInfo64(zip, &global) != UNZ_OK)
        return -1;
    // minizip takes the end record nearest the end of the file, within its comment's reach.
    const qint64 tailSize = qMin<qint64>(fileSize, 0xFFFF + endSize);
    QByteArray tail(int(tailSize), Qt::Uninitialized);
    if (!ZipSupport::readAt(fd, tail.data(), tailSize, fileSize - tailSize))
        return -1;
    const int at = tail.lastIndexOf(QByteArrayLiteral("PK\x05\x06"), int(tailSize - endSize));
    if (at < 0 || tail.lastIndexOf(QByteArrayLiteral("PK\x05\x06")) != at)
        return -1;
    const char *end = tail.constData() + at;
    const quint64 count = ZipSupport::littleEndian(end + 10, 2);
    const quint64 directorySize = ZipSupport::littleEndian(end + 12, 4);
    const quint64 directoryOffset = ZipSupport::littleEndian(end + 16, 4);
    const qint64 endAt = fileSize - tailSize + at;
    // Zip64 records and archives that minizip reads otherwise are left to minizip alone.
    if (count == 0xFFFF || count != global.number_entry || directoryOffset == 0xFFFFFFFFu
        || directorySize == 0xFFFFFFFFu || directoryOffset + directorySize > quint64(endAt)
        || (at < 20 && tailSize < fileSize) || (at >= 20 && memcmp(end - 20, "PK\x06\x07", 4) == 0))
        return -1;
    // The directory and what follows it, to the end of the file.
    const qint64 start = endAt - qint64(directorySize);
    const qint64 length = fileSize - start;
    if (length > maxDirectory)
        return -1;
    QByteArray directory(int(length), Qt::Uninitialized);
    if (!ZipSupport::readAt(fd, directory.data(), length, start))
        return -1;
    qint64 position = 0;
    for (quint64 entry = 0; entry < count; ++entry) {
        if (position + headerSize > length || memcmp(directory.constData() + position, "PK\x01\x02", 4) != 0)
            return -1;
        const char *header = directory.constData() + position;
        position += headerSize + qint64(ZipSupport::littleEndian(header + 28, 2))
            + qint64(ZipSupport::littleEndian(header + 30, 2));
        if (position > length)
            return qint64(entry);
        // minizip skips a comment without reading it: an entry whose comment alone runs past the
        // end is still read, and only the entries after it are out of reach.
        position += qint64(ZipSupport::littleEndian(header + 32, 2));
        if (position > length)
            return entry + 1 < count ? qint64(entry + 1) : -1;
    }
    return -1;
}

unzFile ZipSupport::open(const QString &path, Archive *archive)
{
    zlib_filefunc64_def functions = fileFunctions<WindowedFile>(openFile, readFile, writeFile, closeFile, errorFile);
    functions.opaque = &archive->fd;
    *archive = Archive();
    const unzFile zip = unzOpen2_64(path.toLocal8Bit().constData(), &functions);
    if (!zip)
        archive->fd = -1;
    else
        archive->entries = parsableEntries(archive->fd, zip);
    return zip;
}

QByteArray ZipSupport::rawName(const char *buffer, uLong storedLength)
{
    // The stored length may exceed the buffer, and minizip adds a NUL only when there is room, so
    // the scan is limited to the bytes copied.
    const int copied = int(qMin<uLong>(storedLength, uLong(nameBufferSize)));
    const char *end = static_cast<const char *>(memchr(buffer, '\0', size_t(copied)));
    return QByteArray(buffer, end ? int(end - buffer) : copied);
}

QString ZipSupport::decodeName(const char *buffer, uLong storedLength)
{
    return QString::fromUtf8(rawName(buffer, storedLength));
}

QDateTime ZipSupport::entryDateTime(const tm_unz &date)
{
    // minizip counts months from 0, so 5 means June, while the year is already complete. A date
    // stored as all zeros gives month 0 and day 0, which is invalid.
    const QDate day(int(date.tm_year), int(date.tm_mon) + 1, int(date.tm_mday));
    const QTime time(int(date.tm_hour), int(date.tm_min), int(date.tm_sec));
    if (!day.isValid() || !time.isValid())
        return QDateTime();
    return QDateTime(day, time, Qt::LocalTime);
}

// True for absolute names, names with a drive letter, and names that climb out: "a/../../x" cleans
// to "../x", whereas "a/../b" cleans to "b" and stays inside.
static bool outside(const QString &name)
{
    if (name.startsWith(QLatin1Char('/')))
        return true;
    if (name.size() >= 2 && name.at(1) == QLatin1Char(':') && name.at(0).unicode() < 128
        && name.at(0).isLetter())
        return true;
    const QString cleaned = QDir::cleanPath(name);
    return cleaned == QLatin1String("..") || cleaned.startsWith(QLatin1String("../"))
        || cleaned.startsWith(QLatin1Char('/'));
}

bool ZipSupport::leavesTarget(const QString &name)
{
    // Both readings: "a\..\..\x" leaves with "\" as a separator, "x\y/../../e" without.
    QString mapped = name;
    mapped.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return outside(mapped) || outside(name);
}

bool ZipSupport::beyondReadLimits(const unz_file_info64 &info)
{
    // The limit itself is refused: 4294967294 passes and 4294967295 doesn't.
    return info.uncompressed_size >= 0xFFFFFFFFu || info.compressed_size >= 0xFFFFFFFFu;
}

bool ZipSupport::sameName(const QByteArray &a, const QByteArray &b, int caseSensitivity)
{
    if (a.size() != b.size())
        return false;
    // 0 folds case, as in minizip builds whose default is case-insensitive; this build's 0 is exact.
    if (caseSensitivity == 1)
        return a == b;
    for (int i = 0; i < a.size(); ++i) {
        char x = a.at(i);
        char y = b.at(i);
        if (x >= 'a' && x <= 'z')
            x = char(x - 'a' + 'A');
        if (y >= 'a' && y <= 'z')
            y = char(y - 'a' + 'A');
        if (x != y)
            return false;
    }
    return true;
}

long ZipSupport::seek(qint64 *position, qint64 size, quint64 offset, int origin)
{
    qint64 base = 0;
    switch (origin) {
    case ZLIB_FILEFUNC_SEEK_SET:
        break;
    case ZLIB_FILEFUNC_SEEK_CUR:
        base = *position;
        break;
    case ZLIB_FILEFUNC_SEEK_END:
        base = size;
        break;
    default:
        return -1;
    }
    const qint64 target = base + qint64(offset);
    if (target < 0)
        return -1;
    *position = target;
    return 0;
}

QByteArray ZipSupport::minizipError(const char *format, int error)
{
    return QString::asprintf(format, error).toUtf8();
}

quint64 ZipSupport::littleEndian(const char *p, int size)
{
    quint64 value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = (value << 8) | quint8(p[i]);
    return value;
}

// Runs io (pread or pwrite) until size bytes have moved; done counts them, also on a failure.
template <typename Io, typename Byte>
static bool transferAt(Io io, int fd, Byte *bytes, qint64 size, qint64 at, qint64 *done)
{
    while (size > 0) {
        const ssize_t n = io(fd, bytes, size_t(size), at);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        bytes += n;
        size -= n;
        at += n;
        if (done)
            *done += n;
    }
    return true;
}

bool ZipSupport::readAt(int fd, char *out, qint64 size, qint64 at)
{
    return transferAt(::pread, fd, out, size, at, nullptr);
}

bool ZipSupport::writeAt(int fd, const char *in, qint64 size, qint64 at, qint64 *done)
{
    return transferAt(::pwrite, fd, in, size, at, done);
}

void ZipSupport::removeRegularFile(const QString &path)
{
    // isFile() follows links, hence the separate link test. Links and devices such as /dev/null
    // are left in place when extraction to them fails.
    const QFileInfo info(path);
    if (!info.isSymLink() && info.isFile())
        QFile::remove(path);
}

int ZipSupport::currentFileInfo(unzFile zip, unz_file_info64 *info, char *nameBuffer, QByteArray *extra)
{
    *info = unz_file_info64{};
    int result = unzGetCurrentFileInfo64(zip, info, nameBuffer, nameBuffer ? nameBufferSize : 0, nullptr, 0, nullptr, 0);
    if (result != UNZ_OK || info->size_file_extra == 0) {
        extra->clear();
        return result;
    }
    extra->resize(int(info->size_file_extra));
    result = unzGetCurrentFileInfo64(zip, info, nameBuffer, nameBuffer ? nameBufferSize : 0, extra->data(),
                                     uLong(extra->size()), nullptr, 0);
    if (result != UNZ_OK)
        extra->clear();
    return result;
}

int ZipSupport::openCurrentEntry(int fd, unzFile zip, const QByteArray &extra, unz_file_info64 *info,
                                 Zip64Entry *zip64, EntryData *data, QString *reason)
{
    reason->clear();
    if (Zip64Entry::hasField(extra)) {
        const int result = zip64->open(fd, zip, reason);
        if (result != UNZ_OK)
            return result;
        info->uncompressed_size = zip64->size();
        info->compressed_size = zip64->compressedSize();
        data->read = [zip64](char *buffer, unsigned size, QString *why) { return zip64->read(buffer, size, why); };
        data->close = [zip64](QString *why) { return zip64->close(why); };
        return UNZ_OK;
    }
    const int result = unzOpenCurrentFile(zip);
    if (result != UNZ_OK)
        return result;
    data->read = [zip](char *buffer, unsigned size, QString *why) {
        const int n = unzReadCurrentFile(zip, buffer, size);
        if (n < 0)
            *why = QStringLiteral("unzReadCurrentFile error: %1").arg(n);
        return n;
    };
    data->close = [zip](QString *why) {
        const int closed = unzCloseCurrentFile(zip);
        if (closed != UNZ_OK)
            *why = QStringLiteral("unzCloseCurrentFile error: %1").arg(closed);
        return closed;
    };
    return UNZ_OK;
}

int ZipSupport::copyEntry(const EntryData &data, QFile &out, quint64 declaredSize, int bufferSize,
                          const std::function<void(quint64)> &beforeChunk, QString *reason)
{
    QVarLengthArray<char, 4096> buffer(bufferSize);
    memset(buffer.data(), 0, size_t(bufferSize));
    quint64 written = 0;
    QString ignored;
    for (;;) {
        const int n = data.read(buffer.data(), unsigned(bufferSize), reason);
        if (n < 0) {
            data.close(&ignored);
            return n;
        }
        if (n == 0)
            break;
        if (beforeChunk)
            beforeChunk(written);
        if (out.write(buffer.constData(), n) != n) {
            data.close(&ignored);
            *reason = QStringLiteral("Write error: ") + out.errorString();
            return UNZ_ERRNO;
        }
        written += quint64(n);
    }
    if (!out.flush()) {
        data.close(&ignored);
        *reason = QStringLiteral("Write error: ") + out.errorString();
        return UNZ_ERRNO;
    }
    if (written != declaredSize) {
        data.close(&ignored);
        *reason = QStringLiteral("Short data: %1 of %2 bytes").arg(written).arg(declaredSize);
        return UNZ_BADZIPFILE;
    }
    return data.close(reason);
}

int ZipSupport::readEntry(const EntryData &data, quint64 declaredSize, QByteArray *bytes, QString *reason)
{
    constexpr int chunk = 65536;
    bytes->clear();
    bytes->reserve(int(qMin<quint64>(declaredSize, 1024 * 1024)));
    qint64 total = 0;
    QString ignored;
    for (;;) {
        bytes->resize(int(total + chunk));
        const int n = data.read(bytes->data() + total, chunk, reason);
        if (n < 0) {
            bytes->clear();
            data.close(&ignored);
            return n;
        }
        total += n;
        bytes->resize(int(total));
        if (total > maxReadSize) {
            bytes->clear();
            data.close(&ignored);
            *reason = QStringLiteral("Entry too large");
            return UNZ_BADZIPFILE;
        }
        if (n == 0)
            break;
    }
    if (quint64(total) != declaredSize) {
        bytes->clear();
        data.close(&ignored);
        *reason = QStringLiteral("Short data: %1 of %2 bytes").arg(total).arg(declaredSize);
        return UNZ_BADZIPFILE;
    }
    const int closed = data.close(reason);
    if (closed != UNZ_OK)
        bytes->clear();
    return closed;
}
