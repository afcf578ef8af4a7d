#ifndef QEXIFVALUE_H
#define QEXIFVALUE_H

#include <QByteArray>
#include <QDateTime>
#include <QExplicitlySharedDataPointer>
#include <QPair>
#include <QString>
#include <QVector>

class QExifValuePrivate;

// The typed value of one EXIF (TIFF) field: a field type and its elements. Values are implicitly
// shared and never change after construction.
class QExifValue
{
public:
    enum Type {
        Byte = 1,
        Ascii = 2,
        Short = 3,
        Long = 4,
        Rational = 5,
        Undefined = 7,
        SignedLong = 9,
        SignedRational = 10
    };

    // How text is kept: a plain Ascii value, or an Undefined value that starts with an 8-byte
    // character code. Any other number is taken as NoEncoding.
    enum TextEncoding : int {
        NoEncoding,
        AsciiEncoding,
        JisEncoding,
        UnicodeEncoding,
        UndefinedEncoding
    };

    QExifValue();
    QExifValue(quint8 value);
    QExifValue(const QVector<quint8> &values);
    QExifValue(quint16 value);
    QExifValue(const QVector<quint16> &values);
    QExifValue(quint32 value);
    QExifValue(const QVector<quint32> &values);
    QExifValue(const QPair<quint32, quint32> &value);
    QExifValue(const QVector<QPair<quint32, quint32>> &values);
    QExifValue(qint32 value);
    QExifValue(const QVector<qint32> &values);
    QExifValue(const QPair<qint32, qint32> &value);
    QExifValue(const QVector<QPair<qint32, qint32>> &values);
    QExifValue(const QByteArray &bytes);
    QExifValue(const QString &text, TextEncoding encoding = NoEncoding);
    QExifValue(const QDateTime &dateTime);
    QExifValue(const QExifValue &other);
    QExifValue &operator=(const QExifValue &other);
    ~QExifValue();

    // Identity: true only for values that share their data.
    bool operator==(const QExifValue &other) const;

    bool isNull() const;
    int type() const;
    int count() const;
    TextEncoding encoding() const;

    quint8 toByte() const;
    QVector<quint8> toByteVector() const;
    quint16 toShort() const;
    QVector<quint16> toShortVector() const;
    quint32 toLong() const;
    QVector<quint32> toLongVector() const;
    QPair<quint32, quint32> toRational() const;
    QVector<QPair<quint32, quint32>> toRationalVector() const;
    qint32 toSignedLong() const;
    QVector<qint32> toSignedLongVector() const;
    QPair<qint32, qint32> toSignedRational() const;
    QVector<QPair<qint32, qint32>> toSignedRationalVector() const;
    QByteArray toByteArray() const;
    QString toString() const;
    QDateTime toDateTime() const;

private:
    QExplicitlySharedDataPointer<QExifValuePrivate> d;
};

#endif
