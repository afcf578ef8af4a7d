#ifndef ZIPREADERENGINE_P_H
#define ZIPREADERENGINE_P_H

#include <QByteArray>
#include <QDateTime>
#include <QDir>
#include <QString>
#include <QVector>

#include <functional>

#include "zipsupport_p.h"

#include <minizip/unzip.h>

// One archive open for reading, behind ZipReader and UnZipFile alike: the entry walk, look-ups,
// extraction with its refusals (names that leave the target, sizes beyond the limits, short data,
// CRC) and whole-entry reads. Lines go to FRAMEWORK_FILE, each begun by its face's text.
class ZipReaderEngine
{
public:
    // What each face's lines begin with, per operation; a text ends as the line goes on from
    // it (ZipReader's with a space, UnZipFile's with a colon).
    struct Names
    {
        const char *gotoFirstFile;
        const char *gotoNextFile;
        const char *currentFileName;
        const char *locateFile;
        const char *extractCurrentFile;
        const char *currentFileDateTime;
        const char *currentFileInfo;
        const char *extractAll;
        const char *readFile;
    };

    // Told of each chunk of an entry being extracted and of a failed read of its data.
    using Progress = std::function<void(const QString &name, const QString &outputPath, double percent)>;
    using Error = std::function<void(const QString &name, const QString &outputPath, int result)>;

    // bufferSize is the chunk of extraction.
    ZipReaderEngine(const Names &names, int bufferSize);
    ~ZipReaderEngine();
    ZipReaderEngine(const ZipReaderEngine &) = delete;
    ZipReaderEngine &operator=(const ZipReaderEngine &) = delete;

    void setListeners(const Progress &progress, const Error &error);

    // Closes an open archive, then opens path; no line of its own when it cannot.
    bool open(const QString &path);
    // Asked from within a listener, the close waits until the extraction under way has ended.
    void close();
    bool isOpen() const;
    // Whether a listener is being told: a call made from it now is refused.
    bool isTelling() const { return m_telling; }

    // *damaged, when given, tells a damaged archive from one without entries.
    bool gotoFirstFile(bool *damaged = nullptr);
    // damaged, if given, is set when the walk stops at a damaged entry, not at the end.
    bool gotoNextFile(bool *damaged = nullptr);
    QString currentFileName();
    // minizip's case rule: 1 exact, 0 or 2 ASCII letters folded.
    bool locateFile(const QString &name, int caseSensitivity);
    bool extractCurrentFile(const QString &outputPath);
    QDateTime currentFileDateTime();
    // All zero when there is no archive or the record cannot be read.
    unz_file_info64 currentFileInfo();
    // Every entry below dir, or with a basePath the direct children of that folder (compared
    // under caseSensitive); false when any entry failed, the others still land.
    bool extractAll(const QDir &dir, const QString &basePath, bool caseSensitive);
    // The current entry whole; empty on any failure.
    QByteArray readFile();

private:
    struct Running;
    struct Entry;
    // An entry's stored name (up to its first NUL) and its place in the directory.
    struct Located
    {
        QByteArray name;
        unz64_file_pos position{};
    };

    // Finds every entry minizip's walk reaches, for look-ups by name.
    void index();

    // Opens the current entry for reading; a failure is logged under lead, and *dataError says
    // whether it was a read of the entry's data (which the error listener hears of).
    int openEntry(const char *lead, Entry *entry, bool *dataError);

    // A call from within a listener would move the entry being extracted: refused, with a line.
    bool refused(const char *lead) const;
    template <typename Listener, typename... Args>
    void tell(const Listener &listener, const Args &...args)
    {
        if (!listener)
            return;
        m_telling = true;
        listener(args...);
        m_telling = false;
    }

    Names m_names;
    int m_bufferSize;
    Progress m_progress;
    Error m_error;
    unzFile m_zip = nullptr;
    // Extractions under way (extractAll runs extractCurrentFile), whether a listener is being
    // told, and a close asked for meanwhile.
    int m_running = 0;
    bool m_telling = false;
    bool m_closeWhenDone = false;
    // The open archive's descriptor, and the entries minizip is sent to (an entry past them runs
    // past the end of the file).
    ZipSupport::Archive m_archive;
    // The entries by name, found by the first look-up after the archive opened.
    QVector<Located> m_index;
    bool m_indexed = false;
};

#endif
