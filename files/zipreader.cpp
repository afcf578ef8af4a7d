#include "zipreader.h"

#include "fileutility.h"
#include "jsonutility.h"
#include "loggingcategories.h"
#include "zip64entry.h"
#include "zipfileinfo.h"
#include "zipsupport.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>

static QByteArray minizipError(const char *format, int error)
{
    return QString::asprintf(format, error).toUtf8();
}

ZipReader::ZipReader(QObject *parent)
    : OmbrixObject(parent)
{
    qCDebug(FRAMEWORK_FILE) << Q_FUNC_INFO;
    qRegisterMetaType<ZipReader::Result>("ZipReader::Result");
}

ZipReader::~ZipReader()
{
    qCDebug(FRAMEWORK_FILE) << Q_FUNC_INFO;
    zrClose();
}

QString ZipReader::path() const
{
    return m_path;
}

void ZipReader::setPath(const QString &path)
{
    const QString resolved = FileUtility::resolvedPath(path, true);
    if (resolved == m_path)
        return;
    m_path = resolved;
    zrClose();
    emit pathChanged();
    emit fileNamesChanged();
    emit folderNamesChanged();
}

bool ZipReader::caseSensitive() const
{
    return m_caseSensitive;
}

void ZipReader::setCaseSensitive(bool caseSensitive)
{
    if (caseSensitive == m_caseSensitive)
        return;
    m_caseSensitive = caseSensitive;
    emit caseSensitiveChanged();
}

bool ZipReader::isOpen() const
{
    return m_zip != nullptr;
}

int ZipReader::caseSensitivity() const
{
    // minizip: 1 compares exactly, 2 folds ASCII letters.
    return m_caseSensitive ? 1 : 2;
}

QStringList ZipReader::fileNames()
{
    if (!zrOpen()) {
        qCWarning(FRAMEWORK_FILE) << Q_FUNC_INFO << "ZIP not open" << m_path;
        return QStringList();
    }
    return entriesList(QDir::Files);
}

QStringList ZipReader::folderNames()
{
    if (!zrOpen()) {
        qCWarning(FRAMEWORK_FILE) << Q_FUNC_INFO << "ZIP not open" << m_path;
        return QStringList();
    }
    return entriesList(QDir::Dirs);
}

void ZipReader::close()
{
    zrClose();
}

bool ZipReader::exists(const QString &fileName)
{
    if (!zrOpen()) {
        qCWarning(FRAMEWORK_FILE) << Q_FUNC_INFO << "ZIP not open" << m_path;
        return false;
    }
    return locateFile(fileName, caseSensitivity());
}

ZipFileInfo *ZipReader::fileInfo(const QString &fileName)
{
    if (!zrOpen()) {
        qCWarning(FRAMEWORK_FILE) << Q_FUNC_INFO << "ZIP not open" << m_path;
        return nullptr;
    }
    if (!locateFile(fileName, caseSensitivity())) {
        qCWarning(FRAMEWORK_FILE) << Q_FUNC_INFO << "File not found" << fileName;
        return nullptr;
    }
    return new ZipFileInfo(fileName, currentFileInfo(), nullptr);
}

bool ZipReader::extractFile(const QString &fileName, const QString &outputFilePath)
{
    if (!zrOpen()) {
        qCWarning(FRAMEWORK_FILE) << Q_FUNC_INFO << "ZIP not open" << m_path;
        return false;
    }
    if (!extractFile(fileName, caseSensitivity(), outputFilePath)) {
        qCCritical(FRAMEWORK_FILE) << Q_FUNC_INFO << "Extracting:" << fileName << "->" << outputFilePath;
        return false;
    }
    return true;
}

bool ZipReader::extractAll(const QString &outputPath, const QString &basePath)
{
    if (!zrOpen()) {
        qCWarning(FRAMEWORK_FILE) << Q_FUNC_INFO << "ZIP not open" << m_path;
        return false;
    }
    QDir dir(outputPath);
    return extractAll(dir, basePath);
}

void ZipReader::refresh()
{
    zrClose();
    emit fileNamesChanged();
    emit folderNamesChanged();
}

QString ZipReader::readTextFile(const QString &fileName)
{
    if (!zrOpen()) {
        qCCritical(FRAMEWORK_FILE) << Q_FUNC_INFO << "ZIP not open" << m_path;
        return QString();
    }
    if (!locateFile(fileName, caseSensitivity())) {
        qCCritical(FRAMEWORK_FILE) << Q_FUNC_INFO << "Unable to locate file" << fileName;
        return QString();
    }
    const QByteArray bytes = readFile();
    const int nul = bytes.indexOf('\0');
    return QString::fromUtf8(nul < 0 ? bytes : bytes.left(nul));
}

QVariantMap ZipReader::readJsonFile(const QString &fileName)
{
    return JsonUtility::toVariantMap(readTextFile(fileName));
}

bool ZipReader::zrOpen(const QString &path)
{
    zrClose();
    m_zip = ZipSupport::open(path);
    return m_zip != nullptr;
}

bool ZipReader::zrOpen()
{
    if (m_zip)
        return true;
    if (!exists())
        return false;
    if (!zrOpen(m_path)) {
        qCWarning(FRAMEWORK_FILE) << Q_FUNC_INFO << "Unable to open:" << m_path;
        return false;
    }
    return true;
}

void ZipReader::zrClose()
{
    if (!m_zip)
        return;
    unzClose(m_zip);
    m_zip = nullptr;
}

QStringList ZipReader::entriesList(QDir::Filter filter)
{
    QStringList list;
    QSet<QString> seen;
    if (!gotoFirstFile())
        return list;
    do {
        const QString name = currentFileName();
        const bool folderEntry = name.endsWith(QLatin1Char('/'));
        if (filter & QDir::Dirs) {
            const QString folder = folderEntry ? name.left(name.size() - 1) : QFileInfo(name).path();
            const QString key = m_caseSensitive ? folder : folder.toCaseFolded();
            if (!seen.contains(key)) {
                seen.insert(key);
                list.append(folder);
            }
        } else if ((filter & QDir::Files) && !folderEntry) {
            list.append(name);
        }
    } while (gotoNextFile());
    return list;
}

bool ZipReader::gotoFirstFile()
{
    if (!m_zip)
        return false;
    unz_global_info64 info{};
    int result = unzGetGlobalInfo64(m_zip, &info);
    if (result != UNZ_OK) {
        qCCritical(FRAMEWORK_FILE) << Q_FUNC_INFO
                                   << minizipError("Error %d with zipfile in unzGetGlobalInfo \n", result).constData();
        return false;
    }
    // An archive without entries is not damaged: nothing to report.
    if (info.number_entry == 0)
        return false;
    result = unzGoToFirstFile(m_zip);
    if (result != UNZ_OK) {
        qCCritical(FRAMEWORK_FILE) << Q_FUNC_INFO
                                   << minizipError("Error %d with zipfile in unzGoToFirstFile \n", result).constData();
        return false;
    }
    return true;
}

bool ZipReader::gotoNextFile()
{
    if (!m_zip)
        return false;
    const int result = unzGoToNextFile(m_zip);
    if (result == UNZ_OK)
        return true;
    if (result != UNZ_END_OF_LIST_OF_FILE)
        qCCritical(FRAMEWORK_FILE) << Q_FUNC_INFO
                                   << minizipError("Error %d with zipfile in unzGoToNextFile \n", result).constData();
    return false;
}

QString ZipReader::currentFileName()
{
    if (!m_zip)
        return QString();
    char name[ZipSupport::nameBufferSize];
    unz_file_info64 info{};
    const int result = unzGetCurrentFileInfo64(m_zip, &info, name, sizeof name, nullptr, 0, nullptr, 0);
    if (result != UNZ_OK) {
        qCCritical(FRAMEWORK_FILE) << Q_FUNC_INFO
                                   << minizipError("Error %d with zipfile in unzGetCurrentFileInfo \n", result).constData();
        return QString();
    }
    return ZipSupport::decodeName(name, info.size_filename);
}

bool ZipReader::locateFile(const QString &name, int caseSensitivity)
{
    if (!m_zip)
        return false;
    if (ZipSupport::locateFile(m_zip, name.toLocal8Bit(), caseSensitivity) != UNZ_OK) {
        qCDebug(FRAMEWORK_FILE) << Q_FUNC_INFO << "File not found:" << name;
        return false;
    }
    return true;
}

bool ZipReader::extractFile(const QString &name, int caseSensitivity, const QString &outputPath)
{
    return locateFile(name, caseSensitivity) && extractCurrentFile(outputPath);
}

bool ZipReader::extractCurrentFile(const QString outputPath)
{
    if (!m_zip)
        return false;
    unz_file_info64 info{};
    char nameBuffer[ZipSupport::nameBufferSize];
    QByteArray extra;
    int result = ZipSupport::currentFileInfo(m_zip, &info, nameBuffer, &extra);
    if (result != UNZ_OK) {
        qCCritical(FRAMEWORK_FILE) << Q_FUNC_INFO << "unzGetCurrentFileInfo64" << result;
        return false;
    }
    const QString name = ZipSupport::decodeName(nameBuffer, info.size_filename);
    Zip64Entry zip64;
    ZipSupport::EntryData data;
    QString reason;
    result = ZipSupport::openCurrentEntry(m_path, m_zip, extra, &info, &zip64, &data, &reason);
    if (result != UNZ_OK) {
        if (reason.isEmpty()) {
            qCCritical(FRAMEWORK_FILE) << Q_FUNC_INFO << "unzOpenCurrentFile" << result;
        } else {
            qCCritical(FRAMEWORK_FILE) << Q_FUNC_INFO << reason.toUtf8().constData() << "Extracting:" << name;
            emit error(name, outputPath, Result(result));
        }
        return false;
    }
    QString ignored;
    if (ZipSupport::beyondReadLimits(info)) {
        qCCritical(FRAMEWORK_FILE) << Q_FUNC_INFO << "Beyond the zip limits:" << name << "Size:"
                                   << info.uncompressed_size;
        data.close(&ignored);
        emit error(name, outputPath, BadZipFile);
        return false;
    }

    QFile file(outputPath);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        qCCritical(FRAMEWORK_FILE) << Q_FUNC_INFO << "Error opening:" << outputPath;
        data.close(&ignored);
        return false;
    }

    const quint64 size = info.uncompressed_size;
    result = ZipSupport::copyEntry(
        data, file, size, m_bufferSize,
        [&](quint64 written) {
            emit progress(name, outputPath, size ? double(written) / double(size) * 100.0 : 0.0);
        },
        &reason);
    file.close();
    if (result != UNZ_OK) {
        qCCritical(FRAMEWORK_FILE) << Q_FUNC_INFO << reason.toUtf8().constData() << "Extracting:" << name << " to "
                                   << outputPath << "Buffer size:" << m_bufferSize;
        ZipSupport::removeRegularFile(outputPath);
        emit error(name, outputPath, Result(result));
        return false;
    }

    const QDateTime modified = ZipSupport::entryDateTime(info.tmu_date);
    if (modified.isValid())
        FileUtility::setDateTime(outputPath, modified, modified);
    emit progress(name, outputPath, 100);
    return true;
}

QDateTime ZipReader::currentFileDateTime()
{
    if (!m_zip)
        return QDateTime();
    unz_file_info64 info{};
    const int result = unzGetCurrentFileInfo64(m_zip, &info, nullptr, 0, nullptr, 0, nullptr, 0);
    if (result != UNZ_OK) {
        qCCritical(FRAMEWORK_FILE) << Q_FUNC_INFO
                                   << minizipError("Error %d with zipfile in unzGetCurrentFileInfo \n", result).constData();
        return QDateTime();
    }
    return ZipSupport::entryDateTime(info.tmu_date);
}

unz_file_info64 ZipReader::currentFileInfo()
{
    unz_file_info64 info{};
    if (!m_zip)
        return info;
    QByteArray extra;
    const int result = ZipSupport::currentFileInfo(m_zip, &info, nullptr, &extra);
    if (result != UNZ_OK) {
        qCCritical(FRAMEWORK_FILE) << Q_FUNC_INFO
                                   << minizipError("Error %d with zipfile in unzGetCurrentFileInfo \n", result).constData();
        return unz_file_info64{};
    }
    // A damaged Zip64 field leaves the markers, which say the sizes are unknown.
    if (Zip64Entry::hasField(extra))
        Zip64Entry::resolveSizes(extra, &info);
    return info;
}

bool ZipReader::extractAll(QDir &dir, const QString &basePath)
{
    const QString base = QDir::cleanPath(basePath);
    const Qt::CaseSensitivity cs = m_caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
    bool ok = true;
    QSet<QString> madeFolders;
    if (gotoFirstFile()) {
        do {
            const QString name = currentFileName();
            if (ZipSupport::leavesTarget(name)) {
                qCWarning(FRAMEWORK_FILE) << Q_FUNC_INFO << "Entry outside the target folder:" << name;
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
                    qCCritical(FRAMEWORK_FILE) << Q_FUNC_INFO << "Unable to create path:" << outputPath;
                    ok = false;
                }
                continue;
            }
            const QString folder = QFileInfo(outputPath).path();
            if (!folder.isEmpty() && folder != QLatin1String(".") && !madeFolders.contains(folder)) {
                if (!QDir().mkpath(folder)) {
                    qCCritical(FRAMEWORK_FILE) << Q_FUNC_INFO << "Unable to create path:" << folder;
                    ok = false;
                    continue;
                }
                madeFolders.insert(folder);
            }
            if (!extractCurrentFile(outputPath))
                ok = false;
        } while (gotoNextFile());
    }
    emit completed();
    return ok;
}

QByteArray ZipReader::readFile()
{
    if (!m_zip)
        return QByteArray();
    unz_file_info64 info{};
    char nameBuffer[ZipSupport::nameBufferSize];
    QByteArray extra;
    int result = ZipSupport::currentFileInfo(m_zip, &info, nameBuffer, &extra);
    if (result != UNZ_OK) {
        qCCritical(FRAMEWORK_FILE) << Q_FUNC_INFO << "unzGetCurrentFileInfo64" << result;
        return QByteArray();
    }
    const QString name = ZipSupport::decodeName(nameBuffer, info.size_filename);
    Zip64Entry zip64;
    ZipSupport::EntryData data;
    QString reason;
    result = ZipSupport::openCurrentEntry(m_path, m_zip, extra, &info, &zip64, &data, &reason);
    if (result != UNZ_OK) {
        if (reason.isEmpty())
            qCCritical(FRAMEWORK_FILE) << Q_FUNC_INFO << "unzOpenCurrentFile" << result;
        else
            qCCritical(FRAMEWORK_FILE) << Q_FUNC_INFO << reason.toUtf8().constData() << "Extracting:" << name;
        return QByteArray();
    }
    if (info.uncompressed_size > quint64(ZipSupport::maxReadSize)) {
        qCCritical(FRAMEWORK_FILE) << Q_FUNC_INFO << "Entry too large:" << name << "Size:" << info.uncompressed_size;
        QString ignored;
        data.close(&ignored);
        return QByteArray();
    }
    QByteArray bytes;
    result = ZipSupport::readEntry(data, info.uncompressed_size, &bytes, &reason);
    if (result != UNZ_OK) {
        qCCritical(FRAMEWORK_FILE) << Q_FUNC_INFO << reason.toUtf8().constData() << "Extracting:" << name
                                   << "Size:" << info.uncompressed_size;
        return QByteArray();
    }
    return bytes;
}

bool ZipReader::exists()
{
    return !m_path.isEmpty() && QFileInfo(m_path).isFile();
}
