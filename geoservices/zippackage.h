#ifndef ZIPPACKAGE_H
#define ZIPPACKAGE_H

#include "utility.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QStringList>

#include <QSharedPointer>

class QTemporaryFile;

// Reads entries of a zip archive: small entries whole, and one open entry piece by piece at
// chosen positions. Failures give false, empty or -1 results and a log line.
class ZipPackage : public QObject
{
    Q_OBJECT

public:
    explicit ZipPackage(QObject *parent = nullptr);
    ~ZipPackage() override;

    bool open(const QString &path);
    void close();

    bool locateFile(const QString &name);
    // maxSize bytes at most from the entry's start, or all of it when maxSize is negative.
    QByteArray readFile(const QString &name, int maxSize = -1);

    bool openFile(const QString &name);
    void closeCurrentFile();
    bool seekCurrentFile(quint64 position);
    QByteArray readCurrentFile(int maxSize);
    int readCurrentFile(void *data, int maxSize);
    // The open entry's declared size and read position; 0 when no entry is open.
    qint64 currentFileSize() const;
    qint64 currentFilePosition() const;
    // Changes at open, at close and when the archive file is seen to have changed on disk, so
    // that what a caller keeps of the entries can be told from what the archive holds now.
    quint64 generation();

    bool gotoFirstFile();
    bool gotoNextFile();
    QString currentFileName();
    QDateTime currentFileDateTime();
    QStringList entryList();

private:
    // How the open entry is read: through minizip, straight from the archive file (stored
    // entries), or from an inflated copy on disk (deflated entries read out of order).
    enum class Mode { None, Stream, Direct, Copy };

    struct EntryCopy
    {
        quint64 directoryPosition;
        quint64 fileNumber;
        QSharedPointer<QTemporaryFile> file;
    };

    // An entry found before: its place, and once it has been opened, what reading it needs.
    struct KnownEntry
    {
        quint64 directoryPosition = 0;
        quint64 fileNumber = 0;
        bool opened = false;
        bool stored = false;
        quint64 size = 0;
        quint64 dataOffset = 0;
    };

    int readRaw(void *data, int maxSize);
    bool reopenStream();
    bool makeCopy();
    bool useCachedCopy();
    void checkArchive();
    void forgetEntries();
    void rememberPlace(const QString &name);
    bool goToPlace(quint64 directoryPosition, quint64 fileNumber);
    void syncCurrentEntry();

    int m_caseSensitivity;
    void *m_zipFile;

    int m_archiveFd;
    Utility::FileStamp m_archiveStamp;
    quint64 m_generation;
    QHash<QString, KnownEntry> m_known;
    // The open entry was opened without moving the library's current entry to it.
    bool m_currentPending;
    Mode m_mode;
    QString m_entryName;
    quint64 m_entryDirectoryPosition;
    quint64 m_entryFileNumber;
    quint64 m_entrySize;
    quint64 m_entryCompressedSize;
    quint64 m_dataOffset;
    int m_readFd;
    quint64 m_position;
    bool m_copyFailed;
    QSharedPointer<QTemporaryFile> m_copy;
    QList<EntryCopy> m_copies;
};

#endif
