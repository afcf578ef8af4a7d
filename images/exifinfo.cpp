#include "exifinfo.h"

#include "fileutility.h"
#include "loggingcategories.h"

#include <QDebug>

#include <cmath>

namespace {

template <typename Tag>
QList<int> numbers(const QList<Tag> &tags)
{
    QList<int> result;
    result.reserve(tags.size());
    for (Tag tag : tags)
        result.append(int(tag));
    return result;
}

const double notANumber = std::nan("");

} // namespace

ExifInfo::ExifInfo(QObject *parent)
    : FileInfo(parent)
{
}

ExifInfo::ExifInfo(const QString &path, QObject *parent)
    : FileInfo(path, parent)
{
    loadExif();
}

// The path is compared before it is resolved, so that "~/x" set again reloads.
void ExifInfo::setFilePath(const QString &path)
{
    if (path == m_FileInfo.filePath())
        return;
    m_FileInfo.setFile(FileUtility::resolvedPath(path, true));
    loadExif();
    emit filePathChanged();
    emit exifChanged();
}

void ExifInfo::setUrl(const QUrl &url)
{
    if (url == this->url())
        return;
    m_FileInfo.setFile(FileUtility::resolvedPath(url, true));
    loadExif();
    emit filePathChanged();
    emit exifChanged();
}

bool ExifInfo::isExifValid() const
{
    return m_ExifValid;
}

QList<int> ExifInfo::imageTags() const
{
    return numbers(m_Header.imageTags());
}

QList<int> ExifInfo::extendedTags() const
{
    return numbers(m_Header.extendedTags());
}

QList<int> ExifInfo::gpsTags() const
{
    return numbers(m_Header.gpsTags());
}

double ExifInfo::gpsLatitude() const
{
    return coordinate(QExifImageHeader::GpsLatitude, QExifImageHeader::GpsLatitudeRef, QLatin1Char('S'));
}

double ExifInfo::gpsLongitude() const
{
    return coordinate(QExifImageHeader::GpsLongitude, QExifImageHeader::GpsLongitudeRef, QLatin1Char('W'));
}

// Stored as it is: the below-sea-level reference is not applied.
double ExifInfo::gpsAltitude() const
{
    if (!m_ExifValid || !m_Header.contains(QExifImageHeader::GpsAltitude))
        return notANumber;
    return toDouble(m_Header.value(QExifImageHeader::GpsAltitude));
}

QVariant ExifInfo::imageValue(int imageTag) const
{
    const auto tag = QExifImageHeader::ImageTag(quint16(imageTag));
    return imageTag == tag && m_Header.contains(tag) ? toVariant(m_Header.value(tag)) : QVariant();
}

QVariant ExifInfo::extendedValue(int extendedTag) const
{
    const auto tag = QExifImageHeader::ExifExtendedTag(quint16(extendedTag));
    return extendedTag == tag && m_Header.contains(tag) ? toVariant(m_Header.value(tag)) : QVariant();
}

QVariant ExifInfo::gpsValue(int gpsTag) const
{
    const auto tag = QExifImageHeader::GpsTag(quint16(gpsTag));
    return gpsTag == tag && m_Header.contains(tag) ? toVariant(m_Header.value(tag)) : QVariant();
}

QVariant ExifInfo::toVariant(const QExifValue &value)
{
    if (value.count() >= 2)
        return toVariantList(value);
    switch (value.type()) {
    case QExifValue::Byte:
        return int(value.toByte());
    case QExifValue::Ascii:
        return value.toString();
    case QExifValue::Short:
        return int(value.toShort());
    case QExifValue::Long:
        return value.toLong();
    case QExifValue::Rational: {
        const auto rational = value.toRational();
        return toDouble(rational.first, rational.second);
    }
    case QExifValue::Undefined:
        return value.toByteArray();
    case QExifValue::SignedLong:
        return value.toSignedLong();
    case QExifValue::SignedRational: {
        const auto rational = value.toSignedRational();
        return toDouble(rational.first, rational.second);
    }
    default:
        return QVariant();
    }
}

QVariantList ExifInfo::toVariantList(const QExifValue &value)
{
    QVariantList list;
    switch (value.type()) {
    case QExifValue::Byte:
        for (quint8 element : value.toByteVector())
            list.append(int(element));
        break;
    case QExifValue::Short:
        for (quint16 element : value.toShortVector())
            list.append(int(element));
        break;
    case QExifValue::Long:
        for (quint32 element : value.toLongVector())
            list.append(element);
        break;
    case QExifValue::SignedLong:
        for (qint32 element : value.toSignedLongVector())
            list.append(element);
        break;
    case QExifValue::Rational:
        for (const auto &element : value.toRationalVector())
            list.append(toDouble(element.first, element.second));
        break;
    case QExifValue::SignedRational:
        for (const auto &element : value.toSignedRationalVector())
            list.append(toDouble(element.first, element.second));
        break;
    case QExifValue::Ascii:
        list.append(value.toString());
        break;
    case QExifValue::Undefined:
        list.append(value.toByteArray());
        break;
    default:
        break;
    }
    return list;
}

double ExifInfo::toDouble(const QExifValue &value)
{
    if (value.count() != 1)
        return notANumber;
    switch (value.type()) {
    case QExifValue::Byte:
    case QExifValue::Short:
    case QExifValue::Long:
        return value.toLong();
    case QExifValue::SignedLong:
        return value.toSignedLong();
    case QExifValue::Rational: {
        const auto rational = value.toRational();
        return toDouble(rational.first, rational.second);
    }
    case QExifValue::SignedRational: {
        const auto rational = value.toSignedRational();
        return toDouble(rational.first, rational.second);
    }
    default:
        return notANumber;
    }
}

double ExifInfo::toDecimalDegrees(const QExifValue &value)
{
    if (value.type() != QExifValue::Rational || value.count() < 3)
        return notANumber;
    const auto parts = value.toRationalVector();
    return toDouble(parts.at(0).first, parts.at(0).second) + toDouble(parts.at(1).first, parts.at(1).second) / 60
           + toDouble(parts.at(2).first, parts.at(2).second) / 3600;
}

double ExifInfo::toDouble(quint32 numerator, quint32 denominator)
{
    return double(numerator) / double(denominator);
}

double ExifInfo::toDouble(qint32 numerator, qint32 denominator)
{
    return double(numerator) / double(denominator);
}

// Only regular files are read (the reader checks), so a FIFO never blocks the setter.
void ExifInfo::loadExif()
{
    m_Header.clear();
    m_ExifValid = false;
    if (m_FileInfo.exists())
        m_ExifValid = m_Header.loadFromJpeg(m_FileInfo.filePath());
}

void ExifInfo::log()
{
    if (!m_ExifValid) {
        qCDebug(FRAMEWORK_FILE) << Q_FUNC_INFO << "No EXIF info";
        return;
    }
    qCDebug(FRAMEWORK_FILE) << Q_FUNC_INFO << "Image tags";
    for (QExifImageHeader::ImageTag tag : m_Header.imageTags()) {
        const QExifValue value = m_Header.value(tag);
        qCDebug(FRAMEWORK_FILE) << "imageTag" << int(tag) << "type" << value.type() << "count" << value.count() << "="
                                << toVariant(value);
    }
    qCDebug(FRAMEWORK_FILE) << Q_FUNC_INFO << "Extended tags";
    for (QExifImageHeader::ExifExtendedTag tag : m_Header.extendedTags()) {
        const QExifValue value = m_Header.value(tag);
        qCDebug(FRAMEWORK_FILE) << "extendedTag" << int(tag) << "type" << value.type() << "count" << value.count()
                                << "=" << toVariant(value);
    }
    qCDebug(FRAMEWORK_FILE) << Q_FUNC_INFO << "GPS tags";
    for (QExifImageHeader::GpsTag tag : m_Header.gpsTags()) {
        const QExifValue value = m_Header.value(tag);
        qCDebug(FRAMEWORK_FILE) << "gpsTag" << int(tag) << "type" << value.type() << "count" << value.count() << "="
                                << toVariant(value);
    }
}

double ExifInfo::coordinate(QExifImageHeader::GpsTag tag, QExifImageHeader::GpsTag refTag, QChar negative) const
{
    if (!m_ExifValid || !m_Header.contains(tag))
        return notANumber;
    const double degrees = toDecimalDegrees(m_Header.value(tag));
    return m_Header.value(refTag).toString().startsWith(negative) ? -degrees : degrees;
}
