#include "mapsource.h"

#include "networkredaction.h"
#include "utility.h"

#include <QDebug>
#include <QDebugStateSaver>

MapSource::MapSource(QGeoMapType::MapStyle style, const QString &name, const QString &description, bool mobile,
                     bool night, int mapId, const QString &source, const QString &copyrightText,
                     const QString &copyrightImageUrl, const QGeoRectangle &extent, qreal minimumZoomLevel,
                     qreal maximumZoomLevel, QObject *parent)
    : QObject(parent)
    , m_style(style)
    , m_name(name)
    , m_description(description)
    , m_mobile(mobile)
    , m_night(night)
    , m_mapId(mapId)
    , m_source(source)
    , m_copyrightText(copyrightText)
    , m_copyrightImageUrl(copyrightImageUrl)
    , m_extent(extent)
    , m_minimumZoomLevel(minimumZoomLevel < 0 ? 0.0 : minimumZoomLevel)
    , m_maximumZoomLevel(maximumZoomLevel < 0 ? 19.0 : maximumZoomLevel)
{
}

// Loads the image on first use and keeps it. After a failed load the member is still null, so the
// next call tries again.
QImage MapSource::copyrightImage()
{
    if (m_copyrightImage.isNull() && !m_copyrightImageUrl.isEmpty()) {
        // Through Utility, which opens regular files and resources only.
        const QString path = toLocalFile(QUrl(m_copyrightImageUrl, QUrl::TolerantMode));
        if (!path.isEmpty())
            m_copyrightImage = QImage::fromData(Utility::readFile(path));
    }
    return m_copyrightImage;
}

// An unset or empty rectangle on either side counts as a match, so a source without a known extent
// is not filtered out.
bool MapSource::intersects(const QGeoRectangle &filter) const
{
    if (!m_extent.isValid() || m_extent.isEmpty() || !filter.isValid() || filter.isEmpty())
        return true;
    return m_extent.intersects(filter);
}

const QList<QPair<QString, QGeoMapType::MapStyle>> &MapSource::mapStyles()
{
    static const QList<QPair<QString, QGeoMapType::MapStyle>> styles = {
        {QStringLiteral("StreetMap"), QGeoMapType::StreetMap},
        {QStringLiteral("SatelliteMapDay"), QGeoMapType::SatelliteMapDay},
        {QStringLiteral("SatelliteMapNight"), QGeoMapType::SatelliteMapNight},
        {QStringLiteral("TerrainMap"), QGeoMapType::TerrainMap},
        {QStringLiteral("HybridMap"), QGeoMapType::HybridMap},
        {QStringLiteral("TransitMap"), QGeoMapType::TransitMap},
        {QStringLiteral("GrayStreetMap"), QGeoMapType::GrayStreetMap},
        {QStringLiteral("PedestrianMap"), QGeoMapType::PedestrianMap},
        {QStringLiteral("CarNavigationMap"), QGeoMapType::CarNavigationMap},
        {QStringLiteral("CycleMap"), QGeoMapType::CycleMap},
        {QStringLiteral("CustomMap"), QGeoMapType::CustomMap},
    };
    return styles;
}

QByteArray MapSource::pngSignature()
{
    return QByteArrayLiteral("\x89\x50\x4E\x47\x0D\x0A\x1A\x0A");
}

QByteArray MapSource::jpegSignature()
{
    return QByteArrayLiteral("\xFF\xD8\xFF");
}

// The common start of both GIF variants, "GIF87a" and "GIF89a".
QByteArray MapSource::gifSignature()
{
    return QByteArrayLiteral("GIF8");
}

// Names are tried first, in any case, so "cyclemap" gives CycleMap. Otherwise a positive number is
// taken as the enum value itself; "0", "-2", empty or unknown text gives CustomMap.
QGeoMapType::MapStyle MapSource::mapStyle(const QString &style)
{
    for (const auto &entry : mapStyles()) {
        if (entry.first.compare(style, Qt::CaseInsensitive) == 0)
            return entry.second;
    }
    bool ok = false;
    const int number = style.toInt(&ok);
    return ok && number > 0 ? static_cast<QGeoMapType::MapStyle>(number) : QGeoMapType::CustomMap;
}

bool MapSource::isLocalSource(const QString &source)
{
    return isLocalSource(QUrl(source, QUrl::TolerantMode));
}

bool MapSource::isLocalSource(const QUrl &url)
{
    return url.isLocalFile() || isResourceUrl(url) || url.scheme().isEmpty();
}

bool MapSource::isResourceUrl(const QUrl &url)
{
    return url.scheme().compare(QLatin1String("qrc"), Qt::CaseInsensitive) == 0;
}

QString MapSource::toLocalFile(const QUrl &url)
{
    if (url.isLocalFile())
        return url.toLocalFile();
    // Cutting "qrc" off "qrc:/img/a.png" leaves ":/img/a.png", the form in which QFile opens
    // resources.
    if (isResourceUrl(url))
        return url.toString().mid(3);
    // Decoding turns "a%20b.png" into "a b.png", the name on disk.
    if (url.scheme().isEmpty())
        return url.path(QUrl::FullyDecoded);
    qWarning() << Q_FUNC_INFO << "Not a local url" << url.scheme() << NetworkRedaction::url(url);
    return QString();
}

QUrl MapSource::toLocalUrl(const QString &path)
{
    if (path.startsWith(QLatin1Char(':')))
        return QUrl(QStringLiteral("qrc:///") + path.mid(2));
    return QUrl::fromLocalFile(path);
}

// Judges by the leading bytes, not by a file name or content type. Data that is empty, too short
// or of another kind gives an empty string.
QString MapSource::imageFormat(const QByteArray &bytes)
{
    if (bytes.startsWith(pngSignature()))
        return QStringLiteral("png");
    if (bytes.startsWith(jpegSignature()))
        return QStringLiteral("jpg");
    if (bytes.startsWith(gifSignature()))
        return QStringLiteral("gif");
    return QString();
}

// 3857 is the EPSG code of Web Mercator; the other two are older codes in use for it, treated here
// as equal.
bool MapSource::isWebMercator(int wkid)
{
    return wkid == 3857 || wkid == 102100 || wkid == 102113;
}

// Names that differ only in case compare as equal, so a sort by this function leaves their
// relative order open.
bool MapSource::compareMapType(const QGeoMapType &a, const QGeoMapType &b)
{
    // QString's operator< compares UTF-16 code units, not by locale.
    return a.name().toLower() < b.name().toLower();
}

// Unless something was masked, the text is returned as written rather than in the form QUrl would
// give it.
QString MapSource::logText(const QString &source)
{
    const QUrl url(source, QUrl::TolerantMode);
    const QString masked = NetworkRedaction::url(url);
    return masked == url.toString() ? source : masked;
}

QDebug operator<<(QDebug debug, const MapSource *source)
{
    // Restores the caller's spacing on return, since nospace() below changes the stream itself.
    QDebugStateSaver saver(debug);
    if (!source)
        return debug << "MapSource(nullptr)";
    debug.nospace() << source->metaObject()->className() << "(mapId: " << source->mapId()
                    << ", name: " << MapSource::logText(source->name())
                    << ", source: " << MapSource::logText(source->source()) << ')';
    return debug;
}
