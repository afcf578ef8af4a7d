#include "settingscore.h"

#include "fileutility.h"
#include "loggingcategories.h"

#include <QDebug>
#include <QFileInfo>

namespace {

bool isAbsent(const QVariant &value, SettingsCore::BlankRule rule)
{
    if (value.isNull())
        return true;
    if (rule == SettingsCore::BlankString && value.userType() != QMetaType::QString)
        return false;
    return value.toString().trimmed().isEmpty();
}

// What QSettings can open without waiting: a missing file is made on the first write, and a
// folder fails to open, which leaves the store unreadable already.
bool isSafeToOpen(const QString &fileName)
{
    const QFileInfo info(fileName);
    return !info.exists() || info.isDir() || FileUtility::isRegularFile(fileName);
}

} // namespace

QVariant SettingsCore::value(const QSettings &settings, const QString &key, const QVariant &defaultValue,
                             BlankRule rule)
{
    const QVariant result = settings.value(key, defaultValue);
    return isAbsent(result, rule) ? defaultValue : result;
}

bool SettingsCore::setValue(QSettings &settings, const QString &key, const QVariant &value,
                            const QVariant &defaultValue, BlankRule rule)
{
    if (isAbsent(value, rule) || (!defaultValue.isNull() && value == defaultValue)) {
        settings.remove(key);
        return false;
    }
    settings.setValue(key, value);
    return true;
}

QString SettingsCore::colorText(const QColor &color)
{
    return color.name(color.alpha() > 254 ? QColor::HexRgb : QColor::HexArgb);
}

void SettingsCore::synchronize(QSettings &settings, const QString &path, const char *caller)
{
    // A save reads the file again when it changed on disk: one replaced by a FIFO or device since
    // the store read it would hold the save, and the destructor, for good.
    if (!isSafeToOpen(settings.fileName())) {
        qCWarning(FRAMEWORK_FILE) << caller << "Not a regular file:" << path;
        qCWarning(FRAMEWORK_FILE) << caller << "Settings not saved:" << path << QSettings::AccessError;
        return;
    }
    settings.sync();
    if (settings.status() != QSettings::NoError)
        qCWarning(FRAMEWORK_FILE) << caller << "Settings not saved:" << path << settings.status();
}

QString SettingsCore::readablePath(const QString &fileName)
{
    // QSettings reads its file as it is constructed: it would wait forever on a FIFO and read a
    // device without end.
    if (isSafeToOpen(fileName))
        return fileName;
    qCWarning(FRAMEWORK_FILE) << Q_FUNC_INFO << "Not a regular file:" << fileName;
    // Nothing can be made below a file that is not a folder: the store reads as empty and every
    // write back fails, as with a file that cannot be opened.
    return fileName + QStringLiteral("/unreadable");
}
