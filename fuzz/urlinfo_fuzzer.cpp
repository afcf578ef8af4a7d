// URL editing never crashes on outside text: strings, user input, delimiters and query maps.
// Input: one byte choosing the delimiters, then lines: a URL, a user input, query parameters.
#include "urlinfo.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdint>
#include <cstdlib>

static void quiet(QtMsgType, const QMessageLogContext &, const QString &) {}

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QCoreApplication app(*argc, *argv);
    qInstallMessageHandler(quiet);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    static const char delimiters[] = "&=;:,|%";
    // One byte picks both delimiters as base-7 digits: 10 gives index 3 (':') for pairs and 1
    // ('=') for values. Equal choices and '%' occur on purpose, as with 0, which picks '&' twice.
    const char pair = delimiters[data[0] % 7];
    const char value = delimiters[(data[0] / 7) % 7];
    const QStringList lines = QString::fromUtf8(reinterpret_cast<const char *>(data + 1), int(size - 1))
                                  .split(QLatin1Char('\n'));

    UrlInfo info;
    info.setQueryPairDelimiter(QString(QLatin1Char(pair)));
    info.setQueryValueDelimiter(QString(QLatin1Char(value)));
    // Whatever was asked for, the setters must leave two different delimiters, neither of them
    // '%', which introduces percent-encoding in URLs.
    if (info.queryPairDelimiter() == info.queryValueDelimiter() || info.queryPairDelimiter() == QLatin1String("%")
        || info.queryValueDelimiter() == QLatin1String("%"))
        std::abort();

    if (info.fromString(lines.value(0)) != info.url().isValid())
        std::abort();
    info.queryParameters();
    // value() gives an empty string for a missing line, so short inputs still reach these calls.
    info.setPath(lines.value(1));
    info.setFragment(lines.value(1));
    info.setUserInfo(lines.value(1));
    info.setAuthority(lines.value(1));
    info.topLevelDomain();
    info.fromUserInput(lines.value(1));
    info.fromUserInput(lines.value(1), QStringLiteral("/tmp"));
    info.setQuery(lines.value(2));

    QVariantMap parameters;
    // From index 3 on, lines pair up as name and value. With six lines, 3 and 4 form a pair and 5
    // is dropped; a repeated name keeps its last value.
    for (int i = 3; i + 1 < lines.size(); i += 2)
        parameters.insert(lines.at(i), lines.at(i + 1));
    info.setQueryParameters(parameters);
    // The setter must also cope with the map its own getter builds.
    info.setQueryParameters(info.queryParameters());
    info.queryParameters();
    info.url().toString();
    return 0;
}
