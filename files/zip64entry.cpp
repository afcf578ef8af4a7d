/*
 * Reads zip entries whose sizes or offset stand in a Zip64 field, using minizip only to learn
 * which entry is current. open() finds that entry's central header in the archive, resolves its
 * markers, checks the local header and sets up the position and counters. read() then copies or
 * inflates from there, counting the output and its CRC, and close() compares both with the
 * declared values. release() is the common way back to the idle state, so the order is open, read
 * until 0, close.
 */
#include "zip64entry_p.h"

#include "zipsupport_p.h"

#include <cerrno>
#include <cstring>

#include <sys/stat.h>

namespace {

// A 32-bit size or offset with all bits set means that the real value is in the Zip64 field; the
// 16-bit disk number has its own marker.
constexpr quint32 marker32 = 0xFFFFFFFFu;
constexpr quint32 marker16 = 0xFFFFu;
// The fixed parts of the two headers; the name and the extra data follow them.
constexpr int centralHeaderSize = 46;
constexpr int localHeaderSize = 30;

// The header readers shared with the other zip classes, by their short names.
constexpr auto littleEndian = ZipSupport::littleEndian;
constexpr auto readAt = ZipSupport::readAt;

// The 0x0001 block of extra data: its start and length, or -1. A block that runs past the end
// ends the walk, unless it is the field itself (it is then reported, and resolve refuses it).
int findField(const QByteArray &extra, int *length)
{
    int at = 0;
    // A block needs four bytes for its id and length. If a block of length 5 comes first, the next
    // one is looked for at 0 + 4 + 5 = 9.
    while (at + 4 <= extra.size()) {
        const int id = int(littleEndian(extra.constData() + at, 2));
        const int size = int(littleEndian(extra.constData() + at + 2, 2));
        if (id == 1) {
            *length = size;
            return at + 4;
        }
        if (at + 4 + size > extra.size())
            return -1;
        at += 4 + size;
    }
    return -1;
}

} // namespace

Zip64Entry::~Zip64Entry()
{
    // An entry may be dropped half read, and its inflate state must still be freed.
    release();
}

// Tells only that the field is there: one that runs past the end counts too, so resolve() can
// still fail after true.
bool Zip64Entry::hasField(const QByteArray &extra)
{
    int length = 0;
    return findField(extra, &length) >= 0;
}

bool Zip64Entry::resolve(const QByteArray &extra, Fields *fields)
{
    int length = 0;
    const int start = findField(extra, &length);
    if (start < 0 || start + length > extra.size())
        return false;
    const char *p = extra.constData() + start;
    int left = length;
    // Takes the next value off the field and moves on, or leaves everything as it was when too few
    // bytes remain.
    const auto take = [&p, &left](int size, quint64 *value) {
        if (left < size)
            return false;
        *value = littleEndian(p, size);
        p += size;
        left -= size;
        return true;
    };
    // Works on a copy, so a field that turns out too short leaves the caller's values untouched.
    Fields resolved = *fields;
    quint64 disk = resolved.disk;
    // Only markers use up bytes, so the order of these tests matters. If compressedSize alone is a
    // marker and the field has 8 bytes, the first take is skipped, those bytes become
    // compressedSize and left drops to 0.
    if ((resolved.uncompressedSize == marker32 && !take(8, &resolved.uncompressedSize))
        || (resolved.compressedSize == marker32 && !take(8, &resolved.compressedSize))
        || (resolved.localHeaderOffset == marker32 && !take(8, &resolved.localHeaderOffset))
        || (disk == marker16 && !take(4, &disk)))
        return false;
    resolved.disk = quint32(disk);
    *fields = resolved;
    return true;
}

bool Zip64Entry::resolveSizes(const QByteArray &extra, unz_file_info64 *info)
{
    // Only the sizes are read here: the offset and disk markers, which the record does not
    // carry, are left out of the count by not being markers.
    Fields fields;
    fields.uncompressedSize = info->uncompressed_size;
    fields.compressedSize = info->compressed_size;
    if (!resolve(extra, &fields))
        return false;
    info->uncompressed_size = fields.uncompressedSize;
    info->compressed_size = fields.compressedSize;
    return true;
}

int Zip64Entry::open(int fd, unzFile zip, QString *reason)
{
    // An entry still open is dropped here without the checks of close().
    release();
    unz_file_info64 info{};
    char nameBuffer[ZipSupport::nameBufferSize];
    if (unzGetCurrentFileInfo64(zip, &info, nameBuffer, sizeof nameBuffer, nullptr, 0, nullptr, 0) != UNZ_OK) {
        *reason = QStringLiteral("Zip64 entry unreadable");
        return UNZ_BADZIPFILE;
    }
    // From here on each failure passes through release(), which sets this back to -1 so that
    // read() refuses.
    m_fd = fd;
    struct stat st {};
    if (m_fd < 0 || ::fstat(m_fd, &st) != 0) {
        *reason = QStringLiteral("Unable to read the archive: ") + QString::fromLocal8Bit(strerror(errno));
        release();
        return UNZ_ERRNO;
    }
    const qint64 fileSize = qint64(st.st_size);
    const auto damaged = [this, reason](const QString &text) {
        *reason = text;
        release();
        return UNZ_BADZIPFILE;
    };

    // minizip's directory position leaves out data in front of the archive; the header found
    // there must be this entry's, or that data is not where minizip's offsets say.
    const qint64 central = qint64(unzGetOffset64(zip));
    char header[centralHeaderSize];
    // The bound is subtracted from the file size, so a large offset cannot overflow: a file of 40
    // bytes gives -6 and even offset 0 is refused.
    if (central < 0 || central > fileSize - centralHeaderSize || !readAt(m_fd, header, centralHeaderSize, central)
        || littleEndian(header, 4) != 0x02014b50u || littleEndian(header + 16, 4) != info.crc
        || littleEndian(header + 28, 2) != info.size_filename || littleEndian(header + 30, 2) != info.size_file_extra)
        return damaged(QStringLiteral("Zip64 entry not found in the directory"));
    const int nameLength = int(info.size_filename);
    const int extraLength = int(info.size_file_extra);
    QByteArray name(nameLength, Qt::Uninitialized);
    QByteArray extra(extraLength, Qt::Uninitialized);
    // Two entries can agree in CRC and lengths, so the name is compared as well.
    if (!readAt(m_fd, name.data(), nameLength, central + centralHeaderSize)
        || !readAt(m_fd, extra.data(), extraLength, central + centralHeaderSize + nameLength)
        || ZipSupport::rawName(name.constData(), uLong(nameLength)) != ZipSupport::rawName(nameBuffer, info.size_filename))
        return damaged(QStringLiteral("Zip64 entry not found in the directory"));

    const quint32 flags = quint32(littleEndian(header + 8, 2));
    const quint32 method = quint32(littleEndian(header + 10, 2));
    m_crc = quint32(littleEndian(header + 16, 4));
    // Taken from the raw header with any markers still in place, because resolve() replaces only
    // values that are markers.
    m_fields.compressedSize = littleEndian(header + 20, 4);
    m_fields.uncompressedSize = littleEndian(header + 24, 4);
    m_fields.disk = quint32(littleEndian(header + 34, 2));
    m_fields.localHeaderOffset = littleEndian(header + 42, 4);
    if (!resolve(extra, &m_fields))
        return damaged(QStringLiteral("Damaged Zip64 field"));
    // Tested after resolve(), since a marker here may stand for disk 0.
    if (m_fields.disk != 0)
        return damaged(QStringLiteral("Zip64 entry on another disk"));
    if (flags & 1)
        return damaged(QStringLiteral("Encrypted entry"));
    if (method != 0 && method != Z_DEFLATED)
        return damaged(QStringLiteral("Unsupported compression method: %1").arg(method));

    char local[localHeaderSize];
    const quint64 offset = m_fields.localHeaderOffset;
    // The central header has shown that the file holds at least 46 bytes, so subtracting 30 cannot
    // go below zero and wrap in the unsigned comparison.
    if (offset > quint64(fileSize - localHeaderSize) || !readAt(m_fd, local, localHeaderSize, qint64(offset))
        || littleEndian(local, 4) != 0x04034b50u || littleEndian(local + 26, 2) != quint64(nameLength))
        return damaged(QStringLiteral("Zip64 local header not found"));
    QByteArray localName(nameLength, Qt::Uninitialized);
    if (!readAt(m_fd, localName.data(), nameLength, qint64(offset) + localHeaderSize) || localName != name)
        return damaged(QStringLiteral("Zip64 local header not found"));
    // The local header's own extra length counts, as it may differ from the central one. Offset
    // 100, a name of 5 and extra data of 20 put the data at 100 + 30 + 5 + 20 = 155.
    const qint64 data = qint64(offset) + localHeaderSize + nameLength + qint64(littleEndian(local + 28, 2));
    // Comparing with the room left avoids a sum that could wrap: data at 155 in a file of 1000
    // bytes allows 845 compressed bytes.
    if (data > fileSize || m_fields.compressedSize > quint64(fileSize - data))
        return damaged(QStringLiteral("Zip64 sizes beyond the archive: %1 bytes from %2 in %3")
                           .arg(m_fields.compressedSize)
                           .arg(data)
                           .arg(fileSize));
    // Stored data is copied out unchanged, so its two sizes must be equal.
    if (method == 0 && m_fields.compressedSize != m_fields.uncompressedSize)
        return damaged(QStringLiteral("Stored sizes differ: %1 and %2")
                           .arg(m_fields.compressedSize)
                           .arg(m_fields.uncompressedSize));

    m_deflated = method == Z_DEFLATED;
    if (m_deflated) {
        // Negative window bits select raw deflate, as zip data has no zlib header. If this fails,
        // m_inflating stays false and release() does not call inflateEnd.
        if (inflateInit2(&m_stream, -MAX_WBITS) != Z_OK)
            return damaged(QStringLiteral("Unable to start inflating"));
        m_inflating = true;
        m_input.resize(inputSize);
    }
    m_position = data;
    m_compressedLeft = m_fields.compressedSize;
    m_runningCrc = quint32(crc32(0, nullptr, 0));
    return UNZ_OK;
}

quint64 Zip64Entry::size() const
{
    return m_fields.uncompressedSize;
}

quint64 Zip64Entry::compressedSize() const
{
    return m_fields.compressedSize;
}

bool Zip64Entry::fill(QString *reason)
{
    // Reads a full buffer or what is left: 70000 bytes come as 65536 and then 4464.
    const qint64 n = qint64(qMin<quint64>(m_compressedLeft, quint64(inputSize)));
    if (!readAt(m_fd, m_input.data(), n, m_position)) {
        *reason = QStringLiteral("Read error: ") + QString::fromLocal8Bit(strerror(errno));
        return false;
    }
    m_position += n;
    m_compressedLeft -= quint64(n);
    // zlib keeps this pointer between calls, so m_input must not be resized while the entry is
    // open.
    m_stream.next_in = reinterpret_cast<Bytef *>(m_input.data());
    m_stream.avail_in = uInt(n);
    return true;
}

int Zip64Entry::read(char *buffer, unsigned size, QString *reason)
{
    if (m_fd < 0)
        return UNZ_PARAMERROR;
    unsigned produced = 0;
    if (!m_deflated) {
        // Once all stored bytes are read this is 0, which the caller gets as the end of the data.
        produced = unsigned(qMin<quint64>(m_compressedLeft, size));
        if (!readAt(m_fd, buffer, produced, m_position)) {
            *reason = QStringLiteral("Read error: ") + QString::fromLocal8Bit(strerror(errno));
            return UNZ_ERRNO;
        }
        m_position += produced;
        m_compressedLeft -= produced;
    } else {
        m_stream.next_out = reinterpret_cast<Bytef *>(buffer);
        m_stream.avail_out = size;
        // One inflate call may fill only part of the buffer, so the loop runs until it is full or
        // the stream ends.
        while (m_stream.avail_out > 0 && !m_ended) {
            if (m_stream.avail_in == 0) {
                if (m_compressedLeft == 0) {
                    // The compressed data ended inside the deflate stream.
                    m_ended = m_truncated = true;
                    break;
                }
                if (!fill(reason))
                    return UNZ_ERRNO;
            }
            const int result = inflate(&m_stream, Z_NO_FLUSH);
            if (result == Z_STREAM_END) {
                m_ended = true;
            } else if (result != Z_OK && result != Z_BUF_ERROR) {
                // Z_NEED_DICT is a positive code and would look like a byte count, so everything
                // but a memory error becomes Z_DATA_ERROR.
                const int error = result == Z_MEM_ERROR ? Z_MEM_ERROR : Z_DATA_ERROR;
                *reason = QStringLiteral("Inflate error: %1").arg(error);
                return error;
            }
        }
        produced = size - m_stream.avail_out;
    }
    // Checked before counting: with 100 bytes declared and 90 already given, 20 more fail here.
    if (m_produced + produced > m_fields.uncompressedSize) {
        *reason = QStringLiteral("More data than the declared %1 bytes").arg(m_fields.uncompressedSize);
        return UNZ_BADZIPFILE;
    }
    m_produced += produced;
    m_runningCrc = quint32(crc32(m_runningCrc, reinterpret_cast<const Bytef *>(buffer), produced));
    return int(produced);
}

int Zip64Entry::close(QString *reason)
{
    int result = UNZ_OK;
    // An entry not read to its end fails here too. The size goes first, since a short entry would
    // fail the CRC without naming the cause.
    if (m_truncated || m_produced != m_fields.uncompressedSize) {
        *reason = QStringLiteral("Short data: %1 of %2 bytes").arg(m_produced).arg(m_fields.uncompressedSize);
        result = UNZ_BADZIPFILE;
    } else if (m_runningCrc != m_crc) {
        *reason = QStringLiteral("CRC mismatch");
        result = UNZ_CRCERROR;
    }
    // Comes after the checks because it resets the counters they read.
    release();
    return result;
}

void Zip64Entry::release()
{
    if (m_inflating)
        inflateEnd(&m_stream);
    m_inflating = false;
    m_stream = z_stream{};
    // The descriptor is only forgotten, as closing it is the caller's task. m_fields is left
    // alone, so size() still answers after close().
    m_fd = -1;
    m_input.clear();
    m_deflated = m_ended = m_truncated = false;
    m_produced = m_compressedLeft = 0;
}
