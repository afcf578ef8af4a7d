/*
 * Implements a QSettings store in which null and blank values are read as the default and written
 * as a removal. The group helpers open a group, go through the same value() and setValue() rules
 * and close it again. Both the destructor and synchronize() flush pending changes and log a
 * failure.
 */
#include "settingsbase.h"

#include "loggingcategories.h"

#include <QDebug>

namespace {

bool isBlank(const QString &text)
{
    return text.trimmed().isEmpty();
}

} // namespace

SettingsBase::SettingsBase(QObject *parent)
    : QSettings(parent)
{
}

SettingsBase::SettingsBase(const QString &organization, const QString &application, QObject *parent)
    : QSettings(organization, application, parent)
{
}

SettingsBase::SettingsBase(Scope scope, const QString &organization, const QString &application, QObject *parent)
    : QSettings(scope, organization, application, parent)
{
}

SettingsBase::SettingsBase(Format format, Scope scope, const QString &organization, const QString &application,
                           QObject *parent)
    : QSettings(format, scope, organization, application, parent)
{
}

SettingsBase::SettingsBase(const QString &fileName, Format format, QObject *parent)
    : QSettings(fileName, format, parent)
{
}

SettingsBase::~SettingsBase()
{
    // The base class writes pending changes silently; writing them here shows a failure.
    sync();
    if (status() != NoError)
        qCWarning(FRAMEWORK_FILE) << Q_FUNC_INFO << "Settings not saved:" << fileName() << status();
}

QString SettingsBase::path() const
{
    return fileName();
}

void SettingsBase::synchronize()
{
    sync();
    if (status() != NoError)
        qCWarning(FRAMEWORK_FILE) << Q_FUNC_INFO << "Settings not saved:" << fileName() << status();
}

QVariant SettingsBase::value(const QString &key, const QVariant &defaultValue) const
{
    const QVariant result = QSettings::value(key, defaultValue);
    // The check uses the value's text form: the number 0 becomes "0" and is returned, while text
    // made of spaces gives way to the default.
    if (result.isNull() || isBlank(result.toString()))
        return defaultValue;
    return result;
}

void SettingsBase::setValue(const QString &key, const QVariant &value, const QVariant &defaultValue)
{
    // Storing the default removes the key, so later reads follow whatever default they pass.
    // Removal in QSettings takes the key's children with it.
    if (value.isNull() || (!defaultValue.isNull() && value == defaultValue) || isBlank(value.toString()))
        remove(key);
    else
        QSettings::setValue(key, value);
}

QVariant SettingsBase::groupValue(const QString &group, const QString &key, const QVariant &defaultValue)
{
    // With group "ui" and key "font" this reads "ui/font", below a group the caller already has
    // open. The result is held in a local so that the group is closed before returning.
    beginGroup(group);
    const QVariant result = value(key, defaultValue);
    endGroup();
    return result;
}

void SettingsBase::setGroupValue(const QString &group, const QString &key, const QVariant &value)
{
    beginGroup(group);
    setValue(key, value, QVariant());
    endGroup();
}

void SettingsBase::setColorValue(const QString &key, const QColor &color)
{
    // Alpha 255 gives "#rrggbb"; anything lower gives "#aarrggbb", so transparency is kept.
    setValue(key, color.name(color.alpha() > 254 ? QColor::HexRgb : QColor::HexArgb), QVariant());
}
