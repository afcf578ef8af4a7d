#ifndef UNZIPFILE_H
#define UNZIPFILE_H

#include <QDateTime>
#include <QDir>
#include <QObject>
#include <QStringList>

#include <memory>

class ZipReaderEngine;

// Lean unzip for native code: open an archive, list it, extract it below a folder. It reads
// through ZipReader's engine, so it follows ZipReader's rules and refusals.
class UnZipFile : public QObject
{
    Q_OBJECT

public:
    explicit UnZipFile(QObject *parent = nullptr);
    ~UnZipFile() override;

    bool open(const QString &path);
    void close();
    QStringList entryList();
    bool gotoFirstFile();
    bool gotoNextFile();
    QString currentFileName();
    bool locateFile(const QString &name, int caseSensitivity);
    bool extractFile(const QString &name, int caseSensitivity, const QString &outputPath);
    bool extractCurrentFile(QString outputPath);
    QDateTime currentFileDateTime();
    // Extracts every entry below dir; false when any entry failed (the others still land).
    bool extractAll(QDir &dir);

private:
    std::unique_ptr<ZipReaderEngine> m_engine;
};

#endif
