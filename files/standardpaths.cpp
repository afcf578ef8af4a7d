/*
 * Answers location queries by casting the QML-facing enum and flags to Qt's own and passing them
 * to QStandardPaths. The two folder calls build on the path calls and share one helper, which
 * turns an empty path into null.
 */
#include "standardpaths.h"

#include "filefolder.h"

namespace {

QStandardPaths::StandardLocation location(StandardPaths::StandardLocation type)
{
    // The numbers are Qt's own, so no table is needed; one outside the list goes on to Qt
    // unchanged.
    return static_cast<QStandardPaths::StandardLocation>(type);
}

QStandardPaths::LocateOptions locateOptions(StandardPaths::LocateOptions options)
{
    return QStandardPaths::LocateOptions(static_cast<int>(options));
}

FileFolder *folderObject(const QString &path)
{
    // An unknown location gives an empty path (Qt lists it as one empty text): no folder then.
    if (path.isEmpty())
        return nullptr;
    auto *folder = new FileFolder(path);
    // The folder has no parent and no pointer to it is kept here, so its lifetime rests on this
    // call.
    OmbrixObject::setJavaScriptOwnership(folder);
    return folder;
}

} // namespace

StandardPaths::StandardPaths(QObject *parent)
    : OmbrixObject(parent)
{
}

QString StandardPaths::displayName(StandardLocation type) const
{
    return QStandardPaths::displayName(location(type));
}

QString StandardPaths::locate(StandardLocation type, const QString &fileName, LocateOptions options) const
{
    return QStandardPaths::locate(location(type), fileName, locateOptions(options));
}

QStringList StandardPaths::locateAll(StandardLocation type, const QString &fileName, LocateOptions options) const
{
    return QStandardPaths::locateAll(location(type), fileName, locateOptions(options));
}

QString StandardPaths::writableLocation(StandardLocation type) const
{
    return QStandardPaths::writableLocation(location(type));
}

QStringList StandardPaths::standardLocations(StandardLocation type) const
{
    return QStandardPaths::standardLocations(location(type));
}

FileFolder *StandardPaths::writableFolder(StandardLocation type) const
{
    return folderObject(writableLocation(type));
}

FileFolder *StandardPaths::defaultFolder(StandardLocation type) const
{
    // Qt sorts this list by priority, the writable location first when there is one. It may be
    // empty, and first() must not be called then.
    const QStringList locations = standardLocations(type);
    return folderObject(locations.isEmpty() ? QString() : locations.first());
}
