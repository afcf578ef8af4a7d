#ifndef MAPSOURCE_H
#define MAPSOURCE_H

#include <QGeoRectangle>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QUrl>

#include <QtLocation/private/qgeomaptype_p.h>

class QDebug;

// One base map: an online tile service or a tile package. The kind is the subclass.
class MapSource : public QObject
{
    Q_OBJECT

public:
    // A negative zoom bound takes the full range (0 and 19).
    MapSource(QGeoMapType::MapStyle style, const QString &name, const QString &description, bool mobile,
              bool night, int mapId, const QString &source, const QString &copyrightText,
              const QString &copyrightImageUrl, const QGeoRectangle &extent, qreal minimumZoomLevel,
              qreal maximumZoomLevel, QObject *parent = nullptr);

    QGeoMapType::MapStyle style() const { return m_style; }
    QString name() const { return m_name; }
    QString description() const { return m_description; }
    bool mobile() const { return m_mobile; }
    bool night() const { return m_night; }
    int mapId() const { return m_mapId; }
    QString source() const { return m_source; }
    QString copyrightText() const { return m_copyrightText; }
    QString copyrightImageUrl() const { return m_copyrightImageUrl; }
    QGeoRectangle extent() const { return m_extent; }
    qreal minimumZoomLevel() const { return m_minimumZoomLevel; }
    qreal maximumZoomLevel() const { return m_maximumZoomLevel; }

    // Loaded on first use; a failed load is tried again at the next call.
    QImage copyrightImage();
    // True when either rectangle is missing or empty, else whether they meet.
    bool intersects(const QGeoRectangle &filter) const;

    static const QList<QPair<QString, QGeoMapType::MapStyle>> &mapStyles();
    static QByteArray pngSignature();
    static QByteArray jpegSignature();
    static QByteArray gifSignature();

    // A style name (any letter case), else a positive number, else CustomMap.
    static QGeoMapType::MapStyle mapStyle(const QString &style);
    static bool isLocalSource(const QString &source);
    static bool isLocalSource(const QUrl &url);
    static bool isResourceUrl(const QUrl &url);
    static QString toLocalFile(const QUrl &url);
    static QUrl toLocalUrl(const QString &path);
    static QString imageFormat(const QByteArray &bytes);
    static bool isWebMercator(int wkid);
    static bool compareMapType(const QGeoMapType &a, const QGeoMapType &b);
    // A source text for log lines: as given, unless it is a URL with secrets, which are masked.
    static QString logText(const QString &source);

protected:
    QGeoMapType::MapStyle m_style;
    QString m_name;
    QString m_description;
    bool m_mobile;
    bool m_night;
    int m_mapId;
    QString m_source;
    QString m_copyrightText;
    QString m_copyrightImageUrl;
    QImage m_copyrightImage;
    QGeoRectangle m_extent;
    qreal m_minimumZoomLevel;
    qreal m_maximumZoomLevel;
};

// The kind, map id, name and source of a source, its URL's secrets masked.
QDebug operator<<(QDebug debug, const MapSource *source);

#endif
