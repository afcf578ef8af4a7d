#ifndef NETWORKFORMDATA_H
#define NETWORKFORMDATA_H

#include <QBuffer>
#include <QFile>
#include <QIODevice>
#include <QList>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

class NetworkFilePart;

// A read-only device that streams a list of parts (bytes, files, file slices) as one body, and
// lays a form out as such a list in multipart/form-data. It can be repositioned, so a transport
// may send it again from the start.
class NetworkFormData : public QIODevice
{
    Q_OBJECT

public:
    // The caller's redaction rule: the text that stands for a field's value in log lines and
    // errors (masked for a secret name).
    using ShownValue = QString (*)(const QString &name, const QString &value);

    explicit NetworkFormData(QObject *parent = nullptr);
    ~NetworkFormData() override;

    bool append(const QByteArray &bytes);
    bool appendDevice(QIODevice *device);
    // loggedPath stands for the path in the log line (a masked text for a secret field).
    bool appendPath(const QString &path, qint64 offset = 0, qint64 size = -1, const QString &loggedPath = QString());
    // The multipart/form-data body of a form: a part for each plain field, then one for each file
    // that a value starting with uploadPrefix names (a path and ";type=", ";filename=", ";offset="
    // and ";size=" pieces), both in key order, then the closing delimiter. False when a file cannot
    // be opened; failedPath then holds its path as shown.
    bool appendForm(const QVariantMap &form, const QString &uploadPrefix, ShownValue shown, QString *failedPath);
    // The Content-Type of the body appendForm built; it carries the boundary.
    QString contentType() const;
    void clear();

    bool isAborted() const { return m_aborted; }
    void setAborted(bool aborted) { m_aborted = aborted; }

    bool isSequential() const override;
    qint64 size() const override;
    bool seek(qint64 pos) override;

    // The text of a form value.
    static QString encodeRestValue(const QVariant &value);
    static QString encodeRestValue(const QVariantList &value);
    static QString encodeRestValue(const QStringList &value);
    static QString encodeRestValue(bool value);
    // The MIME type of a file part from the file's suffix.
    static QString defaultContentType(const QString &suffix);

signals:
    void readProgress(double progress);

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *data, qint64 maxSize) override;

private:
    QByteArray delimiter() const;
    void appendField(const QString &name, const QString &text);
    bool appendFile(const QString &name, const QString &reference, ShownValue shown, QString *failedPath);
    double fraction(qint64 total) const;

    QList<QIODevice *> m_devices;
    QList<QBuffer *> m_buffers;
    QList<QFile *> m_files;
    QList<NetworkFilePart *> m_fileParts;
    QList<QByteArray *> m_byteArrays;
    qint64 m_index = 0;
    qint64 m_position = 0;
    bool m_aborted = false;
    QString m_boundary;
};

#endif
