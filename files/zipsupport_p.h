#ifndef ZIPSUPPORT_P_H
#define ZIPSUPPORT_P_H

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <functional>

#include <minizip/unzip.h>

class QFile;
class Zip64Entry;

// The minizip side of the zip classes, kept out of their public headers: entry-name, date,
// seek and integrity rules, and the byte-level helpers of the readers and the writer.
class ZipSupport
{
public:
    ZipSupport() = delete;

    // Size of the name buffer handed to minizip; longer names are cut to it.
    static constexpr int nameBufferSize = 1024;
    // QString::fromUtf8 aborts beyond this many bytes.
    static constexpr qint64 maxReadSize = 1073741810;

    // What open learned of an archive beside minizip's view of it.
    struct Archive
    {
        // The descriptor minizip reads, open until unzClose: entries minizip cannot read are read
        // from it, as the path may name another file by then.
        int fd = -1;
        // How many entries, from the first, minizip may parse: the next one's name, extra field
        // or comment runs past the end of the file. -1 when no such entry was found.
        qint64 entries = -1;
    };

    // unzOpen64 over a reader that keeps two windows of the file, so that the walk through the
    // central directory and the reads of entry data each cost one system call per 64 KiB.
    static unzFile open(const QString &path, Archive *archive);

    // The name bytes minizip copied into a buffer of nameBufferSize, up to the first NUL.
    static QByteArray rawName(const char *buffer, uLong storedLength);
    static QString decodeName(const char *buffer, uLong storedLength);

    // The entry's local date-time; invalid unless both its date and its time are valid.
    static QDateTime entryDateTime(const tm_unz &date);

    // True for a name that is absolute, has a drive letter or cleans to a path above its folder;
    // "\" counts as a separator here.
    static bool leavesTarget(const QString &name);

    // True for an entry of 4 GiB or more, or one whose size is still a Zip64 marker: not read.
    static bool beyondReadLimits(const unz_file_info64 &info);

    // A minizip seek (ZLIB_FILEFUNC_SEEK_*) of a file of size bytes: moves position and gives 0,
    // or leaves it and gives -1 for an unknown origin or a target before the start.
    static long seek(qint64 *position, qint64 size, quint64 offset, int origin);

    // minizip's file functions over a Stream struct with position and size members: tell and
    // seek by the rule above, the others as given.
    template <typename Stream>
    static zlib_filefunc64_def fileFunctions(open64_file_func open, read_file_func read, write_file_func write,
                                             close_file_func close, testerror_file_func error)
    {
        zlib_filefunc64_def functions{};
        functions.zopen64_file = open;
        functions.zread_file = read;
        functions.zwrite_file = write;
        functions.ztell64_file = [](voidpf, voidpf stream) {
            return ZPOS64_T(static_cast<Stream *>(stream)->position);
        };
        functions.zseek64_file = [](voidpf, voidpf stream, ZPOS64_T offset, int origin) {
            auto *file = static_cast<Stream *>(stream);
            return seek(&file->position, file->size, offset, origin);
        };
        functions.zclose_file = close;
        functions.zerror_file = error;
        return functions;
    }

    // minizip's result number put into one of its message formats ("Error %d ...").
    static QByteArray minizipError(const char *format, int error);

    // The size-byte little-endian number at p, as zip headers store them.
    static quint64 littleEndian(const char *p, int size);
    // Reads exactly size bytes at offset at of fd; false on an error or an early end.
    static bool readAt(int fd, char *out, qint64 size, qint64 at);
    // Writes size bytes at offset at of fd; done, if given, counts those that reached the file.
    static bool writeAt(int fd, const char *in, qint64 size, qint64 at, qint64 *done = nullptr);

    // Whether two entry names match by minizip's case rule: 1 exact, 0 or 2 ASCII letters folded.
    static bool sameName(const QByteArray &a, const QByteArray &b, int caseSensitivity);

    // Removes path if it is a regular file (not a link, folder or device).
    static void removeRegularFile(const QString &path);

    // The data of the entry being read: minizip's current entry or a Zip64Entry. read gives the
    // next bytes (0 at the end, negative on failure); close ends the read and checks the entry.
    // Both set the reason text when they fail.
    struct EntryData
    {
        std::function<int(char *, unsigned, QString *)> read;
        std::function<int(QString *)> close;
    };

    // The current entry's record, name (into a buffer of nameBufferSize) and central extra data.
    static int currentFileInfo(unzFile zip, unz_file_info64 *info, char *nameBuffer, QByteArray *extra);

    // Opens the current entry, whose record and extra data are given, for reading: an entry with
    // a Zip64 field through zip64 (reading zip's descriptor fd, as open gave it), with its real
    // sizes then put into info; any other through minizip. On failure the result is minizip's
    // open result with an empty reason, or the Zip64 reason and its code.
    static int openCurrentEntry(int fd, unzFile zip, const QByteArray &extra, unz_file_info64 *info,
                                Zip64Entry *zip64, EntryData *data, QString *reason);

    // Copies the open entry into out in chunks of bufferSize; beforeChunk gets the byte count
    // written so far before each chunk. Closes the entry. Returns UNZ_OK when every declared byte
    // was read and written and the CRC matched; else the read result, UNZ_BADZIPFILE (short
    // data), UNZ_CRCERROR or UNZ_ERRNO (write), with reason set.
    static int copyEntry(const EntryData &data, QFile &out, quint64 declaredSize, int bufferSize,
                         const std::function<void(quint64)> &beforeChunk, QString *reason);

    // Reads the open entry whole (it must not exceed maxReadSize). Closes the entry. Same results
    // as copyEntry.
    static int readEntry(const EntryData &data, quint64 declaredSize, QByteArray *bytes, QString *reason);
};

#endif
