#include "tilepackagemapsource.h"

#include "utility.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

TilePackageMapSource::TilePackageMapSource(QGeoMapType::MapStyle style, const QString &name,
                                           const QString &description, bool mobile, bool night, int mapId,
                                           const QString &source, const QString &copyrightText,
                                           const QString &copyrightImage, const QGeoRectangle &extent,
                                           QObject *parent)
    : MapSource(style, name, description, mobile, night, mapId, source, copyrightText, copyrightImage, extent, -1,
                -1, parent)
{
    const QUrl url(source, QUrl::TolerantMode);
    // "Streets/" would otherwise have no file name, and so no sidecar and no name of its own.
    if (isLocalSource(url))
        m_localPath = QDir::cleanPath(toLocalFile(url));
    qDebug() << Q_FUNC_INFO << "source:" << logText(source) << "path:" << m_localPath << "url:" << logText(url.toString());

    const QFileInfo info(m_localPath);
    const QVariantMap mapType = Utility::readJson(info.dir().filePath(info.baseName() + QStringLiteral(".maptype")));
    if (m_name.isEmpty())
        m_name = mapType.value(QStringLiteral("name")).toString();
    if (m_description.isEmpty())
        m_description = mapType.value(QStringLiteral("description")).toString();
    if (m_copyrightText.isEmpty())
        m_copyrightText = mapType.value(QStringLiteral("copyrightText")).toString();
    if (m_copyrightImageUrl.isEmpty())
        m_copyrightImageUrl = mapType.value(QStringLiteral("copyrightImage")).toString();

    // A package that does not open keeps its start values; the engine refuses it for its wkid.
    m_package.open(m_localPath);
    if (m_name.isEmpty())
        m_name = m_package.title();
    if (m_name.isEmpty())
        m_name = info.fileName();
    if (m_description.isEmpty())
        m_description = m_package.description();
    if (m_description.isEmpty())
        m_description = m_localPath;
    if (m_copyrightText.isEmpty())
        m_copyrightText = m_package.copyrightText();
    if ((!m_extent.isValid() || m_extent.isEmpty()) && m_package.extent().isValid() && !m_package.extent().isEmpty())
        m_extent = m_package.extent();
    m_minimumZoomLevel = m_package.minLevel();
    m_maximumZoomLevel = m_package.maxLevel();
    qDebug() << Q_FUNC_INFO << logText(source) << "name:" << m_name << "wkid:" << m_package.wkid() << "zoomLevels:"
             << m_minimumZoomLevel << "to" << m_maximumZoomLevel << "extent:" << m_extent.toString();
}

bool TilePackageMapSource::isTilePackage(const QString &source)
{
    if (!isLocalSource(source)) {
        qWarning() << Q_FUNC_INFO << "Non local source" << logText(source);
        return false;
    }
    const QFileInfo info(toLocalFile(QUrl(source, QUrl::TolerantMode)));
    if (info.isFile())
        return info.suffix().compare(QLatin1String("tpk"), Qt::CaseInsensitive) == 0;
    if (info.isDir())
        return QDir(info.filePath()).exists(QStringLiteral("v101"));
    return false;
}
