#ifndef RESOURCEVALUEHELPER_H
#define RESOURCEVALUEHELPER_H

#include <QJSValue>
#include <QObject>
#include <QString>

// File resource values addressed by name. On Linux the excluded-from-backup flag is the user
// extended attribute "user.xdg.robots.backup" (value "false" = not backed up).
class ResourceValueHelper
{
    Q_GADGET

public:
    // Fixed underlying type: callers may hold values that are no key, which must stay defined.
    enum ResourceKey : int
    {
        ExcludedFromBackup = 0
    };
    Q_ENUM(ResourceKey)

    ResourceValueHelper() = delete;

    static bool isResourceKey(const QString &name);
    static int resourceKey(const QString &name);
    static QString resourceKeyName(ResourceKey key);

    static QJSValue getResourceValue(const QString &path, const QString &name);
    static QJSValue getResourceValue(const QString &path, ResourceKey key);
    static bool setResourceValue(const QString &path, const QString &name, const QJSValue &value);
    static bool setResourceValue(const QString &path, ResourceKey key, const QJSValue &value);
};

#endif
