#include "zipwriter.h"

#include "fileutility.h"
#include "loggingcategories.h"
#include "zipsupport.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cstdio>
#include <sys/stat.h>

namespace {

// Sources and entry counts past these would need Zip64 records, which we do not write.
constexpr qint64 maxSourceSize = Q_INT64_C(0xFFFFFFFF) + 1;
constexpr quint64 maxEntries = 0xFFFF;

// The part of an archive that minizip overwrites when it appends: from the central directory on.
struct ArchiveTail
{
    qint64 offset = 0;
    qint64 originalSize = 0;
    quint64 entries = 0;
    QByteArray bytes;
};

quint64 readLittleEndian(const char *p, int size)
{
    quint64 value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = (value << 8) | quint8(p[i]);
    return value;
}

bool readTail(const QString &path, ArchiveTail *tail)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const qint64 size = file.size();
    const qint64 scan = qMin<qint64>(size, 22 + 0xFFFF);
    if (scan < 22 || !file.seek(size - scan))
        return false;
    const QByteArray end = file.read(scan);
    if (end.size() != scan)
        return false;
    int at = -1;
    for (int i = int(scan) - 22; i >= 0; --i) {
        if (end.at(i) == 'P' && end.at(i + 1) == 'K' && end.at(i + 2) == 5 && end.at(i + 3) == 6) {
            at = i;
            break;
        }
    }
    if (at < 0)
        return false;
    const qint64 endPos = size - scan + at;
    const char *record = end.constData() + at;
    quint64 entries = readLittleEndian(record + 10, 2);
    quint64 directorySize = readLittleEndian(record + 12, 4);
    quint64 directoryOffset = readLittleEndian(record + 16, 4);
    qint64 centralPos = endPos;
    if (endPos >= 20 && file.seek(endPos - 20)) {
        const QByteArray locator = file.read(20);
        if (locator.size() == 20 && locator.startsWith("PK\x06\x07")) {
            const qint64 zip64Pos = qint64(readLittleEndian(locator.constData() + 8, 8));
            if (zip64Pos >= 0 && zip64Pos < endPos && file.seek(zip64Pos)) {
                const QByteArray zip64 = file.read(56);
                if (zip64.size() == 56 && zip64.startsWith("PK\x06\x06")) {
                    entries = readLittleEndian(zip64.constData() + 32, 8);
                    directorySize = readLittleEndian(zip64.constData() + 40, 8);
                    directoryOffset = readLittleEndian(zip64.constData() + 48, 8);
                    centralPos = zip64Pos;
                }
            }
        }
    }
    // Keep whichever start is lower: restoring more bytes than minizip touches is harmless.
    qint64 offset = centralPos - qint64(qMin<quint64>(directorySize, quint64(centralPos)));
    if (directoryOffset < quint64(offset))
        offset = qint64(directoryOffset);
    if (!file.seek(offset))
        return false;
    tail->offset = offset;
    tail->originalSize = size;
    tail->entries = entries;
    tail->bytes = file.read(size - offset);
    return tail->bytes.size() == size - offset;
}

bool restoreTail(const QString &path, const ArchiveTail &tail)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        return false;
    return file.seek(tail.offset) && file.write(tail.bytes) == tail.bytes.size() && file.flush()
        && file.resize(tail.originalSize);
}

bool isAscii(const QString &text)
{
    for (const QChar c : text) {
        if (c.unicode() >= 0x80)
            return false;
    }
    return true;
}

QByteArray minizipError(const char *format, int error)
{
    return QString::asprintf(format, error).toUtf8();
}

} // namespace

ZipWriter::ZipWriter(QObject *parent)
    : OmbrixObject(parent)
{
    qCDebug(FRAMEWORK_FILE) << Q_FUNC_INFO;
}

ZipWriter::~ZipWriter()
{
    qCDebug(FRAMEWORK_FILE) << Q_FUNC_INFO;
    close();
}

QString ZipWriter::path() const
{
    return m_path;
}

void ZipWriter::setPath(const QString &path)
{
    qCDebug(FRAMEWORK_FILE) << Q_FUNC_INFO << path;
    const QString resolved = FileUtility::resolvedPath(path, true);
    if (resolved == m_path)
        return;
    m_path = resolved;
    close();
    emit pathChanged();
}

QString ZipWriter::entryName(const QString &filePath, const QString &archivedFilePath, bool cleanName)
{
    const QString name = archivedFilePath.isEmpty() ? QFileInfo(filePath).fileName() : archivedFilePath;
    return cleanName ? QDir::cleanPath(name) : name;
}

bool ZipWriter::addFile(const QString &filePath, const QString &archivedFilePath, const QString &comment,
                        bool append)
{
    // Everything that can be checked is checked before the archive is touched.
    if (m_path.isEmpty()) {
        qCDebug(FRAMEWORK_FILE) << Q_FUNC_INFO << "ZIP not open" << m_path << append;
        return false;
    }
    const QFileInfo source(filePath);
    if (!source.exists()) {
        qCCritical(FRAMEWORK_FILE) << Q_FUNC_INFO << "File not found:" << filePath;
        return false;
    }
    if (!source.isFile() || !source.isReadable()) {
        qCCritical(FRAMEWORK_FILE) << Q_FUNC_INFO << "Error opening:" << filePath;
        return false;
    }
    const QFileInfo archive(m_path);
    if (archive.exists() && source.canonicalFilePath() == archive.canonicalFilePath()) {
        qCCritical(FRAMEWORK_FILE) << Q_FUNC_INFO << "Source is the archive:" << filePath;
        return false;
    }
    const QString name = entryName(filePath, archivedFilePath, true);
    if (ZipSupport::leavesTarget(name)) {
        qCCritical(FRAMEWORK_FILE) << Q_FUNC_INFO << "Refused archive name:" << name;
        return false;
    }
    if (source.size() >= maxSourceSize) {
        qCCritical(FRAMEWORK_FILE) << Q_FUNC_INFO << "Beyond the zip limits:" << name << "Size:" << source.size();
        return false;
    }

    close();
    const bool appending = append && archive.exists();
    ArchiveTail tail;
    QString target = m_path;
    if (appending) {
        if (!readTail(m_path, &tail)) {
            qCDebug(FRAMEWORK_FILE) << Q_FUNC_INFO << "ZIP not open" << m_path << append;
            return false;
        }
        if (tail.entries >= maxEntries) {
            qCCritical(FRAMEWORK_FILE) << Q_FUNC_INFO << "Beyond the zip limits:" << name << "Entries:"
                                       << tail.entries;
            return false;
        }
    } else {
        // A new archive is written beside the old one and replaces it only when complete.
        QTemporaryFile temporary(m_path + QStringLiteral(".XXXXXX"));
        if (!temporary.open()) {
            qCDebug(FRAMEWORK_FILE) << Q_FUNC_INFO << "ZIP not open" << m_path << append;
            return false;
        }
        temporary.setAutoRemove(false);
        target = temporary.fileName();
    }

    bool ok = zwOpen(target, appending);
    if (!ok) {
        qCDebug(FRAMEWORK_FILE) << Q_FUNC_INFO << "ZIP not open" << m_path << append;
    } else {
        ok = zwAddFile(filePath, archivedFilePath, comment, true);
        ok = zwClose(QString()) && ok;
    }

    if (ok && !appending) {
        struct stat old {};
        mode_t mode;
        if (::stat(QFile::encodeName(m_path).constData(), &old) == 0) {
            mode = old.st_mode & 07777;
        } else {
            const mode_t mask = ::umask(0);
            ::umask(mask);
            mode = 0666 & ~mask;
        }
        if (::chmod(QFile::encodeName(target).constData(), mode) != 0
            || ::rename(QFile::encodeName(target).constData(), QFile::encodeName(m_path).constData()) != 0) {
            qCCritical(FRAMEWORK_FILE) << Q_FUNC_INFO << "Unable to replace:" << m_path << qt_error_string(errno);
            ok = false;
        }
    }
    if (!ok) {
        if (!appending)
            QFile::remove(target);
        else if (!restoreTail(m_path, tail))
            qCCritical(FRAMEWORK_FILE) << Q_FUNC_INFO << "Unable to restore:" << m_path;
        return false;
    }
    emit pathChanged();
    return true;
}

void ZipWriter::close()
{
    zwClose(QString());
}

bool ZipWriter::zwOpen(const QString &path, bool append)
{
    close();
    int mode = APPEND_STATUS_CREATE;
    if (append && QFileInfo::exists(path)) {
        qCDebug(FRAMEWORK_FILE) << Q_FUNC_INFO << "Appending to" << path;
        mode = APPEND_STATUS_ADDINZIP;
    } else {
        qCDebug(FRAMEWORK_FILE) << Q_FUNC_INFO << "Creating" << path;
    }
    m_zip = zipOpen64(path.toLocal8Bit().constData(), mode);
    return m_zip != nullptr;
}

bool ZipWriter::zwOpen()
{
    if (m_zip)
        return true;
    if (!zwOpen(m_path, exists())) {
        qCWarning(FRAMEWORK_FILE) << Q_FUNC_INFO << "Unable to open:" << m_path;
        return false;
    }
    return true;
}

bool ZipWriter::zwClose(const QString &comment)
{
    if (!m_zip)
        return true;
    // NULL keeps the comment an appended archive already had.
    const QByteArray bytes = comment.toLocal8Bit();
    const int result = zipClose(m_zip, comment.isEmpty() ? nullptr : bytes.constData());
    m_zip = nullptr;
    if (result != ZIP_OK) {
        qCDebug(FRAMEWORK_FILE) << Q_FUNC_INFO << minizipError("Error %d with zipfile in zipClose\n", result).constData();
        return false;
    }
    return true;
}

bool ZipWriter::zwAddFile(const QString &filePath, const QString &archivedFilePath, const QString &comment,
                          bool cleanName)
{
    if (!m_zip)
        return false;
    const QFileInfo source(filePath);
    if (!source.exists()) {
        qCCritical(FRAMEWORK_FILE) << Q_FUNC_INFO << "File not found:" << filePath;
        return false;
    }
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly)) {
        qCCritical(FRAMEWORK_FILE) << Q_FUNC_INFO << "Error opening:" << filePath;
        return false;
    }
    const QString name = entryName(filePath, archivedFilePath, cleanName);
    qCDebug(FRAMEWORK_FILE) << Q_FUNC_INFO << "Adding as:" << name;

    // minizip stores times outside the DOS range as 0xFFFFFFFF, which reads back as no date.
    static const QDateTime earliest(QDate(1980, 1, 1), QTime(0, 0, 0));
    static const QDateTime latest(QDate(2107, 12, 31), QTime(23, 59, 58));
    QDateTime modified = source.lastModified();
    if (!modified.isValid() || modified < earliest)
        modified = earliest;
    else if (modified > latest)
        modified = latest;

    zip_fileinfo info{};
    info.tmz_date.tm_year = uInt(modified.date().year());
    info.tmz_date.tm_mon = uInt(modified.date().month() - 1);
    info.tmz_date.tm_mday = uInt(modified.date().day());
    info.tmz_date.tm_hour = uInt(modified.time().hour());
    info.tmz_date.tm_min = uInt(modified.time().minute());
    info.tmz_date.tm_sec = uInt(modified.time().second());

    // Readers honour the UTF-8 flag only on entries made on a Unix host, and give such an entry
    // without mode bits mode 0000: so non-ASCII entries say Unix and carry mode 0644.
    uLong versionMadeBy = 0;
    uLong flags = 0;
    QByteArray nameBytes = name.toLocal8Bit();
    QByteArray commentBytes = comment.toLocal8Bit();
    if (!isAscii(name) || !isAscii(comment)) {
        versionMadeBy = 0x0314;
        flags = 1 << 11;
        info.external_fa = uLong(0100644) << 16;
        nameBytes = name.toUtf8();
        commentBytes = comment.toUtf8();
    }

    int result = zipOpenNewFileInZip4_64(m_zip, nameBytes.constData(), &info, nullptr, 0, nullptr, 0,
                                         comment.isEmpty() ? nullptr : commentBytes.constData(), Z_DEFLATED,
                                         Z_DEFAULT_COMPRESSION, 0, -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY,
                                         nullptr, 0, versionMadeBy, flags, 0);
    if (result != ZIP_OK) {
        qCDebug(FRAMEWORK_FILE) << Q_FUNC_INFO << minizipError("Error %d zipOpenNewFileInZip64\n", result).constData();
        return false;
    }

    char buffer[4096];
    for (;;) {
        const qint64 n = file.read(buffer, sizeof buffer);
        if (n < 0) {
            qCDebug(FRAMEWORK_FILE) << Q_FUNC_INFO
                                    << QStringLiteral("Error reading input file:%1").arg(n).toUtf8().constData();
            zipCloseFileInZip(m_zip);
            return false;
        }
        if (n == 0)
            break;
        result = zipWriteInFileInZip(m_zip, buffer, unsigned(n));
        if (result != ZIP_OK) {
            qCDebug(FRAMEWORK_FILE) << Q_FUNC_INFO
                                    << minizipError("Error %d with zipfile in zipWriteInFileInZip\n", result).constData();
            zipCloseFileInZip(m_zip);
            return false;
        }
    }
    file.close();
    result = zipCloseFileInZip(m_zip);
    if (result != ZIP_OK) {
        qCDebug(FRAMEWORK_FILE) << Q_FUNC_INFO
                                << minizipError("Error %d with zipfile in zipCloseFileInZip\n", result).constData();
        return false;
    }
    return true;
}

bool ZipWriter::zwAddFile(const QDir &dir, const QString &fileName, const QString &comment)
{
    return addFile(dir.filePath(fileName), fileName, comment, true);
}

bool ZipWriter::zwAddFiles(const QDir &dir, const QStringList &fileNames)
{
    qCDebug(FRAMEWORK_FILE) << "ZIP source dir:" << dir;
    for (const QString &name : fileNames) {
        if (!zwAddFile(dir, name, QString()))
            qCCritical(FRAMEWORK_FILE) << Q_FUNC_INFO << "Error adding:" << name;
    }
    return true;
}

bool ZipWriter::exists()
{
    return !m_path.isEmpty() && QFileInfo::exists(m_path);
}
