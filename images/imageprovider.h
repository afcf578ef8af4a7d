#ifndef IMAGEPROVIDER_H
#define IMAGEPROVIDER_H

#include <QImage>
#include <QQuickImageProvider>
#include <QUrl>

#include <mutex>

class ImageObject;
class QQmlEngine;

// The engine image provider "imageobject": answers "image://imageobject/<id>:<cache key>" with the
// current image of the live ImageObject of that id.
class ImageProvider : public QQuickImageProvider
{
public:
    explicit ImageProvider(QQmlImageProviderBase::Flags flags = QQmlImageProviderBase::Flags());

    static void initialize(QQmlEngine *engine);
    static QUrl url(quint64 imageId, const QImage &image);

    QImage requestImage(const QString &id, QSize *size, const QSize &requestedSize) override;
};

// The process-wide table from image id to live ImageObject. Its lock also covers every change
// of an object's held image, since the engine may read images on its loading thread.
class ImageRegistry
{
public:
    ImageRegistry() = delete;

    static quint64 add(ImageObject *object);
    static void remove(quint64 imageId);
    static QImage image(quint64 imageId);
    static std::mutex &mutex();
};

#endif
