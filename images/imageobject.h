#ifndef IMAGEOBJECT_H
#define IMAGEOBJECT_H

#include <QColor>
#include <QImage>
#include <QObject>
#include <QRect>
#include <QSize>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>

// One image for QML: loaded from a file or an image provider, transformed, saved, and shown in
// image elements through its "image://imageobject/..." url.
class ImageObject : public QObject
{
    Q_OBJECT

    Q_PROPERTY(QStringList availableReadFormats READ availableReadFormats CONSTANT)
    Q_PROPERTY(QStringList availableWriteFormats READ availableWriteFormats CONSTANT)
    Q_PROPERTY(bool empty READ isEmpty NOTIFY imageChanged)
    Q_PROPERTY(int width READ width NOTIFY imageChanged)
    Q_PROPERTY(int height READ height NOTIFY imageChanged)
    Q_PROPERTY(int depth READ depth NOTIFY imageChanged)
    Q_PROPERTY(int bitPlaneCount READ bitPlaneCount NOTIFY imageChanged)
    Q_PROPERTY(int byteCount READ byteCount NOTIFY imageChanged)
    Q_PROPERTY(QSize size READ size NOTIFY imageChanged)
    Q_PROPERTY(bool hasAlphaChannel READ hasAlphaChannel NOTIFY imageChanged)
    Q_PROPERTY(ImageFormat format READ format NOTIFY imageChanged)
    Q_PROPERTY(QStringList textKeys READ textKeys NOTIFY textChanged)
    Q_PROPERTY(QVariantMap textValues READ textValues NOTIFY textChanged)
    Q_PROPERTY(QImage image READ image WRITE setImage NOTIFY imageContentChanged)
    Q_PROPERTY(QUrl url READ url NOTIFY imageContentChanged)

public:
    enum ImageFormat : int {
        ImageFormatInvalid = QImage::Format_Invalid,
        ImageFormatMono = QImage::Format_Mono,
        ImageFormatMonoLSB = QImage::Format_MonoLSB,
        ImageFormatIndexed8 = QImage::Format_Indexed8,
        ImageFormatRGB32 = QImage::Format_RGB32,
        ImageFormatARGB32 = QImage::Format_ARGB32,
        ImageFormatARGB32_Premultiplied = QImage::Format_ARGB32_Premultiplied,
        ImageFormatRGB16 = QImage::Format_RGB16,
        ImageFormatARGB8565_Premultiplied = QImage::Format_ARGB8565_Premultiplied,
        ImageFormatRGB666 = QImage::Format_RGB666,
        ImageFormatARGB6666_Premultiplied = QImage::Format_ARGB6666_Premultiplied,
        ImageFormatRGB555 = QImage::Format_RGB555,
        ImageFormatARGB8555_Premultiplied = QImage::Format_ARGB8555_Premultiplied,
        ImageFormatRGB888 = QImage::Format_RGB888,
        ImageFormatRGB444 = QImage::Format_RGB444,
        ImageFormatARGB4444_Premultiplied = QImage::Format_ARGB4444_Premultiplied,
        ImageFormatRGBX8888 = QImage::Format_RGBX8888,
        ImageFormatRGBA8888 = QImage::Format_RGBA8888,
        ImageFormatRGBA8888_Premultiplied = QImage::Format_RGBA8888_Premultiplied,
        ImageFormatBGR30 = QImage::Format_BGR30,
        ImageFormatA2BGR30_Premultiplied = QImage::Format_A2BGR30_Premultiplied,
        ImageFormatRGB30 = QImage::Format_RGB30,
        ImageFormatA2RGB30_Premultiplied = QImage::Format_A2RGB30_Premultiplied,
        ImageFormatAlpha8 = QImage::Format_Alpha8,
        ImageFormatGrayscale8 = QImage::Format_Grayscale8,
        // Formats this Qt adds: 16-bit PNGs load as RGBA64 or Grayscale16.
        ImageFormatRGBX64 = QImage::Format_RGBX64,
        ImageFormatRGBA64 = QImage::Format_RGBA64,
        ImageFormatRGBA64_Premultiplied = QImage::Format_RGBA64_Premultiplied,
        ImageFormatGrayscale16 = QImage::Format_Grayscale16,
        ImageFormatBGR888 = QImage::Format_BGR888
    };
    Q_ENUM(ImageFormat)

    enum AspectRatioMode : int {
        AspectRatioIgnore = Qt::IgnoreAspectRatio,
        AspectRatioKeep = Qt::KeepAspectRatio,
        AspectRatioKeepByExpanding = Qt::KeepAspectRatioByExpanding
    };
    Q_ENUM(AspectRatioMode)

    enum TransformationMode : int {
        TransformationModeFast = Qt::FastTransformation,
        TransformationModeSmooth = Qt::SmoothTransformation
    };
    Q_ENUM(TransformationMode)

    enum InvertMode : int {
        InvertRgb = QImage::InvertRgb,
        InvertRgba = QImage::InvertRgba
    };
    Q_ENUM(InvertMode)

    enum ImageConversionFlag : int {
        ImageConversionAuto = Qt::AutoColor,
        ImageConversionColorOnly = Qt::ColorOnly,
        ImageConversionMonoOnly = Qt::MonoOnly,
        ImageConversionDiffuseDither = Qt::DiffuseDither,
        ImageConversionOrderedDither = Qt::OrderedDither,
        ImageConversionThresholdDither = Qt::ThresholdDither,
        ImageConversionThresholdAlphaDither = Qt::ThresholdAlphaDither,
        ImageConversionOrderedAlphaDither = Qt::OrderedAlphaDither,
        ImageConversionDiffuseAlphaDither = Qt::DiffuseAlphaDither,
        ImageConversionPreferDither = Qt::PreferDither,
        ImageConversionAvoidDither = Qt::AvoidDither,
        ImageConversionNoOpaqueDetection = Qt::NoOpaqueDetection,
        ImageConversionNoFormatConversion = Qt::NoFormatConversion
    };
    Q_DECLARE_FLAGS(ImageConversionFlags, ImageConversionFlag)

    explicit ImageObject(QObject *parent = nullptr);
    explicit ImageObject(const QImage &image, QObject *parent = nullptr);
    ~ImageObject() override;

    QStringList availableReadFormats() const;
    QStringList availableWriteFormats() const;
    bool isEmpty() const;
    int width() const;
    int height() const;
    int depth() const;
    int bitPlaneCount() const;
    int byteCount() const;
    QSize size() const;
    bool hasAlphaChannel() const;
    ImageFormat format() const;
    QStringList textKeys() const;
    QVariantMap textValues() const;
    QImage image() const;
    void setImage(const QImage &image);
    QUrl url() const;

    Q_INVOKABLE void clear(int width = 0, int height = 0, ImageFormat format = ImageFormatARGB32);
    Q_INVOKABLE ImageObject *create(int width, int height, ImageFormat format = ImageFormatARGB32) const;
    Q_INVOKABLE bool load(const QString &path, const QString &format = QString());
    Q_INVOKABLE bool load(const QUrl &url, const QString &format = QString());
    Q_INVOKABLE bool save(const QString &path, const QString &format = QString(), int quality = -1) const;
    Q_INVOKABLE bool save(const QUrl &url, const QString &format = QString(), int quality = -1) const;
    Q_INVOKABLE void fill(const QColor &color);
    Q_INVOKABLE void invertPixels(InvertMode invertMode = InvertRgb);
    Q_INVOKABLE QColor pixel(int x, int y) const;
    Q_INVOKABLE void setPixel(int x, int y, const QColor &color);
    Q_INVOKABLE void scale(int width, int height, AspectRatioMode aspectRatioMode = AspectRatioKeep,
                           TransformationMode transformationMode = TransformationModeFast);
    Q_INVOKABLE ImageObject *scaled(int width, int height, AspectRatioMode aspectRatioMode = AspectRatioKeep,
                                    TransformationMode transformationMode = TransformationModeFast) const;
    Q_INVOKABLE void scaleToWidth(int width, TransformationMode transformationMode = TransformationModeFast);
    Q_INVOKABLE ImageObject *scaledToWidth(int width, TransformationMode transformationMode = TransformationModeFast) const;
    Q_INVOKABLE void scaleToHeight(int height, TransformationMode transformationMode = TransformationModeFast);
    Q_INVOKABLE ImageObject *scaledToHeight(int height,
                                            TransformationMode transformationMode = TransformationModeFast) const;
    Q_INVOKABLE void convertToFormat(ImageFormat format, ImageConversionFlags flags = ImageConversionFlags());
    Q_INVOKABLE ImageObject *convertedToFormat(ImageFormat format,
                                               ImageConversionFlags flags = ImageConversionFlags()) const;
    Q_INVOKABLE void mirror(bool horizontal, bool vertical);
    Q_INVOKABLE ImageObject *mirrored(bool horizontal, bool vertical) const;
    Q_INVOKABLE ImageObject *copy(int x, int y, int width, int height) const;
    Q_INVOKABLE ImageObject *copy(const QRect &rect) const;
    Q_INVOKABLE void clip(int x, int y, int width, int height);
    Q_INVOKABLE void clip(const QRect &rect);
    Q_INVOKABLE void rotate(double angle, int x = -1, int y = -1,
                            TransformationMode transformationMode = TransformationModeFast);
    Q_INVOKABLE ImageObject *rotated(double angle, int x = -1, int y = -1,
                                     TransformationMode transformationMode = TransformationModeFast) const;
    Q_INVOKABLE QString text(const QString &key = QString()) const;
    Q_INVOKABLE void setText(const QString &key, const QString &text);
    Q_INVOKABLE void sync();

    static ImageObject *jsImageObject(ImageObject *imageObject);

signals:
    void imageChanged();
    void imageContentChanged();
    void textChanged();

private:
    friend class ImageRegistry;

    bool loadImageProvider(const QUrl &url);
    // The change rule: assigns and notifies only an image that differs from the held one.
    void changeImage(const QImage &image);
    void assignImage(const QImage &image);
    ImageObject *newObject(const QImage &image) const;
    QImage rotatedImage(double angle, int x, int y, TransformationMode transformationMode) const;

    QImage m_Image;
    quint64 m_ImageId;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(ImageObject::ImageConversionFlags)

#endif
