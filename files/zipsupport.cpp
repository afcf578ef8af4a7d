#include "zipsupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QVarLengthArray>

QByteArray ZipSupport::rawName(const char *buffer, uLong storedLength)
{
    const int copied = int(qMin<uLong>(storedLength, uLong(nameBufferSize)));
    const char *end = static_cast<const char *>(memchr(buffer, '\0', size_t(copied)));
    return QByteArray(buffer, end ? int(end - buffer) : copied);
}

QString ZipSupport::decodeName(const char *buffer, uLong storedLength)
{
    return QString::fromUtf8(rawName(buffer, storedLength));
}

QDateTime ZipSupport::entryDateTime(const tm_unz &date)
{
    const QDate day(int(date.tm_year), int(date.tm_mon) + 1, int(date.tm_mday));
    const QTime time(int(date.tm_hour), int(date.tm_min), int(date.tm_sec));
    if (!day.isValid() || !time.isValid())
        return QDateTime();
    return QDateTime(day, time, Qt::LocalTime);
}

static bool outside(const QString &name)
{
    if (name.startsWith(QLatin1Char('/')))
        return true;
    if (name.size() >= 2 && name.at(1) == QLatin1Char(':') && name.at(0).unicode() < 128
        && name.at(0).isLetter())
        return true;
    const QString cleaned = QDir::cleanPath(name);
    return cleaned == QLatin1String("..") || cleaned.startsWith(QLatin1String("../"))
        || cleaned.startsWith(QLatin1Char('/'));
}

bool ZipSupport::leavesTarget(const QString &name)
{
    // Both readings: "a\..\..\x" leaves with "\" as a separator, "x\y/../../e" without.
    QString mapped = name;
    mapped.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return outside(mapped) || outside(name);
}

bool ZipSupport::beyondReadLimits(const unz_file_info64 &info)
{
    return info.uncompressed_size >= 0xFFFFFFFFu || info.compressed_size >= 0xFFFFFFFFu;
}

static bool sameName(const QByteArray &a, const QByteArray &b, int caseSensitivity)
{
    if (a.size() != b.size())
        return false;
    if (caseSensitivity == 1)
        return a == b;
    for (int i = 0; i < a.size(); ++i) {
        char x = a.at(i);
        char y = b.at(i);
        if (x >= 'a' && x <= 'z')
            x = char(x - 'a' + 'A');
        if (y >= 'a' && y <= 'z')
            y = char(y - 'a' + 'A');
        if (x != y)
            return false;
    }
    return true;
}

int ZipSupport::locateFile(unzFile zip, const QByteArray &name, int caseSensitivity)
{
    if (name.size() < maxLocateName)
        return unzLocateFile(zip, name.constData(), caseSensitivity);

    char buffer[nameBufferSize];
    if (name.size() > nameBufferSize)
        return UNZ_END_OF_LIST_OF_FILE;
    int result = unzGoToFirstFile(zip);
    while (result == UNZ_OK) {
        unz_file_info64 info{};
        result = unzGetCurrentFileInfo64(zip, &info, buffer, sizeof buffer, nullptr, 0, nullptr, 0);
        if (result != UNZ_OK)
            return result;
        if (sameName(rawName(buffer, info.size_filename), name, caseSensitivity))
            return UNZ_OK;
        result = unzGoToNextFile(zip);
    }
    return result;
}

void ZipSupport::removeRegularFile(const QString &path)
{
    const QFileInfo info(path);
    if (!info.isSymLink() && info.isFile())
        QFile::remove(path);
}

int ZipSupport::copyCurrentEntry(unzFile zip, QFile &out, quint64 declaredSize, int bufferSize,
                                 const std::function<void(quint64)> &beforeChunk, QString *reason)
{
    QVarLengthArray<char, 4096> buffer(bufferSize);
    memset(buffer.data(), 0, size_t(bufferSize));
    quint64 written = 0;
    for (;;) {
        const int n = unzReadCurrentFile(zip, buffer.data(), unsigned(bufferSize));
        if (n < 0) {
            unzCloseCurrentFile(zip);
            *reason = QStringLiteral("unzReadCurrentFile error: %1").arg(n);
            return n;
        }
        if (n == 0)
            break;
        if (beforeChunk)
            beforeChunk(written);
        if (out.write(buffer.constData(), n) != n) {
            unzCloseCurrentFile(zip);
            *reason = QStringLiteral("Write error: ") + out.errorString();
            return UNZ_ERRNO;
        }
        written += quint64(n);
    }
    if (!out.flush()) {
        unzCloseCurrentFile(zip);
        *reason = QStringLiteral("Write error: ") + out.errorString();
        return UNZ_ERRNO;
    }
    if (written != declaredSize) {
        unzCloseCurrentFile(zip);
        *reason = QStringLiteral("Short data: %1 of %2 bytes").arg(written).arg(declaredSize);
        return UNZ_BADZIPFILE;
    }
    const int closed = unzCloseCurrentFile(zip);
    if (closed != UNZ_OK) {
        *reason = QStringLiteral("unzCloseCurrentFile error: %1").arg(closed);
        return closed == UNZ_CRCERROR ? UNZ_CRCERROR : closed;
    }
    return UNZ_OK;
}

int ZipSupport::readCurrentEntry(unzFile zip, quint64 declaredSize, QByteArray *data, QString *reason)
{
    constexpr int chunk = 65536;
    data->clear();
    data->reserve(int(qMin<quint64>(declaredSize, 1024 * 1024)));
    qint64 total = 0;
    for (;;) {
        data->resize(int(total + chunk));
        const int n = unzReadCurrentFile(zip, data->data() + total, chunk);
        if (n < 0) {
            data->clear();
            unzCloseCurrentFile(zip);
            *reason = QStringLiteral("unzReadCurrentFile error: %1").arg(n);
            return n;
        }
        total += n;
        data->resize(int(total));
        if (total > maxReadSize) {
            data->clear();
            unzCloseCurrentFile(zip);
            *reason = QStringLiteral("Entry too large");
            return UNZ_BADZIPFILE;
        }
        if (n == 0)
            break;
    }
    if (quint64(total) != declaredSize) {
        data->clear();
        unzCloseCurrentFile(zip);
        *reason = QStringLiteral("Short data: %1 of %2 bytes").arg(total).arg(declaredSize);
        return UNZ_BADZIPFILE;
    }
    const int closed = unzCloseCurrentFile(zip);
    if (closed != UNZ_OK) {
        data->clear();
        *reason = QStringLiteral("unzCloseCurrentFile error: %1").arg(closed);
        return closed;
    }
    return UNZ_OK;
}
