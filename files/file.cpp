#include "file.h"

#include "fileutility.h"
#include "loggingcategories.h"
#include "stringutility.h"

#include <QDebug>
#include <QtEndian>

#include <sys/stat.h>

File::File(QObject *parent)
    : OmbrixObject(parent)
{
    connectSignals();
}

File::File(const QString &path, QObject *parent)
    : OmbrixObject(parent)
    , m_File(FileUtility::resolvedPath(path, true))
{
    connectSignals();
}

File::File(const QUrl &url, QObject *parent)
    : OmbrixObject(parent)
    , m_File(FileUtility::resolvedPath(url, true))
{
    connectSignals();
}

File::~File()
{
    close();
}

void File::connectSignals()
{
    connect(&m_File, &QFile::bytesWritten, this, &File::onBytesWritten);
}

// Every open mode change is followed by a position change, in this order for every observer.
void File::emitOpenModeChanged()
{
    emit openModeChanged();
    emit positionChanged();
}

QString File::path() const
{
    return m_File.fileName();
}

void File::setPath(const QString &path)
{
    qCDebug(FRAMEWORK_FILE) << Q_FUNC_INFO << path;
    if (m_File.isOpen()) {
        qCWarning(FRAMEWORK_FILE) << Q_FUNC_INFO << "File is open:" << m_File.fileName();
        return;
    }
    const QString resolved = FileUtility::resolvedPath(path, true);
    if (resolved == m_File.fileName())
        return;
    m_File.setFileName(resolved);
    emit pathChanged();
}

QUrl File::url() const
{
    return FileUtility::pathUrl(path());
}

void File::setUrl(const QUrl &url)
{
    if (url == this->url())
        return;
    setPath(FileUtility::resolvedPath(url, true));
}

int File::openMode() const
{
    return static_cast<int>(m_File.openMode());
}

bool File::isReadable() const
{
    return m_File.isReadable();
}

bool File::isWritable() const
{
    return m_File.isWritable();
}

bool File::textMode() const
{
    return m_File.isTextModeEnabled();
}

void File::setTextMode(bool on)
{
    if (on == m_File.isTextModeEnabled())
        return;
    m_File.setTextModeEnabled(on);
    emitOpenModeChanged();
}

int File::textEncoding() const
{
    return m_TextEncoding;
}

void File::setTextEncoding(int encoding)
{
    if (encoding == m_TextEncoding)
        return;
    m_TextEncoding = encoding;
    emit textEncodingChanged();
}

int File::error() const
{
    return m_File.error();
}

QString File::errorString() const
{
    return m_File.errorString();
}

qint64 File::position() const
{
    return m_File.pos();
}

void File::setPosition(qint64 position)
{
    if (m_File.seek(position))
        emit positionChanged();
    else
        emit errorChanged();
}

bool File::atEnd() const
{
    return m_File.atEnd();
}

bool File::exists() const
{
    return m_File.exists();
}

bool File::open(int openMode)
{
    if (!m_File.open(QIODevice::OpenMode(openMode))) {
        emit errorChanged();
        return false;
    }
    emit pathChanged();
    emitOpenModeChanged();
    return true;
}

void File::close()
{
    if (!m_File.isOpen())
        return;
    // The final flush happens here; a failure in it is the only news of a lost write.
    m_File.close();
    emitOpenModeChanged();
    if (m_File.error() != QFileDevice::NoError)
        emit errorChanged();
}

bool File::flush()
{
    if (!m_File.flush()) {
        emit errorChanged();
        return false;
    }
    emit positionChanged();
    return true;
}

bool File::reset()
{
    if (!m_File.reset()) {
        emit errorChanged();
        return false;
    }
    emit positionChanged();
    return true;
}

QString File::readLine()
{
    if (!m_File.isOpen()) {
        qCWarning(FRAMEWORK_FILE) << Q_FUNC_INFO << "File not open";
        return QString();
    }
    const QByteArray bytes = m_TextEncoding == StringUtility::TextEncodingUtf16 ? readUtf16Line()
                                                                               : m_File.readLine();
    const QString text = StringUtility::toString(bytes, static_cast<StringUtility::TextEncoding>(m_TextEncoding));
    emit positionChanged();
    return text;
}

// A line of UTF-16 ends with the code unit U+000A, not with the first 0x0A byte. The device's
// text mode would strip every 0x0D byte, so it is off while reading; in text mode a CR unit
// before the LF is dropped instead.
QByteArray File::readUtf16Line()
{
    const bool textMode = m_File.isTextModeEnabled();
    m_File.setTextModeEnabled(false);

    QByteArray line;
    bool complete = false;
    char unit[2];
    while (!complete && m_File.getChar(&unit[0])) {
        line.append(unit[0]);
        if (!m_File.getChar(&unit[1]))
            break;
        line.append(unit[1]);
        complete = qFromUnaligned<quint16>(unit) == 0x000A;
    }

    m_File.setTextModeEnabled(textMode);
    if (textMode && complete && line.size() >= 4
        && qFromUnaligned<quint16>(line.constData() + line.size() - 4) == 0x000D) {
        line.remove(line.size() - 4, 2);
    }
    return line;
}

void File::writeLine(const QString &text)
{
    writeBytes(StringUtility::toStringData(text + QLatin1Char('\n'),
                                           static_cast<StringUtility::TextEncoding>(m_TextEncoding)));
}

// A block too large for the device's buffer goes to the system at once, and a full disk or a size
// limit takes only part of it without an error. Writing the rest shows the failure in error.
void File::writeBytes(const QByteArray &bytes)
{
    qint64 done = 0;
    while (done < bytes.size()) {
        const qint64 written = m_File.write(bytes.constData() + done, bytes.size() - done);
        if (written <= 0)
            return;
        done += written;
    }
}

QVariant File::read(qint64 length)
{
    return QVariant(m_File.read(length));
}

QVariant File::readAll()
{
    // Only a regular file has an end to read to: a device never ends, a FIFO or tty blocks.
    // A resource has no handle and always an end.
    const int handle = m_File.isOpen() ? m_File.handle() : -1;
    struct stat st;
    if (handle >= 0 && (::fstat(handle, &st) != 0 || !S_ISREG(st.st_mode))) {
        qCWarning(FRAMEWORK_FILE) << Q_FUNC_INFO << "Not a regular file:" << m_File.fileName();
        return QVariant(QByteArray());
    }
    return QVariant(m_File.readAll());
}

void File::write(const QJSValue &data)
{
    const QByteArray bytes = StringUtility::toValueData(data, static_cast<StringUtility::TextEncoding>(m_TextEncoding));
    if (!bytes.isEmpty())
        writeBytes(bytes);
}

void File::onBytesWritten(qint64 bytes)
{
    Q_UNUSED(bytes)
    emit positionChanged();
}
