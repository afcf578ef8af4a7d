#ifndef ZIPWRITER_H
#define ZIPWRITER_H

#include "ombrixobject.h"

#include <QDir>
#include <QStringList>

#include <memory>

// minizip's archive handle for writing, an untyped pointer as its header declares it.
typedef void *zipFile;

struct ZipArchiveFile;
struct ZipDeflater;
struct ZipKnownTail;

// Adds files to a zip archive for QML. Each addFile opens, writes and closes the archive, so the
// file on disk is complete between calls; a failed addFile leaves it as it was.
class ZipWriter : public OmbrixObject
{
    Q_OBJECT

    Q_PROPERTY(QString path READ path WRITE setPath NOTIFY pathChanged)

public:
    explicit ZipWriter(QObject *parent = nullptr);
    ~ZipWriter() override;

    QString path() const;
    void setPath(const QString &path);

    Q_INVOKABLE bool addFile(const QString &filePath, const QString &archivedFilePath = QString(),
                             const QString &comment = QString(), bool append = true);
    Q_INVOKABLE void close();

signals:
    void pathChanged();

private:
    bool openArchiveFile(const QString &path, bool append);
    void releaseArchiveFile();
    void rememberTail();
    void closeSourceFile();
    bool zwOpen(const QString &path, bool append);
    bool zwOpen();
    bool zwClose(const QString &comment);
    bool zwAddFile(const QString &filePath, const QString &archivedFilePath, const QString &comment,
                   bool cleanName);
    bool zwAddFile(const QDir &dir, const QString &fileName, const QString &comment);
    bool zwAddFiles(const QDir &dir, const QStringList &fileNames);
    bool exists();
    static QString entryName(const QString &filePath, const QString &archivedFilePath, bool cleanName);

    QString m_path;
    zipFile m_zip = nullptr;
    // The archive file minizip writes through, and a deflate state kept across entries.
    std::unique_ptr<ZipArchiveFile> m_file;
    std::unique_ptr<ZipDeflater> m_deflater;
    // The end of the archive as the last addition left it, so that the next one need not read
    // the directory again while the file is unchanged.
    std::unique_ptr<ZipKnownTail> m_knownTail;
    // The source file addFile has opened for zwAddFile, or -1.
    int m_sourceFd = -1;
};

#endif
