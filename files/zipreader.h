#ifndef ZIPREADER_H
#define ZIPREADER_H

#include "ombrixobject.h"

#include <QDateTime>
#include <QDir>
#include <QStringList>
#include <QVariantMap>

#include <memory>

class ZipFileInfo;
class ZipReaderEngine;
// minizip's record of one entry; its fields are known only to the sources that read archives.
typedef struct unz_file_info64_s unz_file_info64;

// Reads a zip archive for QML: lists, look-ups, whole-entry reads and extraction with progress.
// The archive is opened on first use and stays open until the path changes or close().
class ZipReader : public OmbrixObject
{
    Q_OBJECT

    Q_PROPERTY(QString path READ path WRITE setPath NOTIFY pathChanged)
    Q_PROPERTY(bool caseSensitive READ caseSensitive WRITE setCaseSensitive NOTIFY caseSensitiveChanged)
    Q_PROPERTY(bool isOpen READ isOpen NOTIFY pathChanged)
    Q_PROPERTY(QStringList fileNames READ fileNames NOTIFY fileNamesChanged)
    Q_PROPERTY(QStringList folderNames READ folderNames NOTIFY folderNamesChanged)

public:
    // minizip's unzip result codes, written out so that this header needs no minizip.
    enum Result {
        EndOfListOfFile = -100,
        ErrNo = -1,
        EndOfFile = 0,
        ParameterError = -102,
        BadZipFile = -103,
        InternalError = -104,
        CrcError = -105
    };
    // Makes the enumerators available to QML by name.
    Q_ENUM(Result)

    explicit ZipReader(QObject *parent = nullptr);
    ~ZipReader() override;

    QString path() const;
    void setPath(const QString &path);
    bool caseSensitive() const;
    void setCaseSensitive(bool caseSensitive);
    bool isOpen() const;
    // Not const, because reading the list may open the archive and moves its cursor.
    QStringList fileNames();
    QStringList folderNames();

    Q_INVOKABLE void close();
    Q_INVOKABLE bool exists(const QString &fileName);
    // Returns null if the archive can't be opened or the entry isn't found; otherwise a new object
    // without a parent.
    Q_INVOKABLE ZipFileInfo *fileInfo(const QString &fileName);
    Q_INVOKABLE bool extractFile(const QString &fileName, const QString &outputFilePath);
    Q_INVOKABLE bool extractAll(const QString &outputPath, const QString &basePath = QString());
    Q_INVOKABLE void refresh();
    Q_INVOKABLE QString readTextFile(const QString &fileName);
    Q_INVOKABLE QVariantMap readJsonFile(const QString &fileName);

signals:
    void pathChanged();
    void caseSensitiveChanged();
    void fileNamesChanged();
    void folderNamesChanged();
    void error(const QString &fileName, const QString &outputFileName, ZipReader::Result result);
    // percent runs from 0 to 100.
    void progress(const QString &fileName, const QString &outputFileName, double percent);
    void completed();

private:
    bool zrOpen(const QString &path);
    bool zrOpen();
    void zrClose();
    QStringList entriesList(QDir::Filter filter);
    bool gotoFirstFile();
    bool gotoNextFile();
    QString currentFileName();
    bool locateFile(const QString &name, int caseSensitivity);
    bool extractFile(const QString &name, int caseSensitivity, const QString &outputPath);
    bool extractCurrentFile(const QString outputPath);
    QDateTime currentFileDateTime();
    unz_file_info64 currentFileInfo();
    bool extractAll(QDir &dir, const QString &basePath);
    QByteArray readFile();
    bool exists();
    int caseSensitivity() const;

    QString m_path;
    // The archive while open: its walk, look-ups and extraction.
    std::unique_ptr<ZipReaderEngine> m_engine;
    // Affects look-ups, the merging of folder names and the match against basePath.
    bool m_caseSensitive = false;
    int m_bufferSize = 4096;
};

#endif
