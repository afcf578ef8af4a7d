#include "imageobject.h"

#include "fileutility.h"
#include "imageprovider.h"
#include "loggingcategories.h"

#include <QBuffer>
#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QMetaEnum>
#include <QQmlEngine>
#include <QQuickImageProvider>
#include <QTransform>

#include <climits>

namespace {

QStringList formatNames(const QList<QByteArray> &formats)
{
    QStringList names;
    names.reserve(formats.size());
    for (const QByteArray &format : formats)
        names.append(QString::fromUtf8(format.constData()));
    return names;
}

// Reads an image from a regular file (links followed) or a resource, never blocking on a FIFO
// or a device.
QImage readImage(const QString &path, const QByteArray &format)
{
    QFile file;
    if (!FileUtility::openRegularFile(path, file))
        return QImage();
    QImageReader reader(&file, format);
    return reader.read();
}

// QML hands any number to an enumeration argument. One that names no value of the enumeration
// becomes the fallback before it reaches the image library, which indexes tables by the format.
template <typename Enum>
Enum known(Enum value, Enum fallback)
{
    const QMetaEnum meta = QMetaEnum::fromType<Enum>();
    if (meta.valueToKey(int(value)))
        return value;
    qCWarning(FRAMEWORK_IMAGE) << "Unknown" << meta.name() << int(value);
    return fallback;
}

QImage::Format imageFormat(ImageObject::ImageFormat format)
{
    return QImage::Format(known(format, ImageObject::ImageFormatInvalid));
}

Qt::AspectRatioMode aspectRatio(ImageObject::AspectRatioMode mode)
{
    return Qt::AspectRatioMode(known(mode, ImageObject::AspectRatioKeep));
}

Qt::TransformationMode transformation(ImageObject::TransformationMode mode)
{
    return Qt::TransformationMode(known(mode, ImageObject::TransformationModeFast));
}

QImage::InvertMode inversion(ImageObject::InvertMode mode)
{
    return QImage::InvertMode(known(mode, ImageObject::InvertRgb));
}

} // namespace

ImageObject::ImageObject(QObject *parent)
    : ImageObject(QImage(), parent)
{
}

ImageObject::ImageObject(const QImage &image, QObject *parent)
    : QObject(parent)
    , m_Image(image)
    , m_ImageId(ImageRegistry::add(this))
{
    // The first connection, so that imageContentChanged follows imageChanged before any other
    // receiver of imageChanged runs.
    connect(this, &ImageObject::imageChanged, this, &ImageObject::imageContentChanged);
}

ImageObject::~ImageObject()
{
    ImageRegistry::remove(m_ImageId);
}

QStringList ImageObject::availableReadFormats() const
{
    return formatNames(QImageReader::supportedImageFormats());
}

QStringList ImageObject::availableWriteFormats() const
{
    return formatNames(QImageWriter::supportedImageFormats());
}

bool ImageObject::isEmpty() const
{
    return m_Image.isNull();
}

int ImageObject::width() const
{
    return m_Image.width();
}

int ImageObject::height() const
{
    return m_Image.height();
}

int ImageObject::depth() const
{
    return m_Image.depth();
}

int ImageObject::bitPlaneCount() const
{
    return m_Image.bitPlaneCount();
}

int ImageObject::byteCount() const
{
    return int(qMin<qsizetype>(m_Image.sizeInBytes(), INT_MAX));
}

QSize ImageObject::size() const
{
    return m_Image.size();
}

bool ImageObject::hasAlphaChannel() const
{
    return m_Image.hasAlphaChannel();
}

ImageObject::ImageFormat ImageObject::format() const
{
    return ImageFormat(m_Image.format());
}

QStringList ImageObject::textKeys() const
{
    return m_Image.textKeys();
}

QVariantMap ImageObject::textValues() const
{
    QVariantMap values;
    const QStringList keys = m_Image.textKeys();
    for (const QString &key : keys)
        values.insert(key, m_Image.text(key));
    return values;
}

QImage ImageObject::image() const
{
    return m_Image;
}

void ImageObject::setImage(const QImage &image)
{
    changeImage(image);
}

QUrl ImageObject::url() const
{
    return ImageProvider::url(m_ImageId, m_Image);
}

void ImageObject::clear(int width, int height, ImageFormat format)
{
    changeImage(width >= 1 && height >= 1 ? QImage(width, height, imageFormat(format)) : QImage());
}

ImageObject *ImageObject::create(int width, int height, ImageFormat format) const
{
    return newObject(width >= 1 && height >= 1 ? QImage(width, height, imageFormat(format)) : QImage());
}

bool ImageObject::load(const QString &path, const QString &format)
{
    const QImage image = readImage(FileUtility::resolvedPath(path, true), format.toLatin1());
    assignImage(image);
    // The result is taken before the signals: a handler may delete this object.
    emit imageChanged();
    emit textChanged();
    return !image.isNull();
}

bool ImageObject::load(const QUrl &url, const QString &format)
{
    if (url.scheme().compare(QLatin1String("image"), Qt::CaseInsensitive) == 0)
        return loadImageProvider(url);
    return load(FileUtility::resolvedPath(url, true), format);
}

// Encoded in memory and written whole, so that a failed write leaves the old file as it was.
bool ImageObject::save(const QString &path, const QString &format, int quality) const
{
    if (m_Image.isNull())
        return false;
    const QString resolved = FileUtility::resolvedPath(path, true);
    QByteArray writerFormat = format.toLatin1();
    if (writerFormat.isEmpty())
        writerFormat = QFileInfo(resolved).suffix().toLatin1();
    if (!QImageWriter::supportedImageFormats().contains(writerFormat.toLower()))
        return false;
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, writerFormat);
    writer.setQuality(quality);
    return writer.write(m_Image) && FileUtility::writeFile(resolved, buffer.data());
}

bool ImageObject::save(const QUrl &url, const QString &format, int quality) const
{
    return save(FileUtility::resolvedPath(url, true), format, quality);
}

void ImageObject::fill(const QColor &color)
{
    std::lock_guard<std::mutex> lock(ImageRegistry::mutex());
    m_Image.fill(uint(color.rgb()));
}

void ImageObject::invertPixels(InvertMode invertMode)
{
    {
        std::lock_guard<std::mutex> lock(ImageRegistry::mutex());
        m_Image.invertPixels(inversion(invertMode));
    }
    emit imageContentChanged();
}

QColor ImageObject::pixel(int x, int y) const
{
    // QColor from a QRgb ignores the alpha: the colour is always opaque.
    return QColor(m_Image.pixel(x, y));
}

void ImageObject::setPixel(int x, int y, const QColor &color)
{
    std::lock_guard<std::mutex> lock(ImageRegistry::mutex());
    m_Image.setPixel(x, y, color.rgb());
}

void ImageObject::scale(int width, int height, AspectRatioMode aspectRatioMode, TransformationMode transformationMode)
{
    changeImage(m_Image.scaled(width, height, aspectRatio(aspectRatioMode),
                               transformation(transformationMode)));
}

ImageObject *ImageObject::scaled(int width, int height, AspectRatioMode aspectRatioMode,
                                 TransformationMode transformationMode) const
{
    return newObject(m_Image.scaled(width, height, aspectRatio(aspectRatioMode),
                                    transformation(transformationMode)));
}

void ImageObject::scaleToWidth(int width, TransformationMode transformationMode)
{
    changeImage(m_Image.scaledToWidth(width, transformation(transformationMode)));
}

ImageObject *ImageObject::scaledToWidth(int width, TransformationMode transformationMode) const
{
    return newObject(m_Image.scaledToWidth(width, transformation(transformationMode)));
}

void ImageObject::scaleToHeight(int height, TransformationMode transformationMode)
{
    changeImage(m_Image.scaledToHeight(height, transformation(transformationMode)));
}

ImageObject *ImageObject::scaledToHeight(int height, TransformationMode transformationMode) const
{
    return newObject(m_Image.scaledToHeight(height, transformation(transformationMode)));
}

void ImageObject::convertToFormat(ImageFormat format, ImageConversionFlags flags)
{
    changeImage(m_Image.convertToFormat(imageFormat(format), Qt::ImageConversionFlags(int(flags))));
}

ImageObject *ImageObject::convertedToFormat(ImageFormat format, ImageConversionFlags flags) const
{
    return newObject(m_Image.convertToFormat(imageFormat(format), Qt::ImageConversionFlags(int(flags))));
}

void ImageObject::mirror(bool horizontal, bool vertical)
{
    changeImage(m_Image.mirrored(horizontal, vertical));
}

ImageObject *ImageObject::mirrored(bool horizontal, bool vertical) const
{
    return newObject(m_Image.mirrored(horizontal, vertical));
}

ImageObject *ImageObject::copy(int x, int y, int width, int height) const
{
    return copy(QRect(x, y, width, height));
}

ImageObject *ImageObject::copy(const QRect &rect) const
{
    return newObject(m_Image.copy(rect));
}

void ImageObject::clip(int x, int y, int width, int height)
{
    clip(QRect(x, y, width, height));
}

void ImageObject::clip(const QRect &rect)
{
    changeImage(m_Image.copy(rect));
}

void ImageObject::rotate(double angle, int x, int y, TransformationMode transformationMode)
{
    changeImage(rotatedImage(angle, x, y, transformationMode));
}

ImageObject *ImageObject::rotated(double angle, int x, int y, TransformationMode transformationMode) const
{
    return newObject(rotatedImage(angle, x, y, transformationMode));
}

QString ImageObject::text(const QString &key) const
{
    return m_Image.text(key);
}

void ImageObject::setText(const QString &key, const QString &text)
{
    {
        std::lock_guard<std::mutex> lock(ImageRegistry::mutex());
        m_Image.setText(key, text);
    }
    emit textChanged();
}

void ImageObject::sync()
{
    emit imageContentChanged();
}

ImageObject *ImageObject::jsImageObject(ImageObject *imageObject)
{
    QQmlEngine::setObjectOwnership(imageObject, QQmlEngine::JavaScriptOwnership);
    return imageObject;
}

bool ImageObject::loadImageProvider(const QUrl &url)
{
    qDebug() << Q_FUNC_INFO << url;
    QQmlEngine *engine = qmlEngine(this);
    if (!engine) {
        qCDebug(FRAMEWORK_IMAGE) << Q_FUNC_INFO << "No QML engine";
        return false;
    }
    const QString host = url.host(QUrl::FullyDecoded);
    auto *provider = dynamic_cast<QQuickImageProvider *>(engine->imageProvider(host));
    if (!provider) {
        qCDebug(FRAMEWORK_IMAGE) << Q_FUNC_INFO << "No image provider:" << host;
        return false;
    }
    const QString id = url.path(QUrl::FullyDecoded).mid(1);
    QSize size;
    const QImage image = provider->requestImage(id, &size, QSize());
    if (image.isNull()) {
        qCDebug(FRAMEWORK_IMAGE) << Q_FUNC_INFO << "No image retrieved:" << id;
        return false;
    }
    changeImage(image);
    return true;
}

void ImageObject::changeImage(const QImage &image)
{
    if (image == m_Image)
        return;
    assignImage(image);
    emit imageChanged();
    emit textChanged();
}

void ImageObject::assignImage(const QImage &image)
{
    std::lock_guard<std::mutex> lock(ImageRegistry::mutex());
    m_Image = image;
}

ImageObject *ImageObject::newObject(const QImage &image) const
{
    return jsImageObject(new ImageObject(image));
}

QImage ImageObject::rotatedImage(double angle, int x, int y, TransformationMode transformationMode) const
{
    const int cx = x >= 0 ? x : m_Image.width() / 2;
    const int cy = y >= 0 ? y : m_Image.height() / 2;
    QTransform transform;
    transform.translate(cx, cy);
    transform.rotate(angle, Qt::ZAxis);
    return m_Image.transformed(transform, transformation(transformationMode));
}
