#ifndef GEOBENCH_H
#define GEOBENCH_H

// Shared parts of the geo benchmarks: the 45 x 45 tiles of zoom 6 on the local tile server, the
// engine's parameters for them, and child processes that report one line of figures.
#include <QCoreApplication>
#include <QFile>
#include <QList>
#include <QProcess>
#include <QSet>
#include <QString>
#include <QVariantMap>

#include <QtLocation/private/qgeotilespec_p.h>

#include <algorithm>
#include <cstdio>

namespace GeoBench {

const int kZoom = 6;
const int kSide = 45;
const char *const kTemplate = "/bench/${z}/${x}/${y}.png";
const char *const kUserAgent = "Ombrix bench";

inline void quiet(QtMsgType type, const QMessageLogContext &, const QString &text)
{
    if (type != QtDebugMsg)
        std::fprintf(stderr, "%s\n", qPrintable(text));
}

// "VmHWM:" (the peak) or "VmRSS:" (now) of this process in MB.
inline double rssMb(const char *field)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : f.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(int(qstrlen(field))).trimmed().split(' ').first().toDouble() / 1024.0;
    }
    return -1;
}

inline QString tileUrl(const QString &base, int x, int y)
{
    QString url = base + QLatin1String(kTemplate);
    url.replace(QLatin1String("${z}"), QString::number(kZoom));
    url.replace(QLatin1String("${x}"), QString::number(x));
    return url.replace(QLatin1String("${y}"), QString::number(y));
}

inline QVariantMap engineParameters(const QString &base, const QString &cachePath)
{
    return {{QStringLiteral("useragent"), QString::fromLatin1(kUserAgent)},
            {QStringLiteral("Velmora.mapping.cache.path"), cachePath},
            {QStringLiteral("Velmora.mapping.mapTypes.append"), false},
            {QStringLiteral("Velmora.mapping.mapTypes.mapSources"),
             QVariantList{QVariantMap{{QStringLiteral("url"), base + QLatin1String(kTemplate)}}}}};
}

inline QSet<QGeoTileSpec> tileSpecs(int mapId)
{
    QSet<QGeoTileSpec> specs;
    for (int x = 0; x < kSide; ++x) {
        for (int y = 0; y < kSide; ++y)
            specs.insert(QGeoTileSpec(QStringLiteral("Zintara_100"), mapId, kZoom, x, y));
    }
    return specs;
}

// The fields "name=value" of the line a child printed.
struct Result {
    QByteArray line;
    double value(const char *name) const
    {
        for (const QByteArray &field : line.split(' ')) {
            if (field.startsWith(QByteArray(name) + '='))
                return field.mid(int(qstrlen(name)) + 1).toDouble();
        }
        return -1;
    }
};

inline Result runChild(const QStringList &arguments)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), arguments);
    child.waitForFinished(600000);
    return Result{child.readAllStandardOutput().trimmed()};
}

inline double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? -1 : values.at(values.size() / 2);
}

} // namespace GeoBench

#endif
