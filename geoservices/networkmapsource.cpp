#include "networkmapsource.h"

NetworkMapSource::NetworkMapSource(QGeoMapType::MapStyle style, const QString &name, const QString &description,
                                   bool mobile, bool night, int mapId, const QString &source,
                                   const QString &copyrightText, const QString &copyrightImageUrl,
                                   const QGeoRectangle &extent, QObject *parent)
    : MapSource(style, name, description, mobile, night, mapId, source, copyrightText, copyrightImageUrl, extent,
                -1, -1, parent)
    , m_urlTemplate(source)
{
    // A map-server service URL: its tile path is level, row, column.
    if (!m_urlTemplate.contains(QLatin1String("${")))
        m_urlTemplate += QLatin1String("/tile/${z}/${y}/${x}");
    m_hasToken = m_urlTemplate.contains(QLatin1String("${token}"));
}

QUrl NetworkMapSource::url(const QGeoTileSpec &spec, const QString &token) const
{
    // One pass, so that a value or a percent escape of the template is never taken for a marker.
    const QString values[] = {QString::number(spec.zoom()), QString::number(spec.x()), QString::number(spec.y()),
                              m_hasToken ? QString::fromLatin1(QUrl::toPercentEncoding(token)) : QString()};
    static const QLatin1String markers[] = {QLatin1String("${z}"), QLatin1String("${x}"), QLatin1String("${y}"),
                                            QLatin1String("${token}")};
    QString filled;
    filled.reserve(m_urlTemplate.size() + 16);
    int i = 0;
    while (i < m_urlTemplate.size()) {
        const int next = m_urlTemplate.indexOf(QLatin1String("${"), i);
        if (next < 0) {
            filled += m_urlTemplate.midRef(i);
            break;
        }
        filled += m_urlTemplate.midRef(i, next - i);
        i = next;
        bool replaced = false;
        for (int m = 0; m < 4; ++m) {
            if (m_urlTemplate.midRef(i).startsWith(markers[m])) {
                filled += values[m];
                i += markers[m].size();
                replaced = true;
                break;
            }
        }
        if (!replaced) {
            filled += QLatin1Char('$');
            ++i;
        }
    }
    return QUrl(filled, QUrl::TolerantMode);
}
