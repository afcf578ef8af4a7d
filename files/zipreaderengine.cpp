#include "zipreaderengine_p.h"

#include "fileutility.h"
#include "loggingcategories.h"
#include "zip64entry_p.h"
#include "zipsupport_p.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>

namespace {

// The face's text for an operation, written as it is: the line goes on straight after it.
struct Lead
{
    const char *text;
};

QDebug operator<<(QDebug debug, Lead lead)
{
    debug.nospace() << lead.text;
    debug.setAutoInsertSpaces(true);
    return debug;
}

} // namespace

// Marks an extraction under way; the outermost one, as it ends, does a close asked for meanwhile.
struct ZipReaderEngine::Running
{
    explicit Running(ZipReaderEngine *engine)
        : engine(engine)
    {
        ++engine->m_running;
    }
    ~Running()
    {
        if (--engine->m_running == 0 && engine->m_closeWhenDone)
            engine->close();
    }
    ZipReaderEngine *engine;
};

// The entry being read: its record (with the real sizes of a Zip64 entry), name and data.
struct ZipReaderEngine::Entry
{
    unz_file_info64 info{};
    QString name;
    Zip64Entry zip64;
    ZipSupport::EntryData data;
};

ZipReaderEngine::ZipReaderEngine(const Names &names, int bufferSize)
    : m_names(names)
    , m_bufferSize(bufferSize)
{
}

ZipReaderEngine::~ZipReaderEngine()
{
    close();
}

void ZipReaderEngine::setListeners(const Progress &progress, const Error &error)
{
    m_progress = progress;
    m_error = error;
}

bool ZipReaderEngine::open(const QString &path)
{
    close();
    m_zip = ZipSupport::open(path, &m_archive);
    return m_zip != nullptr;
}

void ZipReaderEngine::close()
{
    if (m_running > 0) {
        m_closeWhenDone = true;
        return;
    }
    m_closeWhenDone = false;
    if (!m_zip)
        return;
    unzClose(m_zip);
    m_zip = nullptr;
    m_archive = ZipSupport::Archive();
    m_index.clear();
    m_indexed = false;
}

bool ZipReaderEngine::isOpen() const
{
    return m_zip != nullptr;
}

bool ZipReaderEngine::refused(const char *lead) const
{
    if (!m_telling)
        return false;
    qCWarning(FRAMEWORK_FILE) << Lead{lead} << "Refused during an extraction";
    return true;
}

bool ZipReaderEngine::gotoFirstFile(bool *damaged)
{
    if (!m_zip || refused(m_names.gotoFirstFile))
        return false;
    unz_global_info64 info{};
    int result = unzGetGlobalInfo64(m_zip, &info);
    if (result != UNZ_OK) {
        qCCritical(FRAMEWORK_FILE)
            << Lead{m_names.gotoFirstFile}
            << ZipSupport::minizipError("Error %d with zipfile in unzGetGlobalInfo \n", result).constData();
        if (damaged)
            *damaged = true;
        return false;
    }
    // An archive without entries is not damaged: nothing to report.
    if (info.number_entry == 0)
        return false;
    result = m_archive.entries == 0 ? UNZ_BADZIPFILE : unzGoToFirstFile(m_zip);
    if (result != UNZ_OK) {
        qCCritical(FRAMEWORK_FILE)
            << Lead{m_names.gotoFirstFile}
            << ZipSupport::minizipError("Error %d with zipfile in unzGoToFirstFile \n", result).constData();
        if (damaged)
            *damaged = true;
        return false;
    }
    return true;
}

bool ZipReaderEngine::gotoNextFile(bool *damaged)
{
    if (!m_zip)
        return false;
    // Without a current entry minizip's own call reports the end.
    unz64_file_pos position{};
    const bool reachable = m_archive.entries < 0 || unzGetFilePos64(m_zip, &position) != UNZ_OK
        || qint64(position.num_of_file) + 1 < m_archive.entries;
    const int result = reachable ? unzGoToNextFile(m_zip) : UNZ_BADZIPFILE;
    if (result == UNZ_OK)
        return true;
    if (result != UNZ_END_OF_LIST_OF_FILE) {
        qCCritical(FRAMEWORK_FILE)
            << Lead{m_names.gotoNextFile}
            << ZipSupport::minizipError("Error %d with zipfile in unzGoToNextFile \n", result).constData();
        if (damaged)
            *damaged = true;
    }
    return false;
}

QString ZipReaderEngine::currentFileName()
{
    if (!m_zip)
        return QString();
    char name[ZipSupport::nameBufferSize];
    unz_file_info64 info{};
    const int result = unzGetCurrentFileInfo64(m_zip, &info, name, sizeof name, nullptr, 0, nullptr, 0);
    if (result != UNZ_OK) {
        qCCritical(FRAMEWORK_FILE)
            << Lead{m_names.currentFileName}
            << ZipSupport::minizipError("Error %d with zipfile in unzGetCurrentFileInfo \n", result).constData();
        return QString();
    }
    return ZipSupport::decodeName(name, info.size_filename);
}

bool ZipReaderEngine::locateFile(const QString &name, int caseSensitivity)
{
    if (!m_zip || refused(m_names.locateFile))
        return false;
    if (!m_indexed)
        index();
    const QByteArray wanted = name.toLocal8Bit();
    for (const Located &entry : qAsConst(m_index)) {
        if (!ZipSupport::sameName(entry.name, wanted, caseSensitivity))
            continue;
        if (unzGoToFilePos64(m_zip, &entry.position) == UNZ_OK)
            return true;
        break;
    }
    qCDebug(FRAMEWORK_FILE) << Lead{m_names.locateFile} << "File not found:" << name;
    return false;
}

void ZipReaderEngine::index()
{
    // One walk, as minizip's look-up would take for every name; it stops where such a walk stops,
    // and the current entry is where it was.
    m_indexed = true;
    m_index.clear();
    unz64_file_pos current{};
    const bool restore = unzGetFilePos64(m_zip, &current) == UNZ_OK;
    unz_global_info64 global{};
    qint64 left = m_archive.entries;
    int result = unzGetGlobalInfo64(m_zip, &global) != UNZ_OK || global.number_entry == 0 || left == 0
        ? UNZ_END_OF_LIST_OF_FILE
        : unzGoToFirstFile(m_zip);
    char buffer[ZipSupport::nameBufferSize];
    while (result == UNZ_OK) {
        unz_file_info64 info{};
        Located entry;
        if (unzGetCurrentFileInfo64(m_zip, &info, buffer, sizeof buffer, nullptr, 0, nullptr, 0) != UNZ_OK
            || unzGetFilePos64(m_zip, &entry.position) != UNZ_OK)
            break;
        entry.name = ZipSupport::rawName(buffer, info.size_filename);
        m_index.append(entry);
        result = --left == 0 ? UNZ_END_OF_LIST_OF_FILE : unzGoToNextFile(m_zip);
    }
    if (restore)
        unzGoToFilePos64(m_zip, &current);
}

int ZipReaderEngine::openEntry(const char *lead, Entry *entry, bool *dataError)
{
    *dataError = false;
    char nameBuffer[ZipSupport::nameBufferSize];
    QByteArray extra;
    int result = ZipSupport::currentFileInfo(m_zip, &entry->info, nameBuffer, &extra);
    if (result != UNZ_OK) {
        qCCritical(FRAMEWORK_FILE) << Lead{lead} << "unzGetCurrentFileInfo64" << result;
        return result;
    }
    entry->name = ZipSupport::decodeName(nameBuffer, entry->info.size_filename);
    QString reason;
    result = ZipSupport::openCurrentEntry(m_archive.fd, m_zip, extra, &entry->info, &entry->zip64, &entry->data, &reason);
    if (result == UNZ_OK)
        return result;
    if (reason.isEmpty()) {
        qCCritical(FRAMEWORK_FILE) << Lead{lead} << "unzOpenCurrentFile" << result;
    } else {
        qCCritical(FRAMEWORK_FILE) << Lead{lead} << reason.toUtf8().constData() << "Extracting:" << entry->name;
        *dataError = true;
    }
    return result;
}

bool ZipReaderEngine::extractCurrentFile(const QString &outputPath)
{
    if (!m_zip || refused(m_names.extractCurrentFile))
        return false;
    const Running running(this);
    Entry entry;
    bool dataError = false;
    const int opened = openEntry(m_names.extractCurrentFile, &entry, &dataError);
    const auto fail = [&](int error) {
        tell(m_error, entry.name, outputPath, error);
        return false;
    };
    if (opened != UNZ_OK)
        return dataError ? fail(opened) : false;
    QString ignored;
    if (ZipSupport::beyondReadLimits(entry.info)) {
        qCCritical(FRAMEWORK_FILE) << Lead{m_names.extractCurrentFile} << "Beyond the zip limits:" << entry.name
                                   << "Size:" << entry.info.uncompressed_size;
        entry.data.close(&ignored);
        return fail(UNZ_BADZIPFILE);
    }

    QFile file(outputPath);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        qCCritical(FRAMEWORK_FILE) << Lead{m_names.extractCurrentFile} << "Error opening:" << outputPath;
        entry.data.close(&ignored);
        return false;
    }

    const quint64 size = entry.info.uncompressed_size;
    QString reason;
    const auto progress = [&](quint64 written) {
        tell(m_progress, entry.name, outputPath, size ? double(written) / double(size) * 100.0 : 0.0);
    };
    const int result = ZipSupport::copyEntry(entry.data, file, size, m_bufferSize, progress, &reason);
    file.close();
    if (result != UNZ_OK) {
        qCCritical(FRAMEWORK_FILE) << Lead{m_names.extractCurrentFile} << reason.toUtf8().constData()
                                   << "Extracting:" << entry.name << " to " << outputPath << "Buffer size:"
                                   << m_bufferSize;
        ZipSupport::removeRegularFile(outputPath);
        return fail(result);
    }

    const QDateTime modified = ZipSupport::entryDateTime(entry.info.tmu_date);
    if (modified.isValid())
        FileUtility::setDateTime(outputPath, modified, modified);
    tell(m_progress, entry.name, outputPath, 100.0);
    return true;
}

QDateTime ZipReaderEngine::currentFileDateTime()
{
    if (!m_zip)
        return QDateTime();
    unz_file_info64 info{};
    const int result = unzGetCurrentFileInfo64(m_zip, &info, nullptr, 0, nullptr, 0, nullptr, 0);
    if (result != UNZ_OK) {
        qCCritical(FRAMEWORK_FILE)
            << Lead{m_names.currentFileDateTime}
            << ZipSupport::minizipError("Error %d with zipfile in unzGetCurrentFileInfo \n", result).constData();
        return QDateTime();
    }
    return ZipSupport::entryDateTime(info.tmu_date);
}

unz_file_info64 ZipReaderEngine::currentFileInfo()
{
    unz_file_info64 info{};
    if (!m_zip)
        return info;
    QByteArray extra;
    const int result = ZipSupport::currentFileInfo(m_zip, &info, nullptr, &extra);
    if (result != UNZ_OK) {
        qCCritical(FRAMEWORK_FILE)
            << Lead{m_names.currentFileInfo}
            << ZipSupport::minizipError("Error %d with zipfile in unzGetCurrentFileInfo \n", result).constData();
        return unz_file_info64{};
    }
    // A damaged Zip64 field leaves the markers, which say the sizes are unknown.
    if (Zip64Entry::hasField(extra))
        Zip64Entry::resolveSizes(extra, &info);
    return info;
}

bool ZipReaderEngine::extractAll(const QDir &dir, const QString &basePath, bool caseSensitive)
{
    if (refused(m_names.extractAll))
        return false;
    const QString base = QDir::cleanPath(basePath);
    const Qt::CaseSensitivity cs = caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
    bool ok = true;
    QSet<QString> madeFolders;
    bool unreachable = false;
    if (!gotoFirstFile(&unreachable))
        return !unreachable;
    const Running running(this);
    // Entries past a damaged one are out of reach: the extraction is not complete.
    bool damaged = false;
    do {
        const QString name = currentFileName();
        if (ZipSupport::leavesTarget(name)) {
            qCWarning(FRAMEWORK_FILE) << Lead{m_names.extractAll} << "Entry outside the target folder:" << name;
            continue;
        }
        const QString cleaned = QDir::cleanPath(name);
        QString relative = cleaned;
        if (!basePath.isEmpty()) {
            if (QString::compare(QFileInfo(cleaned).path(), base, cs) != 0)
                continue;
            // A base of "." is the archive's root: its entries keep their whole names.
            if (base != QLatin1String("."))
                relative = cleaned.mid(base.size() + 1);
        }
        if (relative.isEmpty() || relative == QLatin1String("."))
            continue;
        const QString outputPath = dir.filePath(relative);
        if (name.endsWith(QLatin1Char('/'))) {
            if (!QDir().mkpath(outputPath)) {
                qCCritical(FRAMEWORK_FILE) << Lead{m_names.extractAll} << "Unable to create path:" << outputPath;
                ok = false;
            }
            continue;
        }
        const QString folder = QFileInfo(outputPath).path();
        if (!folder.isEmpty() && folder != QLatin1String(".") && !madeFolders.contains(folder)) {
            if (!QDir().mkpath(folder)) {
                qCCritical(FRAMEWORK_FILE) << Lead{m_names.extractAll} << "Unable to create path:" << folder;
                ok = false;
                continue;
            }
            madeFolders.insert(folder);
        }
        if (!extractCurrentFile(outputPath))
            ok = false;
    } while (gotoNextFile(&damaged));
    return ok && !damaged;
}

QByteArray ZipReaderEngine::readFile()
{
    if (!m_zip)
        return QByteArray();
    Entry entry;
    bool dataError = false;
    if (openEntry(m_names.readFile, &entry, &dataError) != UNZ_OK)
        return QByteArray();
    if (entry.info.uncompressed_size > quint64(ZipSupport::maxReadSize)) {
        qCCritical(FRAMEWORK_FILE) << Lead{m_names.readFile} << "Entry too large:" << entry.name << "Size:"
                                   << entry.info.uncompressed_size;
        QString ignored;
        entry.data.close(&ignored);
        return QByteArray();
    }
    QByteArray bytes;
    QString reason;
    const int result = ZipSupport::readEntry(entry.data, entry.info.uncompressed_size, &bytes, &reason);
    if (result != UNZ_OK) {
        qCCritical(FRAMEWORK_FILE) << Lead{m_names.readFile} << reason.toUtf8().constData() << "Extracting:"
                                   << entry.name << "Size:" << entry.info.uncompressed_size;
        return QByteArray();
    }
    return bytes;
}
