#ifndef ZIPPACKAGE_H
#define ZIPPACKAGE_H

#include <QDateTime>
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

    int readRaw(void *data, int maxSize);
    bool reopenStream();
    bool makeCopy();
    bool useCachedCopy();

    int m_caseSensitivity;
    void *m_zipFile;

    int m_archiveFd;
    Mode m_mode;
    QString m_entryName;
    quint64 m_entryDirectoryPosition;
    quint64 m_entryFileNumber;
    quint64 m_entrySize;
    quint64 m_dataOffset;
    quint64 m_position;
    bool m_copyFailed;
    QSharedPointer<QTemporaryFile> m_copy;
    QList<EntryCopy> m_copies;
};

#endif
