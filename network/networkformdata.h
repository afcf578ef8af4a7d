#ifndef NETWORKFORMDATA_H
#define NETWORKFORMDATA_H

#include <QBuffer>
#include <QFile>
#include <QIODevice>
#include <QList>

class NetworkFilePart;

// A read-only device that streams a list of parts (bytes, files, file slices) as one body.
// It can be repositioned, so a transport may send it again from the start.
class NetworkFormData : public QIODevice
{
    Q_OBJECT

public:
    explicit NetworkFormData(QObject *parent = nullptr);
    ~NetworkFormData() override;

    bool append(const QByteArray &bytes);
    bool appendDevice(QIODevice *device);
    // loggedPath stands for the path in the log line (a masked text for a secret field).
    bool appendPath(const QString &path, qint64 offset = 0, qint64 size = -1, const QString &loggedPath = QString());
    void clear();

    bool isAborted() const { return m_aborted; }
    void setAborted(bool aborted) { m_aborted = aborted; }

    bool isSequential() const override;
    qint64 size() const override;
    bool seek(qint64 pos) override;

signals:
    void readProgress(double progress);

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *data, qint64 maxSize) override;

private:
    double fraction(qint64 total) const;

    QList<QIODevice *> m_devices;
    QList<QBuffer *> m_buffers;
    QList<QFile *> m_files;
    QList<NetworkFilePart *> m_fileParts;
    QList<QByteArray *> m_byteArrays;
    qint64 m_index = 0;
    qint64 m_position = 0;
    bool m_aborted = false;
};

#endif
