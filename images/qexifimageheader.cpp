/*
 * Reads, edits and writes the EXIF data of a JPEG. Loading walks the JPEG's segments to the EXIF
 * one, checks its TIFF header and decodes its directories into one value map each for image,
 * extended and GPS tags, with the thumbnail kept as JPEG bytes. Getters and setters work on those
 * maps. Saving first adds up the sizes of the directories, since an offset must be known before it
 * is written, then serializes them and puts the result into the JPEG's bytes. The cached size is
 * shared by these paths, and a change to the content must reset it to -1.
 */
#include "qexifimageheader.h"

#include "fileutility.h"

#include <QBuffer>
#include <QDataStream>
#include <QFileInfo>
#include <QDebug>
#include <QFile>
#include <QImageReader>
#include <QMap>
#include <QTransform>
#include <QtEndian>


namespace {

using TagMap = QMap<quint16, QExifValue>;

// A thumbnail side beyond this is refused before decoding: a few hundred bytes can declare an
// image that takes gigabytes and seconds to decode.
const int maxThumbnailSide = 4096;

// Thumbnail directory tags.
const quint16 thumbnailCompressionTag = 259;
const quint16 thumbnailOrientationTag = 274;
const quint16 thumbnailXResolutionTag = 282;
const quint16 thumbnailYResolutionTag = 283;
const quint16 thumbnailResolutionUnitTag = 296;

// The most payload a segment's 16-bit length can describe.
const int maxSegmentPayload = 65533;

// The bytes of a value that do not fit its entry's four-byte field.
quint32 outOfLineSize(const QExifValue &value)
{
    // The result is the whole size of such a value, not the excess over four bytes: three Shorts
    // give 6, while two fit the field and give 0. Layout and writing both depend on it, so a new
    // type must be handled here, in writeExifHeader and in writeExifValue.
    const quint32 count = quint32(value.count());
    switch (value.type()) {
    case QExifValue::Byte:
    case QExifValue::Ascii:
    case QExifValue::Undefined:
        return count > 4 ? count : 0;
    case QExifValue::Short:
        return count > 2 ? 2 * count : 0;
    case QExifValue::Long:
    case QExifValue::SignedLong:
        return count > 1 ? 4 * count : 0;
    case QExifValue::Rational:
    case QExifValue::SignedRational:
        return 8 * count;
    default:
        return 0;
    }
}

// The bytes of a Byte, Ascii (with its terminating NUL) or Undefined value.
QByteArray valueBytes(const QExifValue &value)
{
    switch (value.type()) {
    case QExifValue::Byte: {
        const QVector<quint8> bytes = value.toByteVector();
        return QByteArray(reinterpret_cast<const char *>(bytes.constData()), bytes.size());
    }
    case QExifValue::Ascii:
        // The offsets are laid out from value.count(), so the bytes returned here must be exactly
        // that many, the NUL included; otherwise the values written after this one would not lie
        // at their offsets.
        return value.toString().toLatin1() + '\0';
    default:
        return value.toByteArray();
    }
}

// One segment of a JPEG in memory: marker, length and payload must all lie inside the data,
// and the length counts at least itself.
bool segmentAt(const QByteArray &data, int pos, quint16 *marker, int *payloadLength)
{
    if (pos < 0 || data.size() - pos < 4)
        return false;
    const uchar *p = reinterpret_cast<const uchar *>(data.constData()) + pos;
    *marker = qFromBigEndian<quint16>(p);
    const int length = qFromBigEndian<quint16>(p + 2);
    // The length runs from its own field, two bytes past pos. With pos 2 and length 16 the data
    // must hold at least 20 bytes, and the payload is the 14 bytes from pos + 4.
    if (length < 2 || data.size() - pos - 2 < length)
        return false;
    *payloadLength = length - 2;
    return true;
}

// The payload may be at most maxSegmentPayload bytes: 65533 plus the two of the length field is
// 65535, the largest value the field holds. Callers must see to that, as a larger sum would be cut
// to 16 bits.
QByteArray segmentHeader(quint16 marker, int payloadLength)
{
    uchar bytes[4];
    qToBigEndian<quint16>(marker, bytes);
    qToBigEndian<quint16>(quint16(payloadLength + 2), bytes + 2);
    return QByteArray(reinterpret_cast<const char *>(bytes), 4);
}

// One 12-byte directory entry.
struct ExifIfdHeader
{
    quint16 tag = 0;
    quint16 type = 0;
    quint32 count = 0;
    // The value-or-offset field as it stands in the file.
    uchar field[4] = {0, 0, 0, 0};
};

// TIFF data in memory with its byte order; every read is checked against the end of the data.
class TiffData
{
public:
    // m_bytes points into the buffer that m_data shares, so m_data must stay unmodified for as
    // long as the pointer is used. Offsets are 64-bit, so sums such as a 32-bit offset plus 12
    // times an entry number do not wrap.
    TiffData(const QByteArray &data, bool littleEndian)
        : m_data(data)
        , m_bytes(reinterpret_cast<const uchar *>(data.constData()))
        , m_size(quint64(data.size()))
        , m_littleEndian(littleEndian)
    {
    }

    // The bytes from offset to the end; none for an offset past it.
    quint64 available(quint64 offset) const { return offset < m_size ? m_size - offset : 0; }
    const uchar *at(quint64 offset) const { return m_bytes + offset; }
    const QByteArray &bytes() const { return m_data; }

    quint16 u16(const uchar *p) const { return m_littleEndian ? qFromLittleEndian<quint16>(p) : qFromBigEndian<quint16>(p); }
    quint32 u32(const uchar *p) const { return m_littleEndian ? qFromLittleEndian<quint32>(p) : qFromBigEndian<quint32>(p); }
    quint16 u16At(quint64 offset) const { return available(offset) >= 2 ? u16(at(offset)) : 0; }
    quint32 u32At(quint64 offset) const { return available(offset) >= 4 ? u32(at(offset)) : 0; }

private:
    QByteArray m_data;
    const uchar *m_bytes;
    quint64 m_size;
    bool m_littleEndian;
};

} // namespace

// The content of one header and the code that turns it into TIFF bytes and back. QExifImageHeader
// changes the maps and the thumbnail directly, so its changing methods also have to reset size.
class QExifImageHeaderPrivate
{
public:
    QList<ExifIfdHeader> readIfdHeaders(const TiffData &data, quint64 offset, quint32 *nextOffset) const;
    QExifValue readIfdValue(const TiffData &data, const ExifIfdHeader &header) const;
    TagMap readIfdValues(const TiffData &data, const QList<ExifIfdHeader> &headers) const;
    TagMap readIfdValues(const TiffData &data, const QExifValue &pointer) const;

    quint32 sizeOf(const QExifValue &value) const { return 12 + outOfLineSize(value); }
    template <typename Map>
    quint32 calculateSize(const Map &values) const;
    quint32 writeExifHeader(QDataStream &stream, quint16 tag, const QExifValue &value, quint32 offset) const;
    void writeExifValue(QDataStream &stream, const QExifValue &value) const;
    // Writes one directory at offset: its entries, a next-directory offset and their data.
    void writeIfd(QDataStream &stream, const TagMap &values, quint32 offset, quint32 nextOffset) const;
    // The image tags as written: the pointer tags are the writer's own.
    TagMap writtenImageValues() const;
    // The offset changes only a value, never the size, because a single Long sits inside its
    // entry. So the directory can be measured with 0 and written with the real offset.
    TagMap thumbnailValues(quint32 jpegOffset) const;
    QByteArray serialize() const;
    // The new JPEG content with this header as its EXIF segment, or nothing when the data is not
    // a JPEG that can take it.
    QByteArray embedded(const QByteArray &jpeg) const;

    // Every load starts empty, thumbnail values included: those of an earlier file never
    // describe this one.
    void startLoad()
    {
        clearContent();
        thumbnailXResolution = thumbnailYResolution = QExifValue();
        thumbnailResolutionUnit = thumbnailOrientation = QExifValue();
    }

    void clearContent()
    {
        imageIfdValues.clear();
        exifIfdValues.clear();
        gpsIfdValues.clear();
        thumbnailData.clear();
        size = -1;
    }

    // 1 is little-endian ("II"), 0 is big-endian ("MM"). Taken from the data on reading and used
    // again on writing.
    int byteOrder = 1;
    qint64 size = -1;
    TagMap imageIfdValues;
    TagMap exifIfdValues;
    TagMap gpsIfdValues;
    QByteArray thumbnailData;
    // A null value here and in the three fields below means that thumbnailValues puts in its
    // default.
    QExifValue thumbnailXResolution;
    QExifValue thumbnailYResolution;
    QExifValue thumbnailResolutionUnit;
    QExifValue thumbnailOrientation;
};

// The entries of the directory at offset, cut to those inside the data. The next-directory
// offset is read only when every entry is there.
QList<ExifIfdHeader> QExifImageHeaderPrivate::readIfdHeaders(const TiffData &data, quint64 offset,
                                                             quint32 *nextOffset) const
{
    QList<ExifIfdHeader> headers;
    if (nextOffset)
        *nextOffset = 0;
    if (data.available(offset) < 2)
        return headers;
    const quint64 count = data.u16At(offset);
    // Whole entries that fit: with 60 bytes of data, offset 8 and a declared count of 5, (52 - 2)
    // / 12 gives 4. Four entries are read, and the next-directory offset stays 0, as its position
    // after the fifth entry is outside the data.
    const quint64 present = qMin(count, (data.available(offset) - 2) / 12);
    headers.reserve(int(present));
    for (quint64 i = 0; i < present; ++i) {
        const uchar *p = data.at(offset + 2 + 12 * i);
        ExifIfdHeader header;
        header.tag = data.u16(p);
        header.type = data.u16(p + 2);
        header.count = data.u32(p + 4);
        // Copied without swapping bytes, because how the field is to be read depends on the type
        // and count: up to four single bytes, two Shorts, one Long or an offset.
        memcpy(header.field, p + 8, 4);
        headers.append(header);
    }
    if (nextOffset && present == count)
        *nextOffset = data.u32At(offset + 2 + 12 * count);
    return headers;
}

// An out-of-line value keeps the whole elements that lie inside the data; its count becomes
// their number.
QExifValue QExifImageHeaderPrivate::readIfdValue(const TiffData &data, const ExifIfdHeader &header) const
{
    const quint64 offset = data.u32(header.field);
    const quint64 count = header.count;
    // Limits a declared count to the data there is: at offset 90 of 100 bytes, a count of 1000
    // with width 4 gives 2. Memory reserved below thus depends on the size of the data and not on
    // a number in the file.
    auto elements = [&](quint64 width) { return qMin(count, data.available(offset) / width); };
    // The bytes of a Byte, Ascii or Undefined value: inline up to four, else those in the data.
    auto bytes = [&]() {
        if (count <= 4)
            return QByteArray(reinterpret_cast<const char *>(header.field), int(count));
        const quint64 n = elements(1);
        return n > 0 ? data.bytes().mid(int(offset), int(n)) : QByteArray();
    };

    switch (header.type) {
    case QExifValue::Byte: {
        const QByteArray b = bytes();
        return QExifValue(QVector<quint8>(b.cbegin(), b.cend()));
    }
    case QExifValue::Ascii: {
        // With a count of 0 the text is taken from the field itself, up to the first NUL or its
        // four bytes.
        if (count == 0) {
            const char *field = reinterpret_cast<const char *>(header.field);
            return QExifValue(QString::fromLatin1(field, int(qstrnlen(field, 4))));
        }
        // The last byte, normally the terminating NUL, is dropped whatever it holds.
        const QByteArray b = bytes();
        // An offset outside the data gives no bytes; qMax keeps the length from becoming -1, which
        // fromLatin1 takes as "up to the NUL".
        return QExifValue(QString::fromLatin1(b.constData(), qMax(0, b.size() - 1)));
    }
    case QExifValue::Short: {
        QVector<quint16> values;
        if (count <= 2) {
            for (quint64 i = 0; i < count; ++i)
                values.append(data.u16(header.field + 2 * i));
        } else {
            const quint64 n = elements(2);
            values.reserve(int(n));
            for (quint64 i = 0; i < n; ++i)
                values.append(data.u16(data.at(offset + 2 * i)));
        }
        return QExifValue(values);
    }
    case QExifValue::Long:
    case QExifValue::SignedLong: {
        QVector<quint32> values;
        if (count <= 1) {
            if (count == 1)
                values.append(data.u32(header.field));
        } else {
            const quint64 n = elements(4);
            values.reserve(int(n));
            for (quint64 i = 0; i < n; ++i)
                values.append(data.u32(data.at(offset + 4 * i)));
        }
        if (header.type == QExifValue::Long)
            return QExifValue(values);
        return QExifValue(QVector<qint32>(values.cbegin(), values.cend()));
    }
    case QExifValue::Rational:
    case QExifValue::SignedRational: {
        const quint64 n = elements(8);
        QVector<QPair<quint32, quint32>> values;
        values.reserve(int(n));
        for (quint64 i = 0; i < n; ++i)
            values.append(qMakePair(data.u32(data.at(offset + 8 * i)), data.u32(data.at(offset + 8 * i + 4))));
        if (header.type == QExifValue::Rational)
            return QExifValue(values);
        QVector<QPair<qint32, qint32>> signedValues;
        signedValues.reserve(values.size());
        for (const auto &value : qAsConst(values))
            signedValues.append(qMakePair(qint32(value.first), qint32(value.second)));
        return QExifValue(signedValues);
    }
    case QExifValue::Undefined:
        return QExifValue(bytes());
    default:
        qWarning() << "Invalid Ifd Type" << header.type;
        return QExifValue();
    }
}

TagMap QExifImageHeaderPrivate::readIfdValues(const TiffData &data, const QList<ExifIfdHeader> &headers) const
{
    TagMap values;
    // A tag that occurs twice keeps its last value, since insert replaces the earlier one. An
    // entry of an unknown type still gets its tag into the map, with a default-constructed value.
    for (const ExifIfdHeader &header : headers)
        values.insert(header.tag, readIfdValue(data, header));
    return values;
}

// The directory a pointer names, read once: nothing in it is followed.
TagMap QExifImageHeaderPrivate::readIfdValues(const TiffData &data, const QExifValue &pointer) const
{
    if (pointer.type() != QExifValue::Long || pointer.count() != 1)
        return TagMap();
    return readIfdValues(data, readIfdHeaders(data, pointer.toLong(), nullptr));
}

template <typename Map>
quint32 QExifImageHeaderPrivate::calculateSize(const Map &values) const
{
    // 2 bytes for the entry count and 4 for the next-directory offset. With one Short and one
    // Ascii value of 10 bytes the sum is 6 + 12 + (12 + 10) = 40. It must equal what writeIfd
    // writes, or the offsets in serialize no longer hold.
    quint32 size = 2 + 4;
    for (const QExifValue &value : values)
        size += sizeOf(value);
    return size;
}

quint32 QExifImageHeaderPrivate::writeExifHeader(QDataStream &stream, quint16 tag, const QExifValue &value,
                                                 quint32 offset) const
{
    stream << tag << quint16(value.type()) << quint32(value.count());
    const quint32 outOfLine = outOfLineSize(value);
    if (outOfLine > 0) {
        stream << offset;
        return offset + outOfLine;
    }
    switch (value.type()) {
    case QExifValue::Byte:
    case QExifValue::Ascii:
    case QExifValue::Undefined: {
        const QByteArray field = valueBytes(value).leftJustified(4, '\0', true);
        stream.writeRawData(field.constData(), 4);
        break;
    }
    case QExifValue::Short: {
        const QVector<quint16> numbers = value.toShortVector();
        stream << numbers.value(0) << numbers.value(1);
        break;
    }
    case QExifValue::Long:
    case QExifValue::SignedLong:
        stream << (value.count() == 1 ? value.toLong() : quint32(0));
        break;
    default:
        stream << quint32(0);
        break;
    }
    return offset;
}

void QExifImageHeaderPrivate::writeExifValue(QDataStream &stream, const QExifValue &value) const
{
    // The values that fit were already written inside their entries. For the rest the bytes
    // written must equal outOfLineSize, because writeExifHeader has moved the offset on by that
    // amount.
    if (outOfLineSize(value) == 0)
        return;
    switch (value.type()) {
    case QExifValue::Byte:
    case QExifValue::Ascii:
    case QExifValue::Undefined: {
        const QByteArray bytes = valueBytes(value);
        stream.writeRawData(bytes.constData(), bytes.size());
        break;
    }
    case QExifValue::Short:
        for (quint16 number : value.toShortVector())
            stream << number;
        break;
    case QExifValue::Long:
        for (quint32 number : value.toLongVector())
            stream << number;
        break;
    case QExifValue::SignedLong:
        for (qint32 number : value.toSignedLongVector())
            stream << number;
        break;
    case QExifValue::Rational:
        for (const auto &rational : value.toRationalVector())
            stream << rational.first << rational.second;
        break;
    case QExifValue::SignedRational:
        for (const auto &rational : value.toSignedRationalVector())
            stream << rational.first << rational.second;
        break;
    default:
        break;
    }
}

void QExifImageHeaderPrivate::writeIfd(QDataStream &stream, const TagMap &values, quint32 offset,
                                       quint32 nextOffset) const
{
    stream << quint16(values.size());
    // The first byte after the directory. At offset 8 with 3 entries it is 8 + 2 + 36 + 4 = 50, so
    // the first out-of-line value goes to 50 and the next one to 50 plus the first one's size.
    quint32 dataOffset = offset + 2 + 12 * quint32(values.size()) + 4;
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        dataOffset = writeExifHeader(stream, it.key(), it.value(), dataOffset);
    stream << nextOffset;
    // The same order as the loop above, or the data would not match the offsets just written. The
    // map runs in ascending tag order, which is also the order TIFF asks of a directory's entries.
    for (const QExifValue &value : values)
        writeExifValue(stream, value);
}

TagMap QExifImageHeaderPrivate::writtenImageValues() const
{
    TagMap values = imageIfdValues;
    // setValue can put these tags in the map; an offset given that way is dropped, as only
    // serialize knows where the directories go.
    values.remove(QExifImageHeader::ExifIfdPointer);
    values.remove(QExifImageHeader::GpsInfoIfdPointer);
    return values;
}

TagMap QExifImageHeaderPrivate::thumbnailValues(quint32 jpegOffset) const
{
    TagMap values;
    values.insert(thumbnailCompressionTag, QExifValue(quint16(6)));
    values.insert(thumbnailOrientationTag, thumbnailOrientation.isNull() ? QExifValue(quint16(0)) : thumbnailOrientation);
    const QExifValue defaultResolution(qMakePair(quint32(72), quint32(1)));
    values.insert(thumbnailXResolutionTag, thumbnailXResolution.isNull() ? defaultResolution : thumbnailXResolution);
    values.insert(thumbnailYResolutionTag, thumbnailYResolution.isNull() ? defaultResolution : thumbnailYResolution);
    values.insert(thumbnailResolutionUnitTag,
                  thumbnailResolutionUnit.isNull() ? QExifValue(quint16(2)) : thumbnailResolutionUnit);
    values.insert(QExifImageHeader::JpegInterchangeFormat, QExifValue(jpegOffset));
    values.insert(QExifImageHeader::JpegInterchangeFormatLength, QExifValue(quint32(thumbnailData.size())));
    return values;
}

QByteArray QExifImageHeaderPrivate::serialize() const
{
    TagMap image = writtenImageValues();
    // An empty GPS directory is left out together with its pointer, while the EXIF directory is
    // written even when it has no entries.
    const bool hasGps = !gpsIfdValues.isEmpty();
    // The pointers' values are placeholders while the sizes are taken: both are single Longs.
    image.insert(QExifImageHeader::ExifIfdPointer, QExifValue(quint32(0)));
    if (hasGps)
        image.insert(QExifImageHeader::GpsInfoIfdPointer, QExifValue(quint32(0)));
    // The layout is header (8 bytes), image, EXIF, GPS if there is any, then thumbnail, with each
    // directory's data right behind it. An image directory of 3 entries with 20 out-of-line bytes
    // takes 6 + 36 + 20 = 62, so the EXIF directory starts at 70.
    const quint32 exifOffset = 8 + calculateSize(image);
    const quint32 gpsOffset = exifOffset + calculateSize(exifIfdValues);
    const quint32 thumbnailOffset = hasGps ? gpsOffset + calculateSize(gpsIfdValues) : gpsOffset;
    image.insert(QExifImageHeader::ExifIfdPointer, QExifValue(exifOffset));
    if (hasGps)
        image.insert(QExifImageHeader::GpsInfoIfdPointer, QExifValue(gpsOffset));

    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QDataStream stream(&buffer);
    stream.setByteOrder(byteOrder == 1 ? QDataStream::LittleEndian : QDataStream::BigEndian);
    stream.writeRawData(byteOrder == 1 ? "II" : "MM", 2);
    stream << quint16(42) << quint32(8);
    const bool hasThumbnail = !thumbnailData.isEmpty();
    writeIfd(stream, image, 8, hasThumbnail ? thumbnailOffset : 0);
    writeIfd(stream, exifIfdValues, exifOffset, 0);
    if (hasGps)
        writeIfd(stream, gpsIfdValues, gpsOffset, 0);
    if (hasThumbnail) {
        // The thumbnail's bytes follow the data of its seven entries, whatever its size.
        const quint32 jpegOffset = thumbnailOffset + calculateSize(thumbnailValues(0));
        writeIfd(stream, thumbnailValues(jpegOffset), thumbnailOffset, 0);
        stream.writeRawData(thumbnailData.constData(), thumbnailData.size());
    }
    return bytes;
}

QByteArray QExifImageHeaderPrivate::embedded(const QByteArray &jpeg) const
{
    // The six bytes in front are not part of the TIFF data: offsets inside it count from the byte
    // order mark after them.
    QByteArray payload = QByteArrayLiteral("Exif") + QByteArray(2, '\0') + serialize();
    if (payload.size() > maxSegmentPayload || !jpeg.startsWith("\xff\xd8"))
        return QByteArray();
    const QByteArray soi = jpeg.left(2);
    quint16 marker = 0;
    int length = 0;
    if (!segmentAt(jpeg, 2, &marker, &length))
        return QByteArray();
    // An old EXIF payload longer than the new one is kept at its length, padded with zeros.
    auto replacing = [&payload](const QByteArray &old) {
        // With an old payload of 9000 bytes and a new one of 6000, 3000 zeros are added. The
        // result still fits a segment, since the old payload did, and the file does not get
        // shorter, which saveToJpeg relies on.
        if (old.size() > payload.size())
            payload.append(QByteArray(old.size() - payload.size(), '\0'));
        return segmentHeader(0xffe1, payload.size()) + payload;
    };
    // EXIF directly after the start marker is replaced in place. A 0xffe1 segment with other
    // content makes the call fail instead of being overwritten.
    if (marker == 0xffe1) {
        const QByteArray old = jpeg.mid(6, length);
        if (!old.startsWith("Exif"))
            return QByteArray();
        return soi + replacing(old) + jpeg.mid(6 + length);
    }
    if (marker == 0xffe0) {
        // The JFIF segment with its header, which stays in front of the EXIF one. With length 14
        // it covers bytes 2 to 19, and next is 20.
        const QByteArray app0 = jpeg.mid(2, 4 + length);
        if (!app0.mid(4).startsWith("JFIF"))
            return QByteArray();
        const int next = 6 + length;
        quint16 nextMarker = 0;
        int nextLength = 0;
        if (!segmentAt(jpeg, next, &nextMarker, &nextLength))
            return QByteArray();
        if (nextMarker == 0xffe1) {
            const QByteArray old = jpeg.mid(next + 4, nextLength);
            if (!old.startsWith("Exif"))
                return QByteArray();
            return soi + app0 + replacing(old) + jpeg.mid(next + 4 + nextLength);
        }
        return soi + app0 + segmentHeader(0xffe1, payload.size()) + payload + jpeg.mid(next);
    }
    return soi + segmentHeader(0xffe1, payload.size()) + payload + jpeg.mid(2);
}

QExifImageHeader::QExifImageHeader()
    : d(new QExifImageHeaderPrivate)
{
}

QExifImageHeader::QExifImageHeader(const QString &fileName)
    : d(new QExifImageHeaderPrivate)
{
    loadFromJpeg(fileName);
}

QExifImageHeader::~QExifImageHeader()
{
    clear();
    delete d;
}

bool QExifImageHeader::loadFromJpeg(const QString &fileName)
{
    // Done before opening, so a file that cannot be opened leaves an empty header and not the
    // values of the one before.
    d->startLoad();
    QFile file;
    return FileUtility::openRegularFile(fileName, file) && loadFromJpeg(&file);
}

bool QExifImageHeader::loadFromJpeg(QIODevice *device)
{
    d->startLoad();
    QByteArray exif = extractExif(device);
    if (exif.isEmpty())
        return false;
    QBuffer buffer(&exif);
    buffer.open(QIODevice::ReadOnly);
    return read(&buffer);
}

QByteArray QExifImageHeader::extractExif(QIODevice *device) const
{
    // Two bytes at a time into fixed buffers: a hostile walk can take millions of steps.
    auto readInto = [device](uchar *bytes, qint64 count) {
        return device->read(reinterpret_cast<char *>(bytes), count) == count;
    };
    uchar marker[2];
    uchar length[2];
    if (!device || !readInto(marker, 2) || marker[0] != 0xff || marker[1] != 0xd8 || !readInto(marker, 2))
        return QByteArray();
    forever {
        if (marker[0] == 0xff && marker[1] == 0xe1) {
            // The first 0xffe1 segment decides: if it does not start with "Exif" the search ends
            // without a result.
            if (!readInto(length, 2) || device->read(4) != QByteArrayLiteral("Exif"))
                return QByteArray();
            device->read(2);
            // Of the length, 2 bytes are the field itself, 4 are "Exif" and 2 the padding just
            // skipped: a length of 108 leaves 100 bytes of TIFF data.
            const int dataLength = qFromBigEndian<quint16>(length) - 8;
            return dataLength > 0 ? device->read(dataLength) : QByteArray();
        }
        if (device->atEnd() || !readInto(length, 2))
            return QByteArray();
        const int segmentLength = qFromBigEndian<quint16>(length);
        // A length below 2 still moves on by two bytes past the marker, so the next marker starts
        // inside the length just read. It is taken from those bytes: seeking back would drop the
        // device's buffer, and a run of zeros would cost a buffer refill every two bytes.
        if (segmentLength < 2) {
            // For length bytes 00 00 the next marker is those two bytes. For 00 01 it is the
            // second one, 01, and a byte newly read.
            marker[0] = length[segmentLength];
            marker[1] = length[1];
            if (segmentLength == 1 && !readInto(marker + 1, 1))
                return QByteArray();
            continue;
        }
        const qint64 next = device->pos() - 2 + segmentLength;
        if ((!device->isSequential() && next > device->size()) || !device->seek(next) || !readInto(marker, 2))
            return QByteArray();
    }
}

bool QExifImageHeader::read(QIODevice *device)
{
    d->startLoad();
    if (!device)
        return false;

    const QByteArray bytes = device->readAll();
    const QByteArray order = bytes.left(2);
    if (order == "II")
        d->byteOrder = 1;
    else if (order == "MM")
        d->byteOrder = 0;
    else
        return false;
    const TiffData data(bytes, d->byteOrder == 1);
    if (data.u16At(2) != 42)
        return false;

    quint32 nextOffset = 0;
    d->imageIfdValues = d->readIfdValues(data, d->readIfdHeaders(data, data.u32At(4), &nextOffset));
    // take both fetches the pointer and removes it, so imageTags does not list it and an old
    // offset is not kept.
    const QExifValue exifPointer = d->imageIfdValues.take(ExifIfdPointer);
    const QExifValue gpsPointer = d->imageIfdValues.take(GpsInfoIfdPointer);
    d->exifIfdValues = d->readIfdValues(data, exifPointer);
    d->gpsIfdValues = d->readIfdValues(data, gpsPointer);
    // The directory it points to is not read, and its offset would no longer be right once the
    // data is laid out anew.
    d->exifIfdValues.remove(InteroperabilityIfdPointer);

    if (nextOffset != 0) {
        const TagMap thumbnail = d->readIfdValues(data, d->readIfdHeaders(data, nextOffset, nullptr));
        const QExifValue offset = thumbnail.value(JpegInterchangeFormat);
        const QExifValue length = thumbnail.value(JpegInterchangeFormatLength);
        if (offset.type() == QExifValue::Long && offset.count() == 1 && length.type() == QExifValue::Long
            && length.count() == 1) {
            const quint64 start = offset.toLong();
            // A declared length past the end is cut: with 1000 bytes, start 900 and length 500 the
            // thumbnail gets 100. A start past the end gives size 0, and the qMin below keeps it
            // within int.
            const quint64 size = qMin(quint64(length.toLong()), data.available(start));
            d->thumbnailData = bytes.mid(int(qMin(start, quint64(bytes.size()))), int(size));
            d->thumbnailXResolution = thumbnail.value(thumbnailXResolutionTag);
            d->thumbnailYResolution = thumbnail.value(thumbnailYResolutionTag);
            d->thumbnailResolutionUnit = thumbnail.value(thumbnailResolutionUnitTag);
            d->thumbnailOrientation = thumbnail.value(thumbnailOrientationTag);
        }
    }
    // Truncated or empty directories still count as success; only a missing device, a bad byte
    // order mark or a number other than 42 makes the read fail.
    return true;
}

// Works on a const header because only the cached size behind d changes. Without a device nothing
// is written, but the size is still worked out and returned.
qint64 QExifImageHeader::write(QIODevice *device) const
{
    const QByteArray bytes = d->serialize();
    if (device)
        device->write(bytes);
    d->size = bytes.size();
    return d->size;
}

qint64 QExifImageHeader::size() const
{
    if (d->size < 0) {
        // Has to follow the layout of serialize step by step, without building the bytes: both
        // pointers as single Longs, GPS and thumbnail only when present.
        TagMap image = d->writtenImageValues();
        image.insert(ExifIfdPointer, QExifValue(quint32(0)));
        if (!d->gpsIfdValues.isEmpty())
            image.insert(GpsInfoIfdPointer, QExifValue(quint32(0)));
        qint64 size = 8 + d->calculateSize(image) + d->calculateSize(d->exifIfdValues);
        if (!d->gpsIfdValues.isEmpty())
            size += d->calculateSize(d->gpsIfdValues);
        if (!d->thumbnailData.isEmpty())
            size += d->calculateSize(d->thumbnailValues(0)) + d->thumbnailData.size();
        d->size = size;
    }
    return d->size;
}

// The new content is built whole in memory and written with the atomic whole-file write: a
// failure leaves the photo as it was.
bool QExifImageHeader::saveToJpeg(const QString &fileName) const
{
    if (!FileUtility::isRegularFile(fileName) || !QFileInfo(fileName).isWritable())
        return false;
    QByteArray content = FileUtility::readFile(fileName);
    // The buffer edits content in place, so after the device overload succeeds content holds the
    // whole new file.
    QBuffer buffer(&content);
    buffer.open(QIODevice::ReadWrite);
    return saveToJpeg(&buffer) && FileUtility::writeFile(fileName, content);
}

bool QExifImageHeader::saveToJpeg(QIODevice *device) const
{
    if (!device || device->isSequential() || !device->seek(0))
        return false;
    const QByteArray content = d->embedded(device->readAll());
    size();
    if (content.isEmpty() || !device->seek(0))
        return false;
    // The new content is never shorter than the old, so nothing stale remains after it.
    return device->write(content) == content.size();
}

void QExifImageHeader::clear()
{
    d->clearContent();
}

int QExifImageHeader::byteOrder() const
{
    return d->byteOrder;
}

namespace {

// Tags come in ascending order, as the map keeps its keys sorted. The cast is unchecked, so a tag
// read from a file may be a number that the enum has no name for.
template <typename Tag>
QList<Tag> tagsOf(const TagMap &map)
{
    QList<Tag> tags;
    tags.reserve(map.size());
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        tags.append(Tag(it.key()));
    return tags;
}

} // namespace

QList<QExifImageHeader::ImageTag> QExifImageHeader::imageTags() const
{
    return tagsOf<ImageTag>(d->imageIfdValues);
}

QList<QExifImageHeader::ExifExtendedTag> QExifImageHeader::extendedTags() const
{
    return tagsOf<ExifExtendedTag>(d->exifIfdValues);
}

QList<QExifImageHeader::GpsTag> QExifImageHeader::gpsTags() const
{
    return tagsOf<GpsTag>(d->gpsIfdValues);
}

// The overload is picked by the enum type of the tag, and with it the directory. That matters
// because the same number can stand for different tags in different directories.
bool QExifImageHeader::contains(ImageTag tag) const
{
    return d->imageIfdValues.contains(tag);
}

bool QExifImageHeader::contains(ExifExtendedTag tag) const
{
    return d->exifIfdValues.contains(tag);
}

bool QExifImageHeader::contains(GpsTag tag) const
{
    return d->gpsIfdValues.contains(tag);
}

void QExifImageHeader::remove(ImageTag tag)
{
    d->imageIfdValues.remove(tag);
    d->size = -1;
}

void QExifImageHeader::remove(ExifExtendedTag tag)
{
    d->exifIfdValues.remove(tag);
    d->size = -1;
}

void QExifImageHeader::remove(GpsTag tag)
{
    d->gpsIfdValues.remove(tag);
    d->size = -1;
}

QExifValue QExifImageHeader::value(ImageTag tag) const
{
    return d->imageIfdValues.value(tag);
}

QExifValue QExifImageHeader::value(ExifExtendedTag tag) const
{
    return d->exifIfdValues.value(tag);
}

QExifValue QExifImageHeader::value(GpsTag tag) const
{
    return d->gpsIfdValues.value(tag);
}

// Replaces a value already stored under the tag. The new one may have another size, so the cached
// total must go.
void QExifImageHeader::setValue(ImageTag tag, const QExifValue &value)
{
    d->imageIfdValues.insert(tag, value);
    d->size = -1;
}

void QExifImageHeader::setValue(ExifExtendedTag tag, const QExifValue &value)
{
    d->exifIfdValues.insert(tag, value);
    d->size = -1;
}

void QExifImageHeader::setValue(GpsTag tag, const QExifValue &value)
{
    d->gpsIfdValues.insert(tag, value);
    d->size = -1;
}

void QExifImageHeader::setThumbnail(const QImage &image)
{
    d->size = -1;
    // A null image removes the thumbnail. If encoding fails below, the earlier thumbnail stays.
    if (image.isNull()) {
        d->thumbnailData.clear();
        return;
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "JPG"))
        return;
    d->thumbnailData = bytes;
    // The old orientation described the old image; left in place, thumbnail() would turn the new
    // one by it.
    d->thumbnailOrientation = QExifValue();
}

QImage QExifImageHeader::thumbnail() const
{
    if (d->thumbnailData.isEmpty())
        return QImage();
    QBuffer buffer(&d->thumbnailData);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "JPG");
    // Comes from the image header, before any pixels are decoded. When it cannot be found out the
    // size is invalid, with negative sides, and passes the check; read then decides.
    const QSize declared = reader.size();
    if (declared.width() > maxThumbnailSide || declared.height() > maxThumbnailSide)
        return QImage();
    const QImage image = reader.read();
    if (image.isNull() || d->thumbnailOrientation.isNull())
        return image;

    int orientation = 0;
    if (d->thumbnailOrientation.count() == 1) {
        if (d->thumbnailOrientation.type() == QExifValue::Short)
            orientation = d->thumbnailOrientation.toShort();
        else if (d->thumbnailOrientation.type() == QExifValue::Byte)
            orientation = d->thumbnailOrientation.toByte();
    }
    QTransform transform;
    switch (orientation) {
    case 2:
        transform.rotate(180, Qt::YAxis);
        break;
    case 3:
        transform.rotate(180, Qt::ZAxis);
        break;
    case 4:
        transform.rotate(180, Qt::XAxis);
        break;
    // QTransform applies a later call first. A point (x, y) is turned to (-y, x) and then mirrored
    // to (y, x), so rows and columns swap.
    case 5:
        transform.rotate(180, Qt::YAxis);
        transform.rotate(90, Qt::ZAxis);
        break;
    case 6:
        transform.rotate(90, Qt::ZAxis);
        break;
    // Here the mirroring after the turn is top to bottom: (x, y) goes to (-y, x) and then to (-y,
    // -x).
    case 7:
        transform.rotate(180, Qt::XAxis);
        transform.rotate(90, Qt::ZAxis);
        break;
    case 8:
        transform.rotate(270, Qt::ZAxis);
        break;
    default:
        return image;
    }
    return image.transformed(transform, Qt::FastTransformation);
}
