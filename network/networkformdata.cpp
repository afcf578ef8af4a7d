#include "networkformdata.h"

#include "networkfilepart.h"

#include <QDebug>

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
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || flags < 0
        || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) < 0
        || !file->open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    return true;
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

void NetworkFormData::clear()
{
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
    m_index = 0;
    m_position = 0;
}

bool NetworkFormData::isSequential() const
{
    return false;
}

qint64 NetworkFormData::size() const
{
    qint64 total = 0;
    for (QIODevice *device : m_devices)
        total += device->size();
    return total;
}

bool NetworkFormData::seek(qint64 pos)
{
    if (pos < 0 || pos > size())
        return false;
    qint64 start = 0;
    int index = 0;
    for (; index < m_devices.size(); ++index) {
        const qint64 partSize = m_devices.at(index)->size();
        if (pos < start + partSize)
            break;
        start += partSize;
    }
    if (index < m_devices.size() && !m_devices.at(index)->seek(pos - start))
        return false;
    m_index = index;
    m_position = pos;
    return QIODevice::seek(pos);
}

double NetworkFormData::fraction(qint64 total) const
{
    return total > 0 ? double(m_position) / double(total) : 0.0;
}

qint64 NetworkFormData::readData(char *data, qint64 maxSize)
{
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
