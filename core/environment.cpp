/*
 * Reads and changes the environment of the running process. Each public method checks the name
 * before the system sees it: reads treat a bad name as unset, changes log a warning and skip it.
 * No copy of the variables is kept, so a change made elsewhere in the process shows at the next
 * read.
 */
#include "environment.h"

#include "loggingcategories.h"

#include <QDebug>

namespace {

QString text(const QString &name)
{
    // The value counts up to its first NUL byte.
    return QString::fromUtf8(qgetenv(name.toUtf8().constData()).constData());
}

} // namespace

Environment::Environment(QObject *parent)
    : QObject(parent)
{
}

bool Environment::isValidName(const QString &name)
{
    // The system splits "A=B" at the first "=" and ends a name at a NUL, so such a name would read
    // or change another variable.
    return !name.isEmpty() && !name.contains(QLatin1Char('=')) && !name.contains(QChar(0));
}

QVariant Environment::value(const QString &name, const QVariant &defaultValue) const
{
    // A variable set to an empty string counts as set and does not give the default.
    if (!isSet(name))
        return defaultValue;
    return text(name);
}

QJSValue Environment::setValue(const QString &name, const QJSValue &value)
{
    if (!isValidName(name)) {
        qCWarning(FRAMEWORK_CORE) << Q_FUNC_INFO << "Invalid variable name:" << name;
        return QJSValue();
    }

    // Read before the change, or the old value would be lost; it stays undefined when the variable
    // was not set.
    QJSValue previous;
    if (isSet(name))
        previous = QJSValue(text(name));

    if (value.isUndefined() || value.isNull())
        qunsetenv(name.toUtf8().constData());
    else
        qputenv(name.toUtf8().constData(), value.toString().toUtf8());

    // The signal carries the value read back, so a text cut at a NUL arrives cut, and a removed
    // variable arrives as an empty string.
    emit valueChanged(name, QJSValue(text(name)));
    return previous;
}

QJSValue Environment::remove(const QString &name)
{
    if (!isValidName(name)) {
        qCWarning(FRAMEWORK_CORE) << Q_FUNC_INFO << "Invalid variable name:" << name;
        return QJSValue();
    }
    if (!isSet(name))
        return QJSValue();

    const QJSValue previous(text(name));
    qunsetenv(name.toUtf8().constData());
    return previous;
}

bool Environment::isSet(const QString &name) const
{
    return isValidName(name) && qEnvironmentVariableIsSet(name.toUtf8().constData());
}

bool Environment::isEmpty(const QString &name) const
{
    return !isValidName(name) || qEnvironmentVariableIsEmpty(name.toUtf8().constData());
}

void Environment::setValues(const QVariantMap &values, bool overwrite)
{
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        if (!isValidName(it.key())) {
            qCWarning(FRAMEWORK_CORE) << Q_FUNC_INFO << "Invalid variable name:" << it.key();
            continue;
        }
        const QByteArray name = it.key().toUtf8();
        if (!overwrite && qEnvironmentVariableIsSet(name.constData()))
            continue;
        // A null or invalid value sets the variable to an empty string here; it does not remove it
        // as in setValue().
        qputenv(name.constData(), it.value().toString().toUtf8());
    }
}
