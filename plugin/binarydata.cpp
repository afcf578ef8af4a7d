#include "binarydata.h"

#include "loggingcategories.h"
#include "stringutility.h"

#include <QQmlEngine>

#include <cmath>
#include <cstring>
#include <new>

namespace {

// Runs an allocating step; an allocation failure leaves the bytes as they were.
template<typename Step>
bool allocated(Step step)
{
    try {
        step();
        return true;
    } catch (const std::bad_alloc &) {
        return false;
    }
}

// Resizes with the added bytes set to 0.
bool resized(QByteArray &bytes, int size)
{
    const int oldSize = bytes.size();
    if (!allocated([&] { bytes.resize(size); }))
        return false;
    if (size > oldSize)
        std::memset(bytes.data() + oldSize, 0, static_cast<size_t>(size - oldSize));
    return true;
}

// The most bytes a text of this length can take in the encoding.
qint64 encodedSizeBound(const QString &text, int encoding)
{
    switch (encoding) {
    case StringUtility::TextEncodingUtf8:
    case StringUtility::TextEncodingLocal8Bit:
        return qint64(text.size()) * 3;
    case StringUtility::TextEncodingUtf16:
        return qint64(text.size()) * 2;
    default:
        return text.size();
    }
}

} // namespace

BinaryData::BinaryData(QObject *parent)
    : QObject(parent)
{
}

BinaryData::BinaryData(const QByteArray &bytes, QObject *parent)
    : QObject(parent)
    , m_bytes(bytes)
{
}

BinaryData *BinaryData::fromByteArray(const QByteArray &bytes, QObject *parent)
{
    auto *binaryData = new BinaryData(bytes, parent);
    QQmlEngine::setObjectOwnership(binaryData, QQmlEngine::JavaScriptOwnership);
    return binaryData;
}

BinaryData *BinaryData::fromValue(const QJSValue &value, QObject *parent)
{
    const qint64 bound = value.isString() ? encodedSizeBound(value.toString(), TextEncodingUtf8) : 0;
    QByteArray bytes;
    if (bound > maximumSize
        || !allocated([&] { bytes = StringUtility::toValueData(value, StringUtility::TextEncodingUtf8); })
        || bytes.size() > maximumSize) {
        qCWarning(FRAMEWORK_CORE) << Q_FUNC_INFO << "Size out of range:" << qMax<qint64>(bound, bytes.size());
        bytes = QByteArray();
    }
    return fromByteArray(bytes, parent);
}

void BinaryData::setSize(int size)
{
    if (size == m_bytes.size())
        return;
    if (size < 0 || size > maximumSize || !resized(m_bytes, size)) {
        qCWarning(FRAMEWORK_CORE) << Q_FUNC_INFO << "Size out of range:" << size;
        return;
    }
    emit sizeChanged();
}

void BinaryData::setData(const QVariant &value)
{
    QByteArray bytes;
    bool converted = false;
    if (value.canConvert<QByteArray>()) {
        const qint64 bound = value.userType() == QMetaType::QString ? encodedSizeBound(value.toString(), TextEncodingUtf8)
                                                                    : 0;
        if (bound > maximumSize || !allocated([&] { bytes = value.toByteArray(); }) || bytes.size() > maximumSize) {
            qCWarning(FRAMEWORK_CORE) << Q_FUNC_INFO << "Size out of range:" << qMax<qint64>(bound, bytes.size());
            return;
        }
        converted = true;
    } else if (value.canConvert<QString>()) {
        const QString text = value.toString();
        const qint64 bound = encodedSizeBound(text, m_textEncoding);
        if (bound > maximumSize || !allocated([&] {
                bytes = StringUtility::toStringData(text, StringUtility::TextEncoding(m_textEncoding));
            })) {
            qCWarning(FRAMEWORK_CORE) << Q_FUNC_INFO << "Size out of range:" << bound;
            return;
        }
        converted = true;
    }
    if (!converted) {
        qCWarning(FRAMEWORK_CORE) << Q_FUNC_INFO << "Unsupported:" << value;
        return;
    }
    m_bytes = bytes;
    emit dataChanged();
    emit sizeChanged();
}

void BinaryData::setTextEncoding(TextEncoding textEncoding)
{
    if (textEncoding == m_textEncoding)
        return;
    m_textEncoding = textEncoding;
    emit textEncodingChanged();
}

void BinaryData::clear()
{
    m_bytes = QByteArray();
    emit dataChanged();
    emit sizeChanged();
}

bool BinaryData::validIndex(double index) const
{
    return std::isfinite(index) && std::trunc(index) >= 0 && std::trunc(index) < m_bytes.size();
}

// An invalid variant reads as undefined in QML; a QJSValue result costs far more per call.
QVariant BinaryData::dataAt(double index) const
{
    if (!validIndex(index)) {
        qCWarning(FRAMEWORK_CORE) << Q_FUNC_INFO << "Index out of range:" << index;
        return QVariant();
    }
    return static_cast<int>(static_cast<signed char>(m_bytes.at(static_cast<int>(index))));
}

bool BinaryData::setDataAt(double index, int byteValue)
{
    if (!validIndex(index)) {
        qCWarning(FRAMEWORK_CORE) << Q_FUNC_INFO << "Index out of range:" << index;
        return false;
    }
    m_bytes[static_cast<int>(index)] = static_cast<char>(byteValue & 0xff);
    emit dataChanged();
    return true;
}

void BinaryData::fill(int byteValue, double size)
{
    // The signature QML callers have always seen in this line.
    qCDebug(FRAMEWORK_CORE) << "void BinaryData::fill(int, int)" << "byteValue:" << byteValue << "size:" << size;
    if (!std::isfinite(size) || size < -1 || size > maximumSize) {
        qCWarning(FRAMEWORK_CORE) << "void BinaryData::fill(int, int)" << "Size out of range:" << size;
        return;
    }
    const int newSize = static_cast<int>(size);
    if (newSize >= 0 && !resized(m_bytes, newSize)) {
        qCWarning(FRAMEWORK_CORE) << "void BinaryData::fill(int, int)" << "Size out of range:" << size;
        return;
    }
    m_bytes.fill(static_cast<char>(byteValue & 0xff));
    if (newSize >= 0)
        emit sizeChanged();
    emit dataChanged();
}

QString BinaryData::stringData(TextEncoding encoding) const
{
    return StringUtility::toString(m_bytes, StringUtility::TextEncoding(encoding));
}

void BinaryData::setStringData(const QString &string, TextEncoding encoding)
{
    if (string.isNull()) {
        if (m_bytes.isNull())
            return;
        m_bytes = QByteArray();
        emit dataChanged();
        emit sizeChanged();
        return;
    }
    if (encoding < 0)
        encoding = m_textEncoding;
    const qint64 bound = encodedSizeBound(string, encoding);
    QByteArray bytes;
    if (bound > maximumSize
        || !allocated([&] { bytes = StringUtility::toStringData(string, StringUtility::TextEncoding(encoding)); })) {
        qCWarning(FRAMEWORK_CORE) << Q_FUNC_INFO << "Size out of range:" << bound;
        return;
    }
    m_bytes = bytes;
    emit dataChanged();
    emit sizeChanged();
}
