#ifndef MACOSUTILITY_H
#define MACOSUTILITY_H

#include <QUrl>

// File-reference URLs ("/.file/id=..."). Only macOS can turn them into paths; elsewhere they
// pass through unchanged.
class MacOSUtility
{
public:
    MacOSUtility() = delete;

    static bool isFileId(const QUrl &url);
    static QUrl resolvedPathUrl(const QUrl &url);
};

#endif
