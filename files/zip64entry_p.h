#ifndef ZIP64ENTRY_P_H
#define ZIP64ENTRY_P_H

#include <QByteArray>
#include <QString>

#include <minizip/unzip.h>
#include <zlib.h>

// An entry whose central header carries a Zip64 extended-information field (id 0x0001).
// Debian's minizip leaves that field's 0xFFFFFFFF markers in place of the real sizes and local
// header offset, so such an entry is found and read here, straight from the archive's descriptor.
class Zip64Entry
{
public:
    // The central header's values; resolve() replaces their markers.
    struct Fields
    {
        quint64 uncompressedSize = 0;
        quint64 compressedSize = 0;
        quint64 localHeaderOffset = 0;
        quint32 disk = 0;
    };

    Zip64Entry() = default;
    ~Zip64Entry();
    Zip64Entry(const Zip64Entry &) = delete;
    Zip64Entry &operator=(const Zip64Entry &) = delete;

    // True when the extra data holds a 0x0001 field.
    static bool hasField(const QByteArray &extra);

    // Takes, in the field's order, a value for each marker among fields: the two sizes, the
    // offset and the disk. False when the extra data's blocks run past its end or the field is
    // shorter than its markers need.
    static bool resolve(const QByteArray &extra, Fields *fields);

    // The real sizes of the current entry, where minizip shows markers; false and nothing changed
    // when its Zip64 field is damaged.
    static bool resolveSizes(const QByteArray &extra, unz_file_info64 *info);

    // Finds the current entry of zip, whose file is open as fd, and gets it ready for read(); fd
    // stays the caller's and open until close(). Returns UNZ_OK, or UNZ_ERRNO / UNZ_BADZIPFILE
    // with reason set.
    int open(int fd, unzFile zip, QString *reason);

    quint64 size() const;
    quint64 compressedSize() const;

    // The next bytes of the entry's data: fills buffer unless the data ends; 0 at the end; a
    // negative minizip or zlib code on failure, with reason set.
    int read(char *buffer, unsigned size, QString *reason);
    // UNZ_OK when all the data was read with the declared size and CRC; else UNZ_CRCERROR or
    // UNZ_BADZIPFILE with reason set.
    int close(QString *reason);

private:
    bool fill(QString *reason);
    void release();

    static constexpr int inputSize = 65536;

    int m_fd = -1;
    Fields m_fields;
    quint32 m_crc = 0;
    bool m_deflated = false;
    qint64 m_position = 0;
    quint64 m_compressedLeft = 0;
    quint64 m_produced = 0;
    quint32 m_runningCrc = 0;
    bool m_ended = false;
    bool m_truncated = false;
    bool m_inflating = false;
    z_stream m_stream{};
    QByteArray m_input;
};

#endif
