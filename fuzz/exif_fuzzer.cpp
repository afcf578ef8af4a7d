// EXIF data from a JPEG stream (first byte even) or raw TIFF data (odd): every value goes through
// every accessor and conversion to a QML value, the thumbnail is decoded, and the header written
// again is as large as size() says and reads back. Never a crash, a hang or an allocation beyond
// what the data holds.
#include "exifinfo.h"
#include "qexifimageheader.h"

#include <QBuffer>
#include <QGuiApplication>

#include <cstdint>
#include <cstdlib>

static void quiet(QtMsgType, const QMessageLogContext &, const QString &) {}

static void touch(const QExifValue &value)
{
    // A count is never more than the data could hold.
    if (value.count() < 0 || value.count() > (1 << 20))
        std::abort();
    value.isNull();
    value.encoding();
    value.toByte();
    value.toByteVector();
    value.toShort();
    value.toShortVector();
    value.toLong();
    value.toLongVector();
    value.toRational();
    value.toRationalVector();
    value.toSignedLong();
    value.toSignedLongVector();
    value.toSignedRational();
    value.toSignedRationalVector();
    value.toByteArray();
    value.toString();
    value.toDateTime();
    ExifInfo::toVariant(value);
    ExifInfo::toDouble(value);
    ExifInfo::toDecimalDegrees(value);
}

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qInstallMessageHandler(quiet);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    QByteArray bytes(reinterpret_cast<const char *>(data) + 1, int(size - 1));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QExifImageHeader header;
    if (data[0] & 1)
        header.read(&buffer);
    else
        header.loadFromJpeg(&buffer);
    for (QExifImageHeader::ImageTag tag : header.imageTags())
        touch(header.value(tag));
    for (QExifImageHeader::ExifExtendedTag tag : header.extendedTags())
        touch(header.value(tag));
    for (QExifImageHeader::GpsTag tag : header.gpsTags())
        touch(header.value(tag));
    header.thumbnail();

    const qint64 expected = header.size();
    QBuffer written;
    written.open(QIODevice::WriteOnly);
    if (header.write(&written) != expected || written.size() != expected)
        std::abort();
    written.close();
    written.open(QIODevice::ReadOnly);
    QExifImageHeader back;
    if (!back.read(&written) || back.imageTags() != header.imageTags() || back.gpsTags() != header.gpsTags())
        std::abort();
    return 0;
}
