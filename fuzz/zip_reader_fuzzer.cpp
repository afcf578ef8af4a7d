// Any input: listing, describing, reading and extracting with both reader classes never crashes,
// and extraction into a/b/t writes nothing beside t.
#include "unzipfile.h"
#include "zipfileinfo.h"
#include "zipreader.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cstdint>
#include <cstdlib>
#include <memory>

static void quiet(QtMsgType, const QMessageLogContext &, const QString &) {}

static QString workDir()
{
    // The process id keeps fuzzers running in parallel out of each other's folders.
    static const QString dir = QDir::tempPath() + QStringLiteral("/zip_reader_fuzz-")
        + QString::number(QCoreApplication::applicationPid());
    return dir;
}

// Both levels must hold exactly one name. Hidden and system entries are listed too, so dot files
// and broken links count. An entry "../x" written outside t would appear in b and abort the run.
static void checkOnlyTarget(const QString &root)
{
    const auto filters = QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System;
    if (QDir(root).entryList(filters) != QStringList(QStringLiteral("b"))
        || QDir(root + QStringLiteral("/b")).entryList(filters) != QStringList(QStringLiteral("t")))
        std::abort();
}

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QCoreApplication app(*argc, *argv);
    qInstallMessageHandler(quiet);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString work = workDir();
    // Starting from an empty tree keeps one input's files from affecting the check of the next.
    QDir(work).removeRecursively();
    QDir().mkpath(work + QStringLiteral("/a/b/t"));
    const QString archive = work + QStringLiteral("/in.zip");
    {
        // The scope closes the file, which flushes it before the readers open it.
        QFile file(archive);
        if (!file.open(QIODevice::WriteOnly))
            std::abort();
        file.write(reinterpret_cast<const char *>(data), qint64(size));
    }

    ZipReader reader;
    reader.setPath(archive);
    const QStringList names = reader.fileNames();
    reader.folderNames();
    for (const QString &name : names) {
        reader.exists(name);
        // The caller owns the returned object, which may be null for a listed name.
        std::unique_ptr<ZipFileInfo> info(reader.fileInfo(name));
        if (info) {
            info->lastModified();
            info->suffix();
        }
        reader.readTextFile(name);
    }
    const QString target = work + QStringLiteral("/a/b/t");
    reader.extractAll(target);
    // Repeats the extraction for one folder: "x/y.txt" gives "x", and a top-level name gives ".".
    if (!names.isEmpty())
        reader.extractAll(target, QFileInfo(names.first()).path());
    checkOnlyTarget(work + QStringLiteral("/a"));

    // The second class extracts over the files the first one left in t, so existing targets are
    // covered as well.
    UnZipFile unzip;
    if (unzip.open(archive)) {
        unzip.entryList();
        QDir dir(target);
        unzip.extractAll(dir);
    }
    checkOnlyTarget(work + QStringLiteral("/a"));
    return 0;
}
