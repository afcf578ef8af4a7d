// Path resolution never crashes, and a path without a leading "$" or "~" comes back unchanged.
#include "fileutility.h"

#include <QCoreApplication>
#include <QUrl>

#include <cstdint>
#include <cstdlib>

static void quiet(QtMsgType, const QMessageLogContext &, const QString &) {}

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QCoreApplication app(*argc, *argv);
    qInstallMessageHandler(quiet);
    // Set once, these variables stay in place for all later inputs, so the resolver has known
    // names to expand.
    FileUtility::setPathVariable(QStringLiteral("HOME"), QStringLiteral("/home/fuzz"));
    FileUtility::setPathVariable(QStringLiteral("a"), QStringLiteral("/"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString path = QString::fromUtf8(reinterpret_cast<const char *>(data), int(size));
    const QString resolved = FileUtility::resolvedPath(path);
    // Only the first character matters: "x/$a" must come back as it is, while for "$a" any result
    // will do.
    if (!path.startsWith(QLatin1Char('$')) && !path.startsWith(QLatin1Char('~')) && resolved != path)
        std::abort();
    FileUtility::resolvedPath(QUrl(path));
    const QUrl url = FileUtility::pathUrl(path);
    FileUtility::resolvedPath(url);
    // A resource path must survive the trip to a URL and back: ":/x" has to return as ":/x".
    if (path.startsWith(QLatin1String(":/")) && FileUtility::resolvedPath(FileUtility::resourcePathUrl(path)) != path)
        std::abort();
    return 0;
}
