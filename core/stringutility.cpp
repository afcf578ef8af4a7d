#include "stringutility.h"

#include "fileutility.h"

#include <QDebug>
#include <QTextCodec>
#include <QVariant>

#include <limits>

namespace {

// The longest text a QString holds: its allocation, header included, must fit in an int.
constexpr int maximumStringLength = int((std::numeric_limits<int>::max() - sizeof(QArrayData)) / sizeof(QChar)) - 1;

// Qt's decoders make room for one character per input byte; past the longest QString they abort.
bool decodable(int byteCount, const char *function)
{
    if (byteCount <= maximumStringLength)
        return true;
    qWarning() << function << "Size out of range:" << byteCount;
    return false;
}

} // namespace

QString StringUtility::toString(const QByteArray &bytes, TextEncoding encoding)
{
    switch (encoding) {
    case TextEncodingUtf8:
    case TextEncodingLatin1:
    case TextEncodingLocal8Bit:
        break;
    case TextEncodingUtf16: {
        if (bytes.isNull())
            return QString();
        // Whole code units only: a trailing odd byte is ignored.
        const char *data = bytes.constData();
        const int units = bytes.size() / 2;
        int length = 0;
        while (length < units && (data[2 * length] != 0 || data[2 * length + 1] != 0))
            ++length;
        // The codec reads unaligned bytes, takes a leading byte-order mark (either order) and
        // drops it, and uses the host's order without one, exactly as QString::fromUtf16.
        static QTextCodec *const utf16 = QTextCodec::codecForMib(1015);
        if (!decodable(2 * length, Q_FUNC_INFO))
            return QString();
        return utf16->toUnicode(data, 2 * length);
    }
    default:
        qWarning() << Q_FUNC_INFO << "Undefined encoding:" << int(encoding);
        break;
    }

    if (bytes.isNull())
        return QString();
    const int length = int(qstrnlen(bytes.constData(), uint(bytes.size())));
    if (!decodable(length, Q_FUNC_INFO))
        return QString();
    switch (encoding) {
    case TextEncodingLatin1:
        return QString::fromLatin1(bytes.constData(), length);
    case TextEncodingLocal8Bit:
        return QString::fromLocal8Bit(bytes.constData(), length);
    default:
        return QString::fromUtf8(bytes.constData(), length);
    }
}

QByteArray StringUtility::toStringData(const QString &text, TextEncoding encoding)
{
    switch (encoding) {
    case TextEncodingUtf8:
        return text.toUtf8();
    case TextEncodingLatin1:
        return text.toLatin1();
    case TextEncodingLocal8Bit:
        return text.toLocal8Bit();
    case TextEncodingUtf16: {
        int length = text.indexOf(QChar(0));
        if (length < 0)
            length = text.size();
        return QByteArray(reinterpret_cast<const char *>(text.utf16()), length * 2);
    }
    default:
        qWarning() << Q_FUNC_INFO << "Undefined encoding:" << int(encoding);
        return QByteArray();
    }
}

QByteArray StringUtility::toValueData(const QJSValue &value, TextEncoding encoding)
{
    if (value.isString())
        return toStringData(value.toString(), encoding);

    const QVariant variant = value.toVariant();
    if (value.isVariant()) {
        if (variant.canConvert<QByteArray>())
            return variant.toByteArray();
        qWarning() << Q_FUNC_INFO << "Unsupported variant type:" << variant;
        return QByteArray();
    }
    // An ArrayBuffer is no wrapped variant, but its variant holds its bytes.
    if (variant.userType() == QMetaType::QByteArray)
        return variant.toByteArray();

    qWarning() << Q_FUNC_INFO << "Unsupported data type:" << variant;
    return QByteArray();
}

QString StringUtility::readFile(const QString &path)
{
    const QByteArray bytes = FileUtility::readFile(path);
    if (bytes.isEmpty())
        return QString();
    return toString(bytes, TextEncodingUtf8);
}

bool StringUtility::writeFile(const QString &path, const QString &text)
{
    return FileUtility::writeFile(path, text.toUtf8());
}
