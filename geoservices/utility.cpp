#include "utility.h"

#include "fileutility.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QXmlStreamReader>

#include <sys/stat.h>

#include <limits>

namespace {

QJsonObject parseObject(const QByteArray &bytes, const char *signature)
{
    if (bytes.isEmpty())
        return QJsonObject();
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (!document.isObject()) {
        qDebug() << signature << "Error" << error.error << "Offset" << error.offset << error.errorString();
        return QJsonObject();
    }
    return document.object();
}

// Deeper documents would overflow the stack of the recursive DOM parser.
constexpr int MaxXmlDepth = 1024;

// Checks the nesting depth without recursion. A document this reader cannot read is refused as
// well: the DOM parser might read it, and then to any depth.
bool checkXmlDepth(const QByteArray &bytes, QString *message, int *line, int *column)
{
    QXmlStreamReader reader(bytes);
    int depth = 0;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::StartElement && ++depth > MaxXmlDepth) {
            *message = QStringLiteral("Elements nested deeper than %1").arg(MaxXmlDepth);
            *line = int(reader.lineNumber());
            *column = int(reader.columnNumber());
            return false;
        }
        if (token == QXmlStreamReader::EndElement)
            --depth;
    }
    if (reader.hasError()) {
        *message = reader.errorString();
        *line = int(reader.lineNumber());
        *column = int(reader.columnNumber());
        return false;
    }
    return true;
}

} // namespace

QByteArray Utility::readFile(const QString &path, int maxSize)
{
    const QFileInfo info(path);
    if (!info.exists())
        return QByteArray();

    QFile file;
    if (!FileUtility::openRegularFile(path, file)) {
        qCritical() << Q_FUNC_INFO << "Error opening:" << path;
        return QByteArray();
    }
    const qint64 size = file.size();
    if (maxSize < 0 && size > std::numeric_limits<int>::max()) {
        qCritical() << Q_FUNC_INFO << "Error reading:" << path << size;
        return QByteArray();
    }
    const int count = maxSize < 0 ? int(size) : maxSize;

    // Never more room than the file can fill: a buffer of the asked count could be gigabytes.
    QByteArray bytes(int(qMin<qint64>(count, size)), Qt::Uninitialized);
    qint64 done = 0;
    while (done < bytes.size()) {
        const qint64 n = file.read(bytes.data() + done, bytes.size() - done);
        if (n <= 0)
            break;
        done += n;
    }
    if (done != count) {
        qCritical() << Q_FUNC_INFO << "Error reading:" << path << count;
        return QByteArray();
    }
    return bytes;
}

bool Utility::writeFile(const QString &path, const QByteArray &data)
{
    return FileUtility::writeFile(path, data);
}

QVariantMap Utility::parseJson(const QByteArray &bytes)
{
    return parseObject(bytes, Q_FUNC_INFO).toVariantMap();
}

QVariantMap Utility::readJson(const QString &path)
{
    return parseJson(readFile(path, -1));
}

bool Utility::writeJson(const QString &path, const QVariantMap &map)
{
    return writeJsonObject(path, QJsonObject::fromVariantMap(map));
}

QJsonObject Utility::parseJsonObject(const QByteArray &bytes)
{
    return parseObject(bytes, Q_FUNC_INFO);
}

QJsonObject Utility::readJsonObject(const QString &path)
{
    return parseJsonObject(readFile(path, -1));
}

bool Utility::writeJsonObject(const QString &path, const QJsonObject &object)
{
    return writeFile(path, QJsonDocument(object).toJson(QJsonDocument::Indented));
}

QDomDocument Utility::parseXml(const QByteArray &bytes)
{
    QDomDocument document(QStringLiteral("xml"));
    QString message;
    int line = 0;
    int column = 0;
    if (!checkXmlDepth(bytes, &message, &line, &column) || !document.setContent(bytes, false, &message, &line, &column)) {
        qDebug() << Q_FUNC_INFO << message << "Line:" << line << "Column:" << column;
        return QDomDocument();
    }
    return document;
}

QDomDocument Utility::readXml(const QString &path)
{
    return parseXml(readFile(path, -1));
}

namespace {

Utility::FileStamp stampOf(const struct stat &st)
{
    Utility::FileStamp stamp;
    stamp.device = quint64(st.st_dev);
    stamp.inode = quint64(st.st_ino);
    stamp.size = qint64(st.st_size);
    stamp.modified = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    stamp.changed = qint64(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
    return stamp;
}

} // namespace

Utility::FileStamp Utility::fileStamp(const QString &path)
{
    struct stat st;
    if (path.startsWith(QLatin1Char(':')) || ::stat(QFile::encodeName(path).constData(), &st) != 0)
        return FileStamp();
    return stampOf(st);
}

Utility::FileStamp Utility::fileStamp(int fd)
{
    struct stat st;
    if (fd < 0 || ::fstat(fd, &st) != 0)
        return FileStamp();
    return stampOf(st);
}
