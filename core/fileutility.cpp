#include "fileutility.h"

#include "loggingcategories.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QVariant>

namespace {

const char pathVariablesPrefix[] = "Velmora/Runtime/pathVariables.";
const char pathVariablesGroup[] = "Velmora/Runtime/pathVariables";

QString settingsPathVariable(const QString &name)
{
    QSettings settings;
    settings.beginGroup(QLatin1String(pathVariablesGroup));
    return settings.value(name).toString();
}

QString environmentPathVariable(const QString &name)
{
    const QByteArray value = qgetenv(name.toUtf8().constData());
    // The value counts up to its first NUL byte.
    return value.isEmpty() ? QString() : QString::fromUtf8(value.constData());
}

bool isSeparator(QChar c)
{
    return c == QLatin1Char('/') || c == QLatin1Char('\\');
}

} // namespace

QString FileUtility::pathVariable(const QString &name, const QString &defaultValue, bool lookupSettingsAndEnv)
{
    if (name.isEmpty()) {
        qCWarning(CATEGORY_UTILITY) << Q_FUNC_INFO << "Empty name";
        return defaultValue;
    }

    QCoreApplication *app = QCoreApplication::instance();
    QString value;
    if (app) {
        const QVariant property = app->property(pathPropertyName(name).constData());
        if (property.isValid() && !property.isNull())
            value = property.toString();
    }

    if (lookupSettingsAndEnv && value.isEmpty()) {
        value = settingsPathVariable(name).trimmed();
        if (value.isEmpty())
            value = environmentPathVariable(name);
    }

    if (value.isEmpty()) {
        value = defaultPathVariable(name);
        // Without an application object there is no store to remember the default in.
        if (!value.isEmpty() && app) {
            qCDebug(CATEGORY_UTILITY) << Q_FUNC_INFO << "Setting default" << name << "=" << value;
            setPathVariable(name, value);
        }
    }

    return value;
}

void FileUtility::setPathVariable(const QString &name, const QString &value)
{
    if (name.isEmpty()) {
        qCWarning(CATEGORY_UTILITY) << Q_FUNC_INFO << "Empty name, value=" << value;
        return;
    }

    QCoreApplication *app = QCoreApplication::instance();
    if (!app) {
        qCWarning(CATEGORY_UTILITY) << Q_FUNC_INFO << "No application object, name=" << name;
        return;
    }

    app->setProperty(pathPropertyName(name).constData(), value.isEmpty() ? QVariant() : QVariant(value));
}

int FileUtility::pathVariableType(const QString &name, bool lookupSettingsAndEnv)
{
    if (QCoreApplication *app = QCoreApplication::instance()) {
        const QVariant property = app->property(pathPropertyName(name).constData());
        if (property.isValid() && !property.isNull())
            return 1;
    }

    if (!lookupSettingsAndEnv)
        return 0;

    if (!settingsPathVariable(name).isEmpty())
        return 2;

    if (!environmentPathVariable(name).isEmpty())
        return 3;

    return 0;
}

bool FileUtility::pathVariableExists(const QString &name, bool lookupSettingsAndEnv)
{
    return pathVariableType(name, lookupSettingsAndEnv) != 0;
}

QStringList FileUtility::pathVariableNames()
{
    QStringList names;
    QCoreApplication *app = QCoreApplication::instance();
    if (!app)
        return names;

    const QString prefix = QString::fromUtf8(pathVariablesPrefix);
    const QList<QByteArray> properties = app->dynamicPropertyNames();
    for (const QByteArray &property : properties) {
        const QString text = QString::fromUtf8(property.constData());
        if (text.startsWith(prefix, Qt::CaseSensitive))
            names.append(text.mid(prefix.length()));
    }
    return names;
}

QVariantMap FileUtility::pathVariablesMap()
{
    QVariantMap map;
    const QStringList names = pathVariableNames();
    for (const QString &name : names)
        map.insert(name, pathVariable(name, QString(), true));
    return map;
}

QByteArray FileUtility::pathPropertyName(const QString &name)
{
    return QByteArray(pathVariablesPrefix) + name.toUtf8();
}

QString FileUtility::defaultPathVariable(const QString &name)
{
    if (name == QLatin1String("HOME"))
        return defaultHomePath();
    if (name == QLatin1String("TEMP"))
        return defaultTempPath();
    return QString();
}

QString FileUtility::defaultHomePath()
{
    return QDir::homePath();
}

QString FileUtility::defaultTempPath()
{
    return QDir::tempPath();
}

QString FileUtility::homePath()
{
    return pathVariable(QStringLiteral("HOME"), QString(), true);
}

bool FileUtility::setHomePath(const QString &path)
{
    setPathVariable(QStringLiteral("HOME"), path);
    return QFileInfo::exists(path);
}

QString FileUtility::resolvedPath(const QString &path, bool lookupSettingsAndEnv)
{
    if (path.isEmpty())
        return path;

    const QChar first = path.at(0);
    if (first != QLatin1Char('$') && first != QLatin1Char('~'))
        return path;

    int end = path.indexOf(QLatin1Char('/'));
    if (end < 0)
        end = path.indexOf(QLatin1Char('\\'));
    if (end < 0)
        end = path.length();

    QString name = path.mid(1, end - 1);
    if (name.isEmpty() && first == QLatin1Char('~'))
        name = QStringLiteral("HOME");

    QString value;
    if (name.isEmpty()) {
        qCWarning(CATEGORY_UTILITY) << Q_FUNC_INFO << "Path variable name not specified";
    } else {
        value = pathVariable(name, QString(), lookupSettingsAndEnv);
        if (pathVariableType(name, lookupSettingsAndEnv) == 0)
            qCWarning(CATEGORY_UTILITY) << Q_FUNC_INFO << "Nonexistent Path variable" << name;
    }

    // A value that ends in a separator ("/" as HOME) takes the rest without doubling it.
    if (end < path.length() && !value.isEmpty() && isSeparator(value.at(value.length() - 1))
        && path.at(end) == QLatin1Char('/'))
        ++end;

    return value + path.midRef(end);
}

QString FileUtility::resolvedPath(const QUrl &url, bool lookupSettingsAndEnv)
{
    if (url.scheme() == QLatin1String("qrc"))
        return QLatin1Char(':') + url.path(QUrl::FullyDecoded);

    if (url.isLocalFile())
        return resolvedPath(url.toLocalFile(), lookupSettingsAndEnv);

    const QString path = url.path(QUrl::FullyDecoded);
    if (path.isEmpty())
        return QString();
    return resolvedPath(path, lookupSettingsAndEnv);
}

QUrl FileUtility::resolvedPathUrl(const QString &path, bool lookupSettingsAndEnv)
{
    return pathUrl(resolvedPath(path, lookupSettingsAndEnv));
}

QUrl FileUtility::pathUrl(const QString &path)
{
    const QFileInfo info(path);
    if (info.exists())
        return info.isNativePath() ? QUrl::fromLocalFile(path) : resourcePathUrl(path);

    if (path.startsWith(QLatin1String(":/")))
        return resourcePathUrl(path);

    return QUrl::fromLocalFile(path);
}

QUrl FileUtility::resourcePathUrl(const QString &path)
{
    // Built from its parts so that "#", "?" and "%" in names stay part of the path.
    QUrl url;
    url.setScheme(QStringLiteral("qrc"));
    url.setHost(QStringLiteral(""));
    url.setPath(QLatin1Char('/') + path.mid(2), QUrl::DecodedMode);
    return url;
}
