#include "unzipfile.h"

#include "fileutility.h"
#include "zip64entry.h"
#include "zipsupport.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QSet>

static constexpr int bufferSize = 4096;

UnZipFile::UnZipFile(QObject *parent)
    : QObject(parent)
{
}

UnZipFile::~UnZipFile()
{
    close();
}

bool UnZipFile::open(const QString &path)
{
    close();
    m_zip = ZipSupport::open(path);
    if (m_zip)
        m_path = path;
    return m_zip != nullptr;
}

void UnZipFile::close()
{
    if (!m_zip)
        return;
    unzClose(m_zip);
    m_zip = nullptr;
    m_path.clear();
}

QStringList UnZipFile::entryList()
{
    QStringList list;
    if (!gotoFirstFile())
        return list;
    do {
        list.append(currentFileName());
    } while (gotoNextFile());
    return list;
}

bool UnZipFile::gotoFirstFile()
{
    if (!m_zip)
        return false;
    unz_global_info64 info{};
    int result = unzGetGlobalInfo64(m_zip, &info);
    if (result != UNZ_OK) {
        qDebug("UnZipFile:Error %d with zipfile in unzGetGlobalInfo \n", result);
        return false;
    }
    result = unzGoToFirstFile(m_zip);
    if (result != UNZ_OK) {
        qDebug("UnZipFile::Error %d with zipfile in unzGoToFirstFile \n", result);
        return false;
    }
    return true;
}

bool UnZipFile::gotoNextFile()
{
    if (!m_zip)
        return false;
    const int result = unzGoToNextFile(m_zip);
    if (result == UNZ_OK)
        return true;
    if (result != UNZ_END_OF_LIST_OF_FILE)
        qCritical("UnZipFile::Error %d with zipfile in unzGoToNextFile \n", result);
    return false;
}

QString UnZipFile::currentFileName()
{
    if (!m_zip)
        return QString();
    char name[ZipSupport::nameBufferSize];
    unz_file_info64 info{};
    const int result = unzGetCurrentFileInfo64(m_zip, &info, name, sizeof name, nullptr, 0, nullptr, 0);
    if (result != UNZ_OK) {
        qDebug("UnZipFile::Error %d with zipfile in unzGetCurrentFileInfo \n", result);
        return QString();
    }
    return ZipSupport::decodeName(name, info.size_filename);
}

bool UnZipFile::locateFile(const QString &name, int caseSensitivity)
{
    if (!m_zip)
        return false;
    // 0 folds case here as it does in minizip builds whose default is case-insensitive.
    const int mode = caseSensitivity == 0 ? 2 : caseSensitivity;
    if (ZipSupport::locateFile(m_zip, name.toLocal8Bit(), mode) != UNZ_OK) {
        qDebug() << "UnZipFile::extractFile:File not found:" << name;
        return false;
    }
    return true;
}

bool UnZipFile::extractFile(const QString &name, int caseSensitivity, const QString &outputPath)
{
    return locateFile(name, caseSensitivity) && extractCurrentFile(outputPath);
}

bool UnZipFile::extractCurrentFile(QString outputPath)
{
    if (!m_zip)
        return false;
    unz_file_info64 info{};
    char nameBuffer[ZipSupport::nameBufferSize];
    QByteArray extra;
    int result = ZipSupport::currentFileInfo(m_zip, &info, nameBuffer, &extra);
    if (result != UNZ_OK) {
        qCritical() << "UnZipFile::extractCurrentFile: - unzGetCurrentFileInfo64" << result;
        return false;
    }
    const QString name = ZipSupport::decodeName(nameBuffer, info.size_filename);
    Zip64Entry zip64;
    ZipSupport::EntryData data;
    QString reason;
    result = ZipSupport::openCurrentEntry(m_path, m_zip, extra, &info, &zip64, &data, &reason);
    if (result != UNZ_OK) {
        if (reason.isEmpty())
            qCritical() << "UnZipFile::extractCurrentFile: - unzOpenCurrentFile" << result;
        else
            qCritical() << ("UnZipFile::extractCurrentFile:" + reason).toUtf8().constData() << "Extracting:" << name;
        return false;
    }
    QString ignored;
    if (ZipSupport::beyondReadLimits(info)) {
        qCritical() << "UnZipFile::extractCurrentFile:Beyond the zip limits:" << name << "Size:"
                    << info.uncompressed_size;
        data.close(&ignored);
        return false;
    }

    QFile file(outputPath);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        qCritical() << "UnZipFile::extractCurrentFile:Error opening:" << outputPath;
        data.close(&ignored);
        return false;
    }
    qDebug() << "UnZipFile::extractCurrentFile:Extracting:" << name << " to " << outputPath << "Buffer size:"
             << bufferSize;

    result = ZipSupport::copyEntry(data, file, info.uncompressed_size, bufferSize, nullptr, &reason);
    file.close();
    if (result != UNZ_OK) {
        if (reason.startsWith(QLatin1String("unzReadCurrentFile")))
            qCritical() << "UnZipFile::extractCurrentFile - unzReadCurrentFile" << result << "Extracting:" << name
                        << " to " << outputPath;
        else
            qCritical() << ("UnZipFile::extractCurrentFile:" + reason).toUtf8().constData() << "Extracting:" << name
                        << " to " << outputPath;
        ZipSupport::removeRegularFile(outputPath);
        return false;
    }

    const QDateTime modified = ZipSupport::entryDateTime(info.tmu_date);
    if (modified.isValid())
        FileUtility::setDateTime(outputPath, modified, modified);
    return true;
}

QDateTime UnZipFile::currentFileDateTime()
{
    if (!m_zip)
        return QDateTime();
    unz_file_info64 info{};
    const int result = unzGetCurrentFileInfo64(m_zip, &info, nullptr, 0, nullptr, 0, nullptr, 0);
    if (result != UNZ_OK) {
        qDebug("UnZipFile::Error %d with zipfile in unzGetCurrentFileInfo \n", result);
        return QDateTime();
    }
    return ZipSupport::entryDateTime(info.tmu_date);
}

bool UnZipFile::extractAll(QDir &dir)
{
    bool ok = true;
    QSet<QString> madeFolders;
    if (!gotoFirstFile())
        return ok;
    do {
        const QString name = currentFileName();
        if (ZipSupport::leavesTarget(name)) {
            qWarning() << "UnZipFile::extractAll:Entry outside the target folder:" << name;
            continue;
        }
        const QString cleaned = QDir::cleanPath(name);
        if (cleaned.isEmpty() || cleaned == QLatin1String("."))
            continue;
        const QString outputPath = dir.filePath(cleaned);
        if (name.endsWith(QLatin1Char('/'))) {
            if (!QDir().mkpath(outputPath)) {
                qCritical() << "UnZipFile::extractAll:Unable to create path:" << outputPath;
                ok = false;
            }
            continue;
        }
        const QString folder = QFileInfo(cleaned).path();
        if (!folder.isEmpty() && folder != QLatin1String(".") && !madeFolders.contains(folder)) {
            if (!dir.mkpath(folder)) {
                qCritical() << "UnZipFile::extractAll:Unable to create path:" << dir.filePath(folder);
                ok = false;
                continue;
            }
            madeFolders.insert(folder);
        }
        if (!extractCurrentFile(outputPath))
            ok = false;
    } while (gotoNextFile());
    return ok;
}
