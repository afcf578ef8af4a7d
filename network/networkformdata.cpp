/*
 * Builds a request body as an ordered list of devices and reads it as one stream. appendForm()
 * picks the boundary, then adds headers and field texts as memory buffers and file contents as
 * open files or slices of them. readData() walks the list by m_index and rewinds each following
 * part as it gets there, while seek() sets the index, the position and the offset inside the part
 * together. clear() frees what the append methods created here; a device given to appendDevice()
 * stays with its giver.
 */
#include "networkformdata.h"

#include "networkfilepart.h"

#include <QDateTime>
#include <QDebug>
#include <QFileInfo>
#include <QJsonDocument>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Only a regular file (links followed) has an end to upload. Opened non-blocking, a FIFO
// cannot hold the caller in open() until a writer comes; the type is checked on the open
// descriptor, so a path swapped after the check cannot slip through.
bool openRegularFile(QFile *file)
{
    // A Qt resource is data in memory and always has an end.
    if (file->fileName().startsWith(QLatin1Char(':')))
        return file->open(QIODevice::ReadOnly);
    const int fd = ::open(QFile::encodeName(file->fileName()).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st;
    const int flags = ::fcntl(fd, F_GETFL);
    // Non-blocking mode was wanted for open() alone, so it is taken off before the QFile gets the
    // descriptor. With AutoCloseHandle the QFile closes it after a successful open; on a failure
    // in this chain it still belongs to this function, which closes it.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || flags < 0
        || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) < 0
        || !file->open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    return true;
}

const char kCrlf[] = "\r\n";
// The form's lines keep the signature of the send they have always been logged under.
const char kSendFormData[] = "void NetworkRequest::sendFormData(const QVariantMap &, const QVariantMap &)";

// Quotes and line ends in a Content-Disposition parameter.
QString dispositionEscaped(QString text)
{
    // A raw quote would end the parameter early and a raw line end would start a new header line.
    // For example, a"b becomes a%22b.
    text.replace(QLatin1String("\""), QLatin1String("%22"));
    text.replace(QLatin1String("\r"), QLatin1String("%0D"));
    text.replace(QLatin1String("\n"), QLatin1String("%0A"));
    return text;
}

} // namespace

NetworkFormData::NetworkFormData(QObject *parent)
    : QIODevice(parent)
{
    open(QIODevice::ReadOnly);
}

NetworkFormData::~NetworkFormData()
{
    clear();
}

bool NetworkFormData::append(const QByteArray &bytes)
{
    // QBuffer keeps a pointer to the array and not a copy, so the array needs a fixed address for
    // as long as the buffer lives. clear() frees both.
    auto *copy = new QByteArray(bytes);
    auto *buffer = new QBuffer(copy);
    buffer->open(QIODevice::ReadOnly);
    m_byteArrays << copy;
    m_buffers << buffer;
    m_devices << buffer;
    emit readyRead();
    return true;
}

bool NetworkFormData::appendDevice(QIODevice *device)
{
    m_devices << device;
    emit readyRead();
    return true;
}

// Only a null loggedPath falls back to the real path in the log; an empty one is printed as it is.
bool NetworkFormData::appendPath(const QString &path, qint64 offset, qint64 size, const QString &loggedPath)
{
    auto *file = new QFile(path);
    if (!openRegularFile(file)) {
        // The signature text callers have always seen in this line.
        qDebug() << "bool NetworkFormData::appendPath(const QString &, qint64, qint64)" << "Cannot open: "
                 << (loggedPath.isNull() ? path : loggedPath);
        file->deleteLater();
        return false;
    }
    m_files << file;
    // The defaults 0 and -1 mean the whole file, which is then streamed directly. Otherwise only
    // the slice joins m_devices, and the file stays in m_files as its source.
    if (offset != 0 || size != -1) {
        auto *part = new NetworkFilePart(file, offset, size);
        m_fileParts << part;
        m_devices << part;
    } else {
        m_devices << file;
    }
    emit readyRead();
    return true;
}

bool NetworkFormData::appendForm(const QVariantMap &form, const QString &uploadPrefix, ShownValue shown,
                                 QString *failedPath)
{
    // Any text starts with an empty prefix, so without the first test an unset prefix would turn
    // every field into a file.
    auto isFile = [&uploadPrefix](const QString &text) {
        return !uploadPrefix.isEmpty() && text.startsWith(uploadPrefix);
    };
    // Set before the first field, because delimiter() reads it. With 27 dashes and the time
    // 1700000000000, a delimiter line has 29 dashes before the digits, and the closing one has two
    // more after them.
    m_boundary = QString(27, QLatin1Char('-')) + QString::number(QDateTime::currentMSecsSinceEpoch());
    for (auto it = form.constBegin(); it != form.constEnd(); ++it) {
        const QString text = it.value().toString();
        if (!isFile(text))
            appendField(it.key(), text);
    }
    for (auto it = form.constBegin(); it != form.constEnd(); ++it) {
        const QString text = it.value().toString();
        // With the prefix "@", the value "@/tmp/a.bin;size=5" is passed on as "/tmp/a.bin;size=5".
        if (isFile(text) && !appendFile(it.key(), text.mid(uploadPrefix.size()), shown, failedPath))
            return false;
    }
    append("--" + m_boundary.toUtf8() + "--" + kCrlf);
    return true;
}

QString NetworkFormData::contentType() const
{
    return QStringLiteral("multipart/form-data; boundary=") + m_boundary;
}

QByteArray NetworkFormData::delimiter() const
{
    return "--" + m_boundary.toUtf8() + kCrlf;
}

void NetworkFormData::appendField(const QString &name, const QString &text)
{
    QByteArray part = delimiter();
    part += "Content-Disposition: form-data; name=\"" + dispositionEscaped(name).toUtf8() + "\"" + kCrlf;
    part += kCrlf;
    // The text is already a QString here, so encodeRestValue() hands it back unchanged.
    part += encodeRestValue(QVariant(text)).toUtf8() + kCrlf;
    append(part);
}

bool NetworkFormData::appendFile(const QString &name, const QString &reference, ShownValue shown,
                                 QString *failedPath)
{
    // "/tmp/a.bin;type=image/png;offset=10;size=5" gives the path /tmp/a.bin, the type image/png
    // and the five bytes from offset 10, sent under the file name a.bin. Everything before the
    // first semicolon is the path, so a path cannot contain one.
    const QStringList pieces = reference.split(QLatin1Char(';'));
    const QString path = pieces.first();
    QString contentType = defaultContentType(QFileInfo(path).suffix());
    QString fileName = QFileInfo(path).fileName();
    qint64 offset = 0;
    qint64 size = -1;
    for (const QString &piece : pieces) {
        const QString logged = shown(name, piece);
        qDebug() << kSendFormData << "param" << logged;
        // The type is written into the header unescaped, so one with a line end is not accepted
        // and the default from the suffix stays. The file name needs no such test, as it is
        // escaped below.
        if (piece.startsWith(QLatin1String("type=")) && !piece.contains(QLatin1Char('\r'))
            && !piece.contains(QLatin1Char('\n'))) {
            contentType = piece.mid(5);
        } else if (piece.startsWith(QLatin1String("filename="))) {
            fileName = piece.mid(9);
        } else if (piece.startsWith(QLatin1String("offset="))) {
            offset = piece.mid(7).toLongLong();
        } else if (piece.startsWith(QLatin1String("size="))) {
            size = piece.mid(5).toLongLong();
        } else {
            qDebug() << kSendFormData << "Skipping Parameter" << logged;
        }
    }
    QByteArray header = delimiter();
    header += "Content-Disposition: form-data; name=\"" + dispositionEscaped(name).toUtf8() + "\"; filename=\""
        + dispositionEscaped(fileName).toUtf8() + "\"" + kCrlf;
    header += "Content-Type: " + contentType.toUtf8() + kCrlf;
    header += kCrlf;
    append(header);
    const QString shownPath = shown(name, path);
    if (!appendPath(path, offset, size, shownPath)) {
        *failedPath = shownPath;
        // The part's header is already in the list at this point, so after a failure the body is
        // incomplete and must be dropped; NetworkRequest::sendFormData() does so through
        // releaseFormData().
        return false;
    }
    // The line end before the next delimiter belongs to the multipart framing, not to the file's
    // content.
    append(kCrlf);
    return true;
}

void NetworkFormData::clear()
{
    // Buffers go before the byte arrays they point into.
    qDeleteAll(m_buffers);
    m_buffers.clear();
    qDeleteAll(m_byteArrays);
    m_byteArrays.clear();
    for (NetworkFilePart *part : qAsConst(m_fileParts))
        part->close();
    m_fileParts.clear();
    // A file part is a child of its file and goes with it.
    for (QFile *file : qAsConst(m_files)) {
        file->close();
        file->deleteLater();
    }
    m_files.clear();
    m_devices.clear();
    // The read position starts over, but m_aborted and m_boundary keep their values.
    m_index = 0;
    m_position = 0;
}

bool NetworkFormData::isSequential() const
{
    // Being random access lets Qt take the body's length from size() and seek back to send it
    // again; a sequential device would by default be buffered first.
    return false;
}

qint64 NetworkFormData::size() const
{
    // Summed anew on each call, so it follows parts added later and files that change length.
    qint64 total = 0;
    for (QIODevice *device : m_devices)
        total += device->size();
    return total;
}

bool NetworkFormData::seek(qint64 pos)
{
    // A position equal to size() is allowed: the index then lies past the last part and the next
    // read returns 0.
    if (pos < 0 || pos > size())
        return false;
    qint64 start = 0;
    int index = 0;
    for (; index < m_devices.size(); ++index) {
        const qint64 partSize = m_devices.at(index)->size();
        // With parts of 100 and 50 bytes, position 120 passes the first part (start becomes 100)
        // and stops at index 1, which is then set to its own offset 20. Empty parts are stepped
        // over.
        if (pos < start + partSize)
            break;
        start += partSize;
    }
    if (index < m_devices.size() && !m_devices.at(index)->seek(pos - start))
        return false;
    m_index = index;
    m_position = pos;
    // QIODevice has a position and a read buffer of its own, which must follow the move.
    return QIODevice::seek(pos);
}

double NetworkFormData::fraction(qint64 total) const
{
    // m_position counts bytes taken from the parts and can run ahead of pos(), since QIODevice may
    // read ahead. 256 of 1024 bytes give 0.25, which NetworkRequest turns into 0.125, as the
    // upload is half of its progress. An empty body gives 0 instead of a division by zero.
    return total > 0 ? double(m_position) / double(total) : 0.0;
}

qint64 NetworkFormData::readData(char *data, qint64 maxSize)
{
    // An abort looks like the end of the body to the reader. A readProgress slot may set it in the
    // middle of a read, but it takes effect at the next call, as the loop below does not test it.
    if (m_aborted || m_index >= m_devices.size()) {
        emit readProgress(1.0);
        return 0;
    }
    const qint64 total = size();
    if (maxSize < 1) {
        emit readProgress(fraction(total));
        return 0;
    }
    qint64 copied = 0;
    while (copied < maxSize && m_index < m_devices.size()) {
        QIODevice *device = m_devices.at(int(m_index));
        const qint64 got = device->read(data + copied, maxSize - copied);
        if (got > 0) {
            copied += got;
            m_position += got;
            emit readProgress(fraction(total));
        }
        // Each turn either copies bytes or moves to the next part, so the loop ends. The next part
        // is rewound because an earlier pass may have left it at its end, and seek() places only
        // the part it lands in.
        if (got <= 0 || device->atEnd()) {
            ++m_index;
            if (m_index < m_devices.size())
                m_devices.at(int(m_index))->seek(0);
        }
    }
    emit readProgress(fraction(total));
    return copied;
}

qint64 NetworkFormData::writeData(const char *data, qint64 maxSize)
{
    Q_UNUSED(data)
    Q_UNUSED(maxSize)
    return 0;
}

QString NetworkFormData::encodeRestValue(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return QString();
    switch (value.userType()) {
    case QMetaType::Int:
        return QString::number(value.toInt());
    case QMetaType::Double:
        // Six significant digits: 1234567.0 becomes 1.23457e+06.
        return QString::number(value.toDouble(), 'g', 6);
    case QMetaType::QVariantList:
        return encodeRestValue(value.toList());
    case QMetaType::QStringList:
        return encodeRestValue(value.toStringList());
    case QMetaType::QString:
        return value.toString();
    default:
        break;
    }
    if (value.canConvert<bool>() && value.userType() != QMetaType::QVariantMap)
        return encodeRestValue(value.toBool());
    // Maps get here and become indented JSON. What cannot form a JSON object or array gives a null
    // document, and so an empty text.
    const QJsonDocument document = QJsonDocument::fromVariant(value);
    if (document.isNull())
        return QString();
    // This overload of fromUtf8 ends the text at the first NUL byte.
    return QString::fromUtf8(document.toJson(QJsonDocument::Indented));
}

QString NetworkFormData::encodeRestValue(const QVariantList &value)
{
    QStringList parts;
    // Nested lists are flattened by the recursion: 1 and the list (2, 3) become "1,2,3".
    for (const QVariant &v : value)
        parts << encodeRestValue(v);
    return parts.join(QLatin1Char(','));
}

QString NetworkFormData::encodeRestValue(const QStringList &value)
{
    // Commas inside an item are not escaped: "a" and "b,c" become "a,b,c".
    return value.join(QLatin1Char(','));
}

QString NetworkFormData::encodeRestValue(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

QString NetworkFormData::defaultContentType(const QString &suffix)
{
    // Lower case first, so that "PNG" and "png" match alike; an unknown or empty suffix falls
    // through to the general binary type at the end.
    const QString s = suffix.toLower();
    if (s == QLatin1String("png"))
        return QStringLiteral("image/png");
    if (s == QLatin1String("jpg") || s == QLatin1String("jpeg") || s == QLatin1String("jfif"))
        return QStringLiteral("image/jpeg");
    if (s == QLatin1String("gif"))
        return QStringLiteral("image/gif");
    if (s == QLatin1String("tif") || s == QLatin1String("tiff"))
        return QStringLiteral("image/tiff");
    if (s == QLatin1String("txt") || s == QLatin1String("csv"))
        return QStringLiteral("text/plain");
    if (s == QLatin1String("zip"))
        return QStringLiteral("application/zip");
    if (s == QLatin1String("mp3") || s == QLatin1String("mpeg"))
        return QStringLiteral("audio/basic");
    if (s == QLatin1String("xml"))
        return QStringLiteral("text/xml");
    return QStringLiteral("application/octet-stream");
}
