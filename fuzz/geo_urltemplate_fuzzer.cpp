// Tile URL templates of outside text: never a crash, and the text outside the markers comes out
// unchanged. Input: three bytes for zoom, column and row, then the template, a newline, the token.
#include "networkmapsource.h"

#include <QCoreApplication>
#include <QRegularExpression>

#include <cstdint>
#include <cstdlib>

static void quiet(QtMsgType, const QMessageLogContext &, const QString &) {}

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QCoreApplication app(*argc, *argv);
    qInstallMessageHandler(quiet);
    return 0;
}

// The same fill by another road: every exact marker found by a pattern, in order.
static QString expected(QString urlTemplate, int z, int x, int y, const QString &token)
{
    if (!urlTemplate.contains(QLatin1String("${")))
        urlTemplate += QLatin1String("/tile/${z}/${y}/${x}");
    static const QRegularExpression marker(QStringLiteral("\\$\\{(z|x|y|token)\\}"));
    QString result;
    int last = 0;
    for (auto it = marker.globalMatch(urlTemplate); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        result += urlTemplate.midRef(last, m.capturedStart() - last);
        const QString name = m.captured(1);
        if (name == QLatin1String("z"))
            result += QString::number(z);
        else if (name == QLatin1String("x"))
            result += QString::number(x);
        else if (name == QLatin1String("y"))
            result += QString::number(y);
        else
            result += QString::fromLatin1(QUrl::toPercentEncoding(token));
        last = m.capturedEnd();
    }
    return result + urlTemplate.midRef(last);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 3)
        return 0;
    const int z = data[0] % 31;
    const int x = data[1] * 257;
    const int y = data[2] * 263;
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data + 3), int(size - 3));
    const int newline = text.indexOf(QLatin1Char('\n'));
    const QString urlTemplate = newline < 0 ? text : text.left(newline);
    const QString token = newline < 0 ? QString() : text.mid(newline + 1);

    const NetworkMapSource source(QGeoMapType::CustomMap, QString(), QString(), true, false, 10000, urlTemplate,
                                  QString(), QString(), QGeoRectangle());
    const QGeoTileSpec spec(QStringLiteral("Zintara"), 10000, z, x, y);
    if (source.filledTemplate(spec, token) != expected(urlTemplate, z, x, y, token))
        std::abort();
    source.url(spec, token).toString();
    return 0;
}
