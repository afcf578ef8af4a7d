#include "settingscore.h"

#include "loggingcategories.h"

#include <QDebug>

namespace {

bool isAbsent(const QVariant &value, SettingsCore::BlankRule rule)
{
    if (value.isNull())
        return true;
    if (rule == SettingsCore::BlankString && value.userType() != QMetaType::QString)
        return false;
    return value.toString().trimmed().isEmpty();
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

void SettingsCore::synchronize(QSettings &settings, const char *caller)
{
    settings.sync();
    if (settings.status() != QSettings::NoError)
        qCWarning(FRAMEWORK_FILE) << caller << "Settings not saved:" << settings.fileName() << settings.status();
}

