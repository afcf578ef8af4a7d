/*
 * Builds typed EXIF field values from Qt types and converts them back. The data sits in a private
 * object whose type code and element count are fixed at construction, and a value holds just a
 * shared pointer to its base class. Readers check the type code before casting to the subclass,
 * and answer zero, an empty container or an invalid date when type or count does not fit. Text is
 * either a plain Ascii value or Undefined bytes led by a character code, which encoding()
 * recognises and toString() uses to choose the decoder.
 */
#include "qexifvalue.h"

#include <QSharedData>
#include <QTextCodec>

#include <cstring>

// Base of the reference-counted data. The type code selects the subclass, so a subclass must pass
// the code that its readers test; a wrong one would make their static_cast invalid.
class QExifValuePrivate : public QSharedData
{
public:
    QExifValuePrivate(quint16 type, qint32 count)
        : type(type)
        , count(count)
    {
    }
    // Values delete their data through a pointer to this base, so the destructor must be virtual
    // for the vector, string or byte array in the subclass to be released.
    virtual ~QExifValuePrivate() = default;

    quint16 type;
    // Counts elements, not bytes: two rationals give 2, though each holds two 32-bit numbers.
    qint32 count;
};

namespace {

// One class body serves six field types. The count is taken from the vector, so a count of 1
// guarantees that at(0) exists.
template <typename T, quint16 code>
class VectorValuePrivate : public QExifValuePrivate
{
public:
    explicit VectorValuePrivate(const QVector<T> &values)
        : QExifValuePrivate(code, values.size())
        , values(values)
    {
    }

    QVector<T> values;
};

using QExifByteValuePrivate = VectorValuePrivate<quint8, QExifValue::Byte>;
using QExifShortValuePrivate = VectorValuePrivate<quint16, QExifValue::Short>;
using QExifLongValuePrivate = VectorValuePrivate<quint32, QExifValue::Long>;
using QExifRationalValuePrivate = VectorValuePrivate<QPair<quint32, quint32>, QExifValue::Rational>;
using QExifSignedLongValuePrivate = VectorValuePrivate<qint32, QExifValue::SignedLong>;
using QExifSignedRationalValuePrivate = VectorValuePrivate<QPair<qint32, qint32>, QExifValue::SignedRational>;

class QExifAsciiValuePrivate : public QExifValuePrivate
{
public:
    // The extra one stands for the terminating zero, which the text itself does not hold: "abc"
    // gives count 4.
    explicit QExifAsciiValuePrivate(const QString &text)
        : QExifValuePrivate(QExifValue::Ascii, text.size() + 1)
        , text(text)
    {
    }

    QString text;
};

class QExifUndefinedValuePrivate : public QExifValuePrivate
{
public:
    explicit QExifUndefinedValuePrivate(const QByteArray &bytes)
        : QExifValuePrivate(QExifValue::Undefined, bytes.size())
        , bytes(bytes)
    {
    }

    QByteArray bytes;
};

// Each code takes exactly 8 bytes. coded() writes them and encoding() compares them, so the array
// sizes and the length used in both must stay in step.
const char asciiCode[8] = {'A', 'S', 'C', 'I', 'I', 0, 0, 0};
const char jisCode[8] = {'J', 'I', 'S', 0, 0, 0, 0, 0};
const char unicodeCode[8] = {'U', 'N', 'I', 'C', 'O', 'D', 'E', 0};
const char undefinedCode[8] = {0, 0, 0, 0, 0, 0, 0, 0};

// Used for writing and for parsing. It yields 19 characters for a four-digit year, which the count
// check in toDateTime() relies on.
const QString dateTimeFormat = QStringLiteral("yyyy:MM:dd HH:mm:ss");

// One null value for the process: its own reference keeps it alive until the process ends, after
// every value that may still share it.
QExifValuePrivate *qExifValuePrivateSharedNull()
{
    static QExifValuePrivate *const null = [] {
        QExifValuePrivate *data = new QExifByteValuePrivate(QVector<quint8>());
        // The count goes from 0 to 1 here, and one QExifValue makes it 2; when that value goes it
        // falls back to 1, not to 0, so the object is not deleted.
        data->ref.ref();
        return data;
    }();
    return null;
}

template <typename P>
const P *as(const QExplicitlySharedDataPointer<QExifValuePrivate> &d, int type)
{
    // Null on a type mismatch, which lets callers test and cast in one step. P must be the
    // subclass built with this type code, because the cast itself checks nothing.
    return d->type == type ? static_cast<const P *>(d.data()) : nullptr;
}

QByteArray coded(const char (&code)[8], const QByteArray &text)
{
    // The length is given because a code can contain zero bytes: read as a C string, the ASCII
    // code would end after 5 bytes. With it, "hi" becomes 8 + 2 = 10 bytes.
    return QByteArray(code, 8) + text;
}

} // namespace

QExifValue::QExifValue()
    : d(qExifValuePrivateSharedNull())
{
}

QExifValue::QExifValue(quint8 value)
    : d(new QExifByteValuePrivate(QVector<quint8>{value}))
{
}

QExifValue::QExifValue(const QVector<quint8> &values)
    : d(new QExifByteValuePrivate(values))
{
}

QExifValue::QExifValue(quint16 value)
    : d(new QExifShortValuePrivate(QVector<quint16>{value}))
{
}

QExifValue::QExifValue(const QVector<quint16> &values)
    : d(new QExifShortValuePrivate(values))
{
}

QExifValue::QExifValue(quint32 value)
    : d(new QExifLongValuePrivate(QVector<quint32>{value}))
{
}

QExifValue::QExifValue(const QVector<quint32> &values)
    : d(new QExifLongValuePrivate(values))
{
}

QExifValue::QExifValue(const QPair<quint32, quint32> &value)
    : d(new QExifRationalValuePrivate(QVector<QPair<quint32, quint32>>{value}))
{
}

QExifValue::QExifValue(const QVector<QPair<quint32, quint32>> &values)
    : d(new QExifRationalValuePrivate(values))
{
}

QExifValue::QExifValue(qint32 value)
    : d(new QExifSignedLongValuePrivate(QVector<qint32>{value}))
{
}

QExifValue::QExifValue(const QVector<qint32> &values)
    : d(new QExifSignedLongValuePrivate(values))
{
}

QExifValue::QExifValue(const QPair<qint32, qint32> &value)
    : d(new QExifSignedRationalValuePrivate(QVector<QPair<qint32, qint32>>{value}))
{
}

QExifValue::QExifValue(const QVector<QPair<qint32, qint32>> &values)
    : d(new QExifSignedRationalValuePrivate(values))
{
}

QExifValue::QExifValue(const QByteArray &bytes)
    : d(new QExifUndefinedValuePrivate(bytes))
{
}

QExifValue::QExifValue(const QString &text, TextEncoding encoding)
    : d(qExifValuePrivateSharedNull())
{
    // The pointer still refers to the shared null here, so when Qt has no codec for JIS or UTF-16
    // the value stays null and the text is not kept.
    switch (encoding) {
    case AsciiEncoding:
        d = new QExifUndefinedValuePrivate(coded(asciiCode, text.toLatin1()));
        break;
    case JisEncoding:
        if (QTextCodec *codec = QTextCodec::codecForName("JIS X 0208"))
            d = new QExifUndefinedValuePrivate(coded(jisCode, codec->fromUnicode(text)));
        break;
    case UnicodeEncoding:
        if (QTextCodec *codec = QTextCodec::codecForName("UTF-16"))
            d = new QExifUndefinedValuePrivate(coded(unicodeCode, codec->fromUnicode(text)));
        break;
    case UndefinedEncoding:
        d = new QExifUndefinedValuePrivate(coded(undefinedCode, text.toLocal8Bit()));
        break;
    default:
        d = new QExifAsciiValuePrivate(text);
        break;
    }
}

QExifValue::QExifValue(const QDateTime &dateTime)
    : d(new QExifAsciiValuePrivate(dateTime.toString(dateTimeFormat)))
{
}

QExifValue::QExifValue(const QExifValue &other) = default;

QExifValue &QExifValue::operator=(const QExifValue &other) = default;

QExifValue::~QExifValue() = default;

bool QExifValue::operator==(const QExifValue &other) const
{
    // Compares pointers: a copy equals its source, but two values built separately from the same
    // number differ.
    return d == other.d;
}

bool QExifValue::isNull() const
{
    // A value built from an empty quint8 vector also has type Byte and count 0, yet is not null,
    // because it has an object of its own.
    return d.data() == qExifValuePrivateSharedNull();
}

int QExifValue::type() const
{
    return d->type;
}

int QExifValue::count() const
{
    return d->count;
}

QExifValue::TextEncoding QExifValue::encoding() const
{
    const auto *undefined = as<QExifUndefinedValuePrivate>(d, Undefined);
    // Needs the 8 code bytes and at least one byte of text, which also keeps memcmp inside the
    // array; bytes holding just a code give NoEncoding.
    if (!undefined || d->count < 9)
        return NoEncoding;
    const char *bytes = undefined->bytes.constData();
    if (memcmp(bytes, asciiCode, 8) == 0)
        return AsciiEncoding;
    if (memcmp(bytes, jisCode, 8) == 0)
        return JisEncoding;
    if (memcmp(bytes, unicodeCode, 8) == 0)
        return UnicodeEncoding;
    if (memcmp(bytes, undefinedCode, 8) == 0)
        return UndefinedEncoding;
    return NoEncoding;
}

quint8 QExifValue::toByte() const
{
    const auto *p = as<QExifByteValuePrivate>(d, Byte);
    return p && d->count == 1 ? p->values.at(0) : 0;
}

QVector<quint8> QExifValue::toByteVector() const
{
    const auto *p = as<QExifByteValuePrivate>(d, Byte);
    return p ? p->values : QVector<quint8>();
}

// A single Byte is widened, so 7 stored as Byte reads as 7; a Long is not narrowed and gives 0.
// toShortVector() does no widening.
quint16 QExifValue::toShort() const
{
    if (d->count != 1)
        return 0;
    if (const auto *p = as<QExifShortValuePrivate>(d, Short))
        return p->values.at(0);
    if (const auto *p = as<QExifByteValuePrivate>(d, Byte))
        return p->values.at(0);
    return 0;
}

QVector<quint16> QExifValue::toShortVector() const
{
    const auto *p = as<QExifShortValuePrivate>(d, Short);
    return p ? p->values : QVector<quint16>();
}

quint32 QExifValue::toLong() const
{
    if (d->count != 1)
        return 0;
    switch (d->type) {
    case Byte:
        return static_cast<const QExifByteValuePrivate *>(d.data())->values.at(0);
    case Short:
        return static_cast<const QExifShortValuePrivate *>(d.data())->values.at(0);
    case Long:
        return static_cast<const QExifLongValuePrivate *>(d.data())->values.at(0);
    case SignedLong:
        // Wraps modulo 2^32: a stored -1 reads as 4294967295.
        return quint32(static_cast<const QExifSignedLongValuePrivate *>(d.data())->values.at(0));
    default:
        return 0;
    }
}

QVector<quint32> QExifValue::toLongVector() const
{
    const auto *p = as<QExifLongValuePrivate>(d, Long);
    return p ? p->values : QVector<quint32>();
}

QPair<quint32, quint32> QExifValue::toRational() const
{
    const auto *p = as<QExifRationalValuePrivate>(d, Rational);
    return p && d->count == 1 ? p->values.at(0) : qMakePair(quint32(0), quint32(0));
}

QVector<QPair<quint32, quint32>> QExifValue::toRationalVector() const
{
    const auto *p = as<QExifRationalValuePrivate>(d, Rational);
    return p ? p->values : QVector<QPair<quint32, quint32>>();
}

qint32 QExifValue::toSignedLong() const
{
    if (d->count != 1)
        return 0;
    switch (d->type) {
    case Byte:
        return static_cast<const QExifByteValuePrivate *>(d.data())->values.at(0);
    case Short:
        return static_cast<const QExifShortValuePrivate *>(d.data())->values.at(0);
    case Long:
        // Values above 2147483647 turn negative: 4294967295 reads as -1.
        return qint32(static_cast<const QExifLongValuePrivate *>(d.data())->values.at(0));
    case SignedLong:
        return static_cast<const QExifSignedLongValuePrivate *>(d.data())->values.at(0);
    default:
        return 0;
    }
}

QVector<qint32> QExifValue::toSignedLongVector() const
{
    const auto *p = as<QExifSignedLongValuePrivate>(d, SignedLong);
    return p ? p->values : QVector<qint32>();
}

QPair<qint32, qint32> QExifValue::toSignedRational() const
{
    const auto *p = as<QExifSignedRationalValuePrivate>(d, SignedRational);
    return p && d->count == 1 ? p->values.at(0) : qMakePair(qint32(0), qint32(0));
}

QVector<QPair<qint32, qint32>> QExifValue::toSignedRationalVector() const
{
    const auto *p = as<QExifSignedRationalValuePrivate>(d, SignedRational);
    return p ? p->values : QVector<QPair<qint32, qint32>>();
}

// Undefined bytes come back whole, including a leading character code; Ascii text comes as Latin-1
// without the terminating zero, one byte fewer than count().
QByteArray QExifValue::toByteArray() const
{
    if (const auto *p = as<QExifUndefinedValuePrivate>(d, Undefined))
        return p->bytes;
    if (const auto *p = as<QExifAsciiValuePrivate>(d, Ascii))
        return p->text.toLatin1();
    return QByteArray();
}

QString QExifValue::toString() const
{
    if (const auto *p = as<QExifAsciiValuePrivate>(d, Ascii))
        return p->text;
    const auto *p = as<QExifUndefinedValuePrivate>(d, Undefined);
    if (!p)
        return QString();
    // Drops the character code. For fewer than 8 bytes the rest is empty, and encoding() then
    // gives NoEncoding, so the default branch returns an empty string.
    const QByteArray text = p->bytes.mid(8);
    switch (encoding()) {
    case AsciiEncoding:
        return QString::fromLatin1(text.constData(), text.size());
    case JisEncoding:
        if (QTextCodec *codec = QTextCodec::codecForName("JIS X 0208"))
            return codec->toUnicode(text);
        return QString();
    case UnicodeEncoding:
        if (QTextCodec *codec = QTextCodec::codecForName("UTF-16"))
            return codec->toUnicode(text);
        return QString::fromLocal8Bit(text.constData(), text.size());
    case UndefinedEncoding:
        return QString::fromLocal8Bit(text.constData(), text.size());
    default:
        return QString();
    }
}

QDateTime QExifValue::toDateTime() const
{
    const auto *p = as<QExifAsciiValuePrivate>(d, Ascii);
    // 19 characters plus the terminating zero make 20; text of another length is rejected before
    // parsing.
    if (!p || d->count != 20)
        return QDateTime();
    return QDateTime::fromString(p->text, dateTimeFormat);
}
