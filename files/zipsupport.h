#ifndef ZIPSUPPORT_H
#define ZIPSUPPORT_H

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <functional>

#include <minizip/unzip.h>

class QFile;

// Entry-name, date and integrity rules shared by the zip reader classes.
class ZipSupport
{
public:
    ZipSupport() = delete;

    // Size of the name buffer handed to minizip; longer names are cut to it.
    static constexpr int nameBufferSize = 1024;
    // QString::fromUtf8 aborts beyond this many bytes.
    static constexpr qint64 maxReadSize = 1073741810;
    // unzLocateFile refuses names of this many bytes or more.
    static constexpr int maxLocateName = 256;

    // unzOpen64 over a reader that keeps two windows of the file, so that the walk through the
    // central directory and the reads of entry data each cost one system call per 64 KiB.
    static unzFile open(const QString &path);

    // The name bytes minizip copied into a buffer of nameBufferSize, up to the first NUL.
    static QByteArray rawName(const char *buffer, uLong storedLength);
    static QString decodeName(const char *buffer, uLong storedLength);

    // The entry's local date-time; invalid unless both its date and its time are valid.
    static QDateTime entryDateTime(const tm_unz &date);

    // True for a name that is absolute, has a drive letter or cleans to a path above its folder;
    // "\" counts as a separator here.
    static bool leavesTarget(const QString &name);

    // True when an entry's recorded sizes are Zip64 markers minizip cannot read whole.
    static bool beyondReadLimits(const unz_file_info64 &info);

    // The position a minizip seek (ZLIB_FILEFUNC_SEEK_*) moves to from position in a file of
    // size bytes; -1 for an unknown origin or a position before the start.
    static qint64 seekTarget(qint64 position, qint64 size, quint64 offset, int origin);

    // unzLocateFile, with a walk of the entries for names it refuses by length.
    static int locateFile(unzFile zip, const QByteArray &name, int caseSensitivity);

    // Removes path if it is a regular file (not a link, folder or device).
    static void removeRegularFile(const QString &path);

    // Copies the open current entry into out in chunks of bufferSize; beforeChunk gets the byte
    // count written so far before each chunk. Closes the entry. Returns UNZ_OK when every
    // declared byte was read and written and the CRC matched; else the minizip read result,
    // UNZ_BADZIPFILE (short data), UNZ_CRCERROR or UNZ_ERRNO (write), with reason set.
    static int copyCurrentEntry(unzFile zip, QFile &out, quint64 declaredSize, int bufferSize,
                                const std::function<void(quint64)> &beforeChunk, QString *reason);

    // Reads the open current entry whole (it must not exceed maxReadSize). Closes the entry.
    // Same results as copyCurrentEntry.
    static int readCurrentEntry(unzFile zip, quint64 declaredSize, QByteArray *data, QString *reason);
};

#endif
