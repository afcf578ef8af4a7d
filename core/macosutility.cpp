#include "macosutility.h"

bool MacOSUtility::isFileId(const QUrl &url)
{
    return url.host().isEmpty()
           && url.path(QUrl::FullyDecoded).startsWith(QLatin1String("/.file/id="), Qt::CaseSensitive);
}

QUrl MacOSUtility::resolvedPathUrl(const QUrl &url)
{
    // This platform has no file-reference URLs of its own: every URL already names its file.
    return url;
}
