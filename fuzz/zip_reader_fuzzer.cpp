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

// One work folder for the whole run: a/b/t is the extraction target, in.zip the input.
// scripts/fuzz puts TMPDIR on a memory-backed file system.
static QString g_work;
static QString g_archive;
static QString g_target;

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
    g_work = QDir::tempPath() + QStringLiteral("/zip_reader_fuzz-") + QString::number(QCoreApplication::applicationPid());
    g_archive = g_work + QStringLiteral("/in.zip");
    g_target = g_work + QStringLiteral("/a/b/t");
    QDir(g_work).removeRecursively();
    if (!QDir().mkpath(g_target))
        std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    {
        QFile file(g_archive);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
            || file.write(reinterpret_cast<const char *>(data), qint64(size)) != qint64(size))
            std::abort();
    }
    ZipReader reader;
    reader.setPath(g_archive);
    const QStringList names = reader.fileNames();
    reader.folderNames();
    for (const QString &name : names) {
        reader.exists(name);
        std::unique_ptr<ZipFileInfo> info(reader.fileInfo(name));
        if (info) {
            info->lastModified();
            info->suffix();
        }
        reader.readTextFile(name);
    }
    reader.extractAll(g_target);
    if (!names.isEmpty())
        reader.extractAll(g_target, QFileInfo(names.first()).path());
    checkOnlyTarget(g_work + QStringLiteral("/a"));

    UnZipFile unzip;
    if (unzip.open(g_archive)) {
        unzip.entryList();
        QDir dir(g_target);
        unzip.extractAll(dir);
    }
    checkOnlyTarget(g_work + QStringLiteral("/a"));
    // The next input starts from an empty target; most inputs extract nothing.
    QDir targetDir(g_target);
    if (!targetDir.isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)
        && (!targetDir.removeRecursively() || !QDir().mkpath(g_target)))
        std::abort();
    return 0;
}
