/*
 * Serves the images of live ImageObjects to QML by id and keeps the table those ids are looked up
 * in. An object is entered with add and gets its id, url puts that id into the address QML asks
 * for, and requestImage parses it back out and takes the image from the table. The table and its
 * mutex live in a single shared Registry.
 */
#include "imageprovider.h"

#include "imageobject.h"
#include "loggingcategories.h"

#include <QHash>
#include <QQmlEngine>

namespace {

struct Registry
{
    std::mutex mutex;
    QHash<quint64, ImageObject *> objects;
    // Ids are never given out twice in a process.
    quint64 nextId = 1;
};

Registry &registry()
{
    static Registry instance;
    return instance;
}

} // namespace

ImageProvider::ImageProvider(QQmlImageProviderBase::Flags flags)
    : QQuickImageProvider(QQmlImageProviderBase::Image, flags)
{
    qCDebug(FRAMEWORK_IMAGE) << "ImageProvider::ImageProvider(Flags)" << flags;
}

void ImageProvider::initialize(QQmlEngine *engine)
{
    qCDebug(FRAMEWORK_IMAGE) << Q_FUNC_INFO << engine;
    engine->addImageProvider(QStringLiteral("imageobject"), new ImageProvider());
}

QUrl ImageProvider::url(quint64 imageId, const QImage &image)
{
    if (image.isNull())
        return QUrl();
    return QUrl(QStringLiteral("image://imageobject/%1:%2").arg(imageId).arg(image.cacheKey()));
}

// The cache key after the colon only makes the URL change with the image; it is not compared.
QImage ImageProvider::requestImage(const QString &id, QSize *size, const QSize &requestedSize)
{
    Q_UNUSED(requestedSize)
    bool ok = false;
    // Without a colon indexOf gives -1 and leftRef then returns the whole string, so both "12:345"
    // and "12" give 12.
    const quint64 imageId = id.leftRef(id.indexOf(QLatin1Char(':'))).toULongLong(&ok);
    const QImage image = ok ? ImageRegistry::image(imageId) : QImage();
    if (size)
        *size = image.size();
    return image;
}

quint64 ImageRegistry::add(ImageObject *object)
{
    Registry &r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    const quint64 imageId = r.nextId++;
    r.objects.insert(imageId, object);
    return imageId;
}

void ImageRegistry::remove(quint64 imageId)
{
    Registry &r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    r.objects.remove(imageId);
}

QImage ImageRegistry::image(quint64 imageId)
{
    Registry &r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    ImageObject *object = r.objects.value(imageId);
    return object ? object->m_Image : QImage();
}

// The mutex is not recursive: code that holds it must not call add, remove or image, which lock it
// again.
std::mutex &ImageRegistry::mutex()
{
    return registry().mutex;
}
