/*
 * Sends the store's reads, writes and saves through SettingsCore with the BlankText rule, so a
 * value with blank text counts as absent both when stored and when read. The group calls wrap the
 * plain ones between beginGroup and endGroup. The path asked for is kept beside the one QSettings
 * opened, so a failed save names the former.
 */
#include "settingsbase.h"

#include "settingscore.h"

#include <QFileInfo>

SettingsBase::SettingsBase(const QString &fileName, Format format, QObject *parent)
    : QSettings(SettingsCore::readablePath(fileName), format, parent)
    , m_path(QFileInfo(fileName).absoluteFilePath())
{
}

SettingsBase::~SettingsBase()
{
    // The base class writes pending changes silently; writing them here shows a failure.
    SettingsCore::synchronize(*this, m_path, Q_FUNC_INFO);
}

QString SettingsBase::path() const
{
    return m_path;
}

void SettingsBase::synchronize()
{
    SettingsCore::synchronize(*this, m_path, Q_FUNC_INFO);
}

QVariant SettingsBase::value(const QString &key, const QVariant &defaultValue) const
{
    return SettingsCore::value(*this, key, defaultValue, SettingsCore::BlankText);
}

void SettingsBase::setValue(const QString &key, const QVariant &value, const QVariant &defaultValue)
{
    SettingsCore::setValue(*this, key, value, defaultValue, SettingsCore::BlankText);
}

QVariant SettingsBase::groupValue(const QString &group, const QString &key, const QVariant &defaultValue)
{
    beginGroup(group);
    const QVariant result = value(key, defaultValue);
    endGroup();
    return result;
}

void SettingsBase::setGroupValue(const QString &group, const QString &key, const QVariant &value)
{
    beginGroup(group);
    // With a null default no value is dropped for being the default; a null or blank one still
    // removes the key.
    setValue(key, value, QVariant());
    endGroup();
}

void SettingsBase::setColorValue(const QString &key, const QColor &color)
{
    // Opaque red is stored as #ff0000, and red with alpha 128 as #80ff0000.
    setValue(key, SettingsCore::colorText(color), QVariant());
}
