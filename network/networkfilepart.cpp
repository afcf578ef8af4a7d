/*
 * Maps positions in a slice onto a wrapped device by adding a fixed offset. Reads continue from
 * the wrapped device's own position, so nothing else may move that device between a seek and a
 * read.
 */
#include "networkfilepart.h"

NetworkFilePart::NetworkFilePart(QIODevice *device, qint64 offset, qint64 size)
    : QIODevice(device)
    , m_device(device)
    , m_offset(qMax<qint64>(offset, 0))
    , m_size(size < -1 ? 0 : size)
{
    open(QIODevice::ReadOnly);
    if (m_device && m_offset >= 1)
        m_device->seek(m_offset);
}

bool NetworkFilePart::isSequential() const
{
    return false;
}

qint64 NetworkFilePart::end() const
{
    // With a 100-byte device and offset 40, size 30 ends at 70, while size 80 reaches past the 60
    // bytes left and ends at 100.
    const qint64 deviceSize = m_device->size();
    // Compared as a distance: offset + size may not fit in 64 bits.
    if (m_size == -1 || m_size >= deviceSize - m_offset)
        return deviceSize;
    return m_offset + m_size;
}

qint64 NetworkFilePart::size() const
{
    if (!m_device || m_offset >= m_device->size())
        return 0;
    return end() - m_offset;
}

bool NetworkFilePart::seek(qint64 pos)
{
    if (!m_device || pos < 0 || pos > size())
        return false;
    if (!m_device->seek(m_offset + pos))
        return false;
    return QIODevice::seek(pos);
}

qint64 NetworkFilePart::readData(char *data, qint64 maxSize)
{
    if (!m_device)
        return 0;
    const qint64 position = m_device->pos();
    const qint64 stop = end();
    if (position >= stop)
        return 0;
    const qint64 got = m_device->read(data, qMin(maxSize, stop - position));
    // A read error of -1 becomes 0, so the reader sees an end of data.
    return qMax<qint64>(got, 0);
}

qint64 NetworkFilePart::writeData(const char *data, qint64 maxSize)
{
    Q_UNUSED(data)
    Q_UNUSED(maxSize)
    return 0;
}
