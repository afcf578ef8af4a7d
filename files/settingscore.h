#ifndef SETTINGSCORE_H
#define SETTINGSCORE_H

#include <QColor>
#include <QSettings>
#include <QString>
#include <QVariant>

// The value rules and file handling that Settings and SettingsBase share.
class SettingsCore
{
public:
    SettingsCore() = delete;

    // What counts as blank, and so as absent: the one point where the two stores differ.
    enum BlankRule {
        BlankString, // Settings: only a string can be blank; lists, maps and numbers are kept
        BlankText    // SettingsBase: any value whose text is blank, so an empty list or map too
    };

    // The stored value, or the default when it is missing, null or blank.
    static QVariant value(const QSettings &settings, const QString &key, const QVariant &defaultValue,
                          BlankRule rule);
    // Stores the value, or removes the key when the value is null, blank or the default.
    // True when the value was stored.
    static bool setValue(QSettings &settings, const QString &key, const QVariant &value,
                         const QVariant &defaultValue, BlankRule rule);
    // #rrggbb for an opaque colour, #aarrggbb otherwise.
    static QString colorText(const QColor &color);

    // Writes pending changes and logs a failure under the caller's name, naming the file asked for.
    static void synchronize(QSettings &settings, const QString &path, const char *caller);
    // The file to hand QSettings: the given one, unless it exists but is no regular file.
    static QString readablePath(const QString &fileName);
};

#endif
