#ifndef NETWORKMAPSOURCE_H
#define NETWORKMAPSOURCE_H

#include "mapsource.h"

#include <QtLocation/private/qgeotilespec_p.h>

// An online tile service: a map-server service URL or a tile URL template with the markers
// "${z}", "${x}", "${y}" and "${token}".
class NetworkMapSource : public MapSource
{
    Q_OBJECT

public:
    NetworkMapSource(QGeoMapType::MapStyle style, const QString &name, const QString &description, bool mobile,
                     bool night, int mapId, const QString &source, const QString &copyrightText,
                     const QString &copyrightImageUrl, const QGeoRectangle &extent, QObject *parent = nullptr);

    QString urlTemplate() const { return m_urlTemplate; }
    bool hasToken() const { return m_hasToken; }

    // The tile's URL: each marker replaced by its value in one pass over the template, the token
    // percent-encoded; every other character is kept as it is.
    QUrl url(const QGeoTileSpec &spec, const QString &token) const;

private:
    QString m_urlTemplate;
    bool m_hasToken;
};

#endif
