/*
 * Reads and writes per-file flags that are stored as extended attributes. The overloads taking a
 * name translate it through the enum's meta-object and pass on to the overloads taking a key,
 * which check that the file exists and do the system call. Reading answers undefined on failure,
 * so a caller can tell "not excluded" from "could not find out"; writing answers false on failure.
 */
#include "resourcevaluehelper.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QMetaEnum>

#include <cerrno>
#include <sys/xattr.h>

namespace {

// freedesktop's common attribute: the value "false" excludes the file from backups.
const char backupAttribute[] = "user.xdg.robots.backup";
const char backupExcluded[] = "false";

QMetaEnum keyEnum()
{
    return QMetaEnum::fromType<ResourceValueHelper::ResourceKey>();
}

} // namespace

bool ResourceValueHelper::isResourceKey(const QString &name)
{
    return resourceKey(name) >= 0;
}

// Success is judged by the ok flag, and -1 then stands for "no such key". Callers test for a
// negative number, so new keys must have values of 0 or more.
int ResourceValueHelper::resourceKey(const QString &name)
{
    bool ok = false;
    const int value = keyEnum().keyToValue(name.toLocal8Bit().constData(), &ok);
    return ok ? value : -1;
}

// valueToKey() gives a null pointer for a value that is no key, which becomes a null string here.
QString ResourceValueHelper::resourceKeyName(ResourceKey key)
{
    return QString::fromLatin1(keyEnum().valueToKey(key));
}

QJSValue ResourceValueHelper::getResourceValue(const QString &path, const QString &name)
{
    const int key = resourceKey(name);
    if (key < 0) {
        qWarning() << Q_FUNC_INFO << "Undefined resource:" << name;
        return QJSValue();
    }
    return getResourceValue(path, ResourceKey(key));
}

QJSValue ResourceValueHelper::getResourceValue(const QString &path, ResourceKey key)
{
    if (!QFileInfo::exists(path)) {
        qWarning() << Q_FUNC_INFO << "File not found:" << path;
        return QJSValue();
    }

    switch (key) {
    case ExcludedFromBackup: {
        // Six bytes: the five of "false" and the literal's terminator. A stored "true" fits,
        // compares unequal and gives false; a value of more than six bytes fails with ERANGE.
        char value[sizeof(backupExcluded)];
        const ssize_t size = ::getxattr(QFile::encodeName(path).constData(), backupAttribute, value, sizeof(value));
        if (size >= 0)
            return QJSValue(QByteArray(value, int(size)) == backupExcluded);
        // Saved at once, because later calls, logging included, may overwrite errno.
        const int error = errno;
        // No attribute, or one too long to be "false": the file is backed up.
        if (error == ENODATA || error == ERANGE)
            return QJSValue(false);
        qWarning() << Q_FUNC_INFO << "Error:" << qt_error_string(error) << "getting resource:" << key << "path:"
                   << path;
        return QJSValue();
    }
    }

    qWarning() << Q_FUNC_INFO << "Unhandled resourceKey:" << key;
    return QJSValue();
}

bool ResourceValueHelper::setResourceValue(const QString &path, const QString &name, const QJSValue &value)
{
    const int key = resourceKey(name);
    if (key < 0) {
        qWarning() << Q_FUNC_INFO << "Undefined resource:" << name;
        return false;
    }
    return setResourceValue(path, ResourceKey(key), value);
}

bool ResourceValueHelper::setResourceValue(const QString &path, ResourceKey key, const QJSValue &value)
{
    if (!QFileInfo::exists(path)) {
        qWarning() << Q_FUNC_INFO << "File not found:" << path;
        return false;
    }

    switch (key) {
    case ExcludedFromBackup: {
        const QByteArray nativePath = QFile::encodeName(path);
        // JavaScript truthiness decides: undefined, 0 and "" clear the exclusion, while a
        // non-empty text sets it, even the text "false".
        const bool excluded = value.toBool();
        // Excluding writes five bytes without the terminator, and flag 0 lets it create or replace
        // the attribute. Including removes the attribute, so one that was already absent (ENODATA)
        // counts as success below.
        const int result = excluded ? ::setxattr(nativePath.constData(), backupAttribute, backupExcluded,
                                                 sizeof(backupExcluded) - 1, 0)
                                    : ::removexattr(nativePath.constData(), backupAttribute);
        const int error = result == 0 ? 0 : errno;
        if (error == 0 || (!excluded && error == ENODATA))
            return true;
        qWarning() << Q_FUNC_INFO << "Error:" << qt_error_string(error) << "setting resource:" << key << "path:"
                   << path << "value:" << value.toVariant();
        return false;
    }
    }

    qWarning() << Q_FUNC_INFO << "Unhandled resourceKey:" << key;
    return false;
}
