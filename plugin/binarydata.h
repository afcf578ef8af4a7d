#ifndef BINARYDATA_H
#define BINARYDATA_H

#include <QByteArray>
#include <QJSValue>
#include <QObject>
#include <QVariant>

// A byte buffer for QML: sized, filled, read and written byte by byte, and converted to and
// from text in a chosen encoding.
class BinaryData : public QObject
{
    Q_OBJECT

    Q_PROPERTY(bool isNull READ isNull NOTIFY sizeChanged)
    Q_PROPERTY(bool isEmpty READ isEmpty NOTIFY sizeChanged)
    Q_PROPERTY(int size READ size WRITE setSize NOTIFY sizeChanged)
    Q_PROPERTY(QVariant data READ data WRITE setData NOTIFY dataChanged)
    Q_PROPERTY(TextEncoding textEncoding READ textEncoding WRITE setTextEncoding NOTIFY textEncodingChanged)

public:
    // The values of StringUtility::TextEncoding; a fixed underlying type, as QML may pass any number.
    enum TextEncoding : int {
        TextEncodingUnknown = -1,
        TextEncodingUtf8 = 0,
        TextEncodingLatin1 = 1,
        TextEncodingLocal8Bit = 2,
        TextEncodingUtf16 = 3,
    };
    Q_ENUM(TextEncoding)

    // The largest buffer, 1 GiB: beyond it Qt's own conversions fail.
    static constexpr int maximumSize = 1 << 30;

    explicit BinaryData(QObject *parent = nullptr);
    explicit BinaryData(const QByteArray &bytes, QObject *parent = nullptr);

    // New objects, handed to the JavaScript engine.
    static BinaryData *fromByteArray(const QByteArray &bytes, QObject *parent = nullptr);
    static BinaryData *fromValue(const QJSValue &value, QObject *parent = nullptr);

    QByteArray bytes() const { return m_bytes; }
    bool isNull() const { return m_bytes.isNull(); }
    bool isEmpty() const { return m_bytes.isEmpty(); }
    int size() const { return m_bytes.size(); }
    void setSize(int size);
    QVariant data() const { return m_bytes; }
    void setData(const QVariant &value);
    TextEncoding textEncoding() const { return m_textEncoding; }
    void setTextEncoding(TextEncoding textEncoding);

    Q_INVOKABLE void clear();
    // Indexes are numbers truncated toward zero; QML's int would wrap large ones into range.
    Q_INVOKABLE QVariant dataAt(double index) const;
    Q_INVOKABLE bool setDataAt(double index, int byteValue);
    Q_INVOKABLE void fill(int byteValue, double size = -1);
    Q_INVOKABLE QString stringData(TextEncoding encoding = TextEncodingUtf8) const;
    Q_INVOKABLE void setStringData(const QString &string, TextEncoding encoding = TextEncodingUtf8);

signals:
    void sizeChanged();
    void dataChanged();
    void textEncodingChanged();

private:
    bool validIndex(double index) const;

    QByteArray m_bytes;
    TextEncoding m_textEncoding = TextEncodingUtf8;
};

#endif
