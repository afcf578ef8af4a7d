#ifndef NETWORKFILEPART_H
#define NETWORKFILEPART_H

#include <QIODevice>

// A read-only window over an open device: `size` bytes from `offset` (-1: to the end).
class NetworkFilePart : public QIODevice
{
    Q_OBJECT

public:
    NetworkFilePart(QIODevice *device, qint64 offset, qint64 size);

    bool isSequential() const override;
    qint64 size() const override;
    bool seek(qint64 pos) override;

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *data, qint64 maxSize) override;

private:
    qint64 end() const;

    QIODevice *m_device;
    qint64 m_offset;
    qint64 m_size;
};

#endif
