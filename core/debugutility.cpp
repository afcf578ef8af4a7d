/*
 * Writes QObject state to the debug log and steers Qt's logging categories. The object dump prints
 * identity and parent, then hands the same object to the two property dumps, which send names and
 * values through one helper that masks secrets. The two rule methods both end in
 * QLoggingCategory::setFilterRules, which replaces the rules an earlier call installed, so
 * whichever runs last decides. The family switches live in application properties, with atomic
 * copies here that serve when no property is set.
 */
#include "debugutility.h"

#include "loggingcategories.h"

#include <QCoreApplication>
#include <QDebug>
#include <QLoggingCategory>
#include <QMetaProperty>
#include <QObject>
#include <QSettings>
#include <QStandardPaths>
#include <QStringList>
#include <QVariant>

// Last known state of each family, off until a property says otherwise. Both are needed at a rule
// change because the rule text is written for the two families together.
std::atomic<bool> DebugUtility::m_RuntimeLogging{false};
std::atomic<bool> DebugUtility::m_ExtrasLogging{false};

namespace {

const char runtimeFamily[] = "Velmora.Runtime";
const char extrasFamily[] = "Velmora.Extras";
const char runtimeProperty[] = "Velmora.Runtime.loggingEnabled";
const char extrasProperty[] = "Velmora.Extras.loggingEnabled";

bool isSecretName(const QString &name)
{
    // Substring match: "accessToken" and "PASSWORD_HINT" are masked, and so is "tokenCount".
    return name.contains(QLatin1String("password"), Qt::CaseInsensitive)
           || name.contains(QLatin1String("token"), Qt::CaseInsensitive)
           || name.contains(QLatin1String("secret"), Qt::CaseInsensitive);
}

// One line "  name = value"; secrets are not written out.
void dumpValue(const QString &name, const QVariant &value)
{
    const QByteArray indented = "  " + name.toUtf8();
    if (isSecretName(name))
        qCDebug(CATEGORY_UTILITY) << indented.constData() << "=" << "<hidden>";
    else
        qCDebug(CATEGORY_UTILITY) << indented.constData() << "=" << value;
}

// The remembered switch follows the application property when that is set to a bool.
void readSwitch(QCoreApplication *app, const char *property, std::atomic<bool> &remembered)
{
    if (!app)
        return;
    // An unset property gives an invalid QVariant, which leaves the remembered value as it was.
    const QVariant value = app->property(property);
    if (value.isValid() && value.canConvert<bool>())
        remembered.store(value.toBool());
}

} // namespace

void DebugUtility::dumpObject(const char *label, const QObject *object)
{
    if (!object) {
        qCDebug(CATEGORY_UTILITY) << label << "NULL object";
        return;
    }
    qCDebug(CATEGORY_UTILITY) << label << "objectName:" << object->objectName();
    qCDebug(CATEGORY_UTILITY) << label << "className:" << object->metaObject()->className();
    const QObject *parent = object->parent();
    if (!parent) {
        qCDebug(CATEGORY_UTILITY) << label << "NULL parent object";
    } else {
        qCDebug(CATEGORY_UTILITY) << label << "parent->objectName:" << parent->objectName();
        qCDebug(CATEGORY_UTILITY) << label << "parent->className:" << parent->metaObject()->className();
    }
    dumpProperties(object);
    dumpDynamicProperties(object);
}

void DebugUtility::dumpProperties(const QObject *object)
{
    if (!object)
        return;
    const QMetaObject *metaObject = object->metaObject();
    qCDebug(CATEGORY_UTILITY) << "Properties:" << metaObject->className();
    // Counting from 0 takes in inherited properties, objectName among them. read() runs the
    // property's getter, so a dump executes code of the object.
    for (int i = 0; i < metaObject->propertyCount(); ++i) {
        const QMetaProperty property = metaObject->property(i);
        dumpValue(QString::fromLatin1(property.name()), property.read(object));
    }
}

void DebugUtility::dumpDynamicProperties(const QObject *object)
{
    if (!object)
        return;
    const QList<QByteArray> names = object->dynamicPropertyNames();
    if (names.isEmpty())
        return;
    qCDebug(CATEGORY_UTILITY) << "Dynamic properties:" << object->objectName() << object->metaObject()->className();
    for (const QByteArray &name : names)
        dumpValue(QString::fromUtf8(name), object->property(name.constData()));
}

void DebugUtility::loadLoggingFilterRules(const QString &filter)
{
    const QString path = QStandardPaths::locate(QStandardPaths::GenericConfigLocation,
                                                QStringLiteral("QtProject/qtlogging.ini"),
                                                QStandardPaths::LocateFile);
    if (path.isEmpty())
        return;

    QSettings settings(path, QSettings::IniFormat);
    // Qt's own reader takes the section "[Rules]" in any case; settings groups are case-sensitive.
    const QStringList groups = settings.childGroups();
    for (const QString &group : groups) {
        if (group.compare(QLatin1String("rules"), Qt::CaseInsensitive) == 0) {
            settings.beginGroup(group);
            break;
        }
    }
    // No section was entered: without this return allKeys() would offer the keys of the whole
    // file.
    if (settings.group().isEmpty())
        return;

    QStringList rules;
    const QStringList keys = settings.allKeys();
    for (const QString &key : keys) {
        if (key.contains(filter, Qt::CaseInsensitive))
            rules << key + QStringLiteral(" = ") + settings.value(key).toString();
    }
    // With no match the rules in force stay; an empty rule text would wipe those set by an earlier
    // call.
    if (!rules.isEmpty())
        QLoggingCategory::setFilterRules(rules.join(QLatin1Char('\n')));
}

// Stores the new state of one family, then rebuilds the rules for both. A name other than the two
// known ones changes no property but still reinstalls the rules.
void DebugUtility::setAllEnabled(const QString &family, const bool &enabled)
{
    QCoreApplication *app = QCoreApplication::instance();
    if (app) {
        if (family == QLatin1String(runtimeFamily))
            app->setProperty(runtimeProperty, enabled);
        else if (family == QLatin1String(extrasFamily))
            app->setProperty(extrasProperty, enabled);
    }
    readSwitch(app, runtimeProperty, m_RuntimeLogging);
    readSwitch(app, extrasProperty, m_ExtrasLogging);

    auto text = [](bool on) { return on ? QStringLiteral("true") : QStringLiteral("false"); };
    // Later rules win over earlier ones, so the last line keeps critical messages on. With Runtime
    // off and Extras on, the lines are "Velmora.Runtime*=false", "Velmora.Extras*=true" and
    // "*.critical=true".
    QLoggingCategory::setFilterRules(QLatin1String(runtimeFamily) + QStringLiteral("*=%1\n").arg(text(m_RuntimeLogging))
                                     + QLatin1String(extrasFamily) + QStringLiteral("*=%1\n").arg(text(m_ExtrasLogging))
                                     + QStringLiteral("*.critical=true"));
}
