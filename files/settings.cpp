/*
 * Backs a QSettings store with QML access and a JSON file format. When a QML element is complete,
 * its declared properties are connected to one slot and then loaded from the store; later changes
 * travel through that slot to setValue(). Reads and writes of values go through SettingsCore, and
 * m_path keeps the file asked for even where QSettings was given another one.
 */
#include "settings.h"

#include "fileutility.h"
#include "jsonutility.h"
#include "loggingcategories.h"
#include "settingscore.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QJSValue>
#include <QJsonDocument>
#include <QMetaProperty>

QSettings::Format Settings::m_JsonFormat = QSettings::InvalidFormat;

namespace {

// JavaScript arrays and objects arrive wrapped; the store keeps plain variants.
QVariant unwrapped(const QVariant &value)
{
    if (value.userType() == qMetaTypeId<QJSValue>())
        return value.value<QJSValue>().toVariant();
    return value;
}

bool hasContent(const QByteArray &bytes)
{
    for (const char c : bytes) {
        // Without the cast, a byte above 127 could be negative as a char and turn into a huge code
        // point.
        if (!QChar::isSpace(static_cast<uchar>(c)))
            return true;
    }
    return false;
}

} // namespace

Settings::Settings(const QString &fileName, Format format, QObject *parent)
    : QSettings(SettingsCore::readablePath(fileName), format, parent)
    , m_path(QFileInfo(fileName).absoluteFilePath())
{
}

Settings::~Settings()
{
    // The base class writes pending changes silently; writing them here shows a failure.
    SettingsCore::synchronize(*this, m_path, Q_FUNC_INFO);
}

QString Settings::path() const
{
    return m_path;
}

void Settings::synchronize()
{
    SettingsCore::synchronize(*this, m_path, Q_FUNC_INFO);
}

QVariant Settings::value(const QString &key, const QVariant &defaultValue) const
{
    return SettingsCore::value(*this, key, defaultValue, SettingsCore::BlankString);
}

// The signal follows the result of SettingsCore::setValue(), so a call for which that returns
// false stays silent.
void Settings::setValue(const QString &key, const QVariant &value, const QVariant &defaultValue)
{
    if (SettingsCore::setValue(*this, key, unwrapped(value), unwrapped(defaultValue), SettingsCore::BlankString))
        emit valueChanged(key);
}

QColor Settings::colorValue(const QString &key, const QColor &defaultValue) const
{
    // If value() returns text that names no colour, the result is an invalid QColor, not
    // defaultValue.
    return value(key, QVariant(defaultValue)).value<QColor>();
}

void Settings::setColorValue(const QString &key, const QColor &value)
{
    setValue(key, SettingsCore::colorText(value), QVariant());
}

bool Settings::boolValue(const QString &key, bool defaultValue) const
{
    // Text formats hand back strings: "false", "0" and empty text convert to false, any other text
    // to true.
    return value(key, defaultValue).toBool();
}

double Settings::numberValue(const QString &key, double defaultValue) const
{
    return value(key, defaultValue).toReal();
}

void Settings::remove(const QString &key)
{
    // QSettings also removes the keys below this one, so removing "a" takes "a/b" with it. No
    // valueChanged is emitted.
    QSettings::remove(key);
}

bool Settings::contains(const QString &key) const
{
    return QSettings::contains(key);
}

void Settings::classBegin()
{
    qCDebug(FRAMEWORK_FILE) << Q_FUNC_INFO;
}

void Settings::componentComplete()
{
    qCDebug(FRAMEWORK_FILE) << Q_FUNC_INFO;
    // Connecting first means that a change set off while the stored values are being loaded is
    // saved as well.
    connectProperties();
    readProperties();
}

void Settings::connectProperties()
{
    const QMetaObject *meta = metaObject();
    // The slot is found by its text, so renaming onPropertyChanged() means changing this string
    // too.
    const int slotIndex = meta->indexOfSlot("onPropertyChanged()");
    const QMetaMethod slot = meta->method(slotIndex);
    for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        // Such a property is still loaded by readProperties(), but later changes to it go
        // unnoticed.
        if (!property.hasNotifySignal())
            continue;
        qCDebug(FRAMEWORK_FILE) << Q_FUNC_INFO << i << property.name() << slotIndex;
        connect(this, property.notifySignal(), this, slot);
    }
}

void Settings::readProperties()
{
    const QMetaObject *meta = metaObject();
    for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
        QMetaProperty property = meta->property(i);
        const QVariant current = unwrapped(property.read(this));
        const QString name = QString::fromUtf8(property.name());
        const QVariant stored = value(name, current);
        if (!stored.isNull()) {
            // A stored value that cannot convert to the property's type, or equals it already, is
            // left out. With 5 in the property and "7" from the store, 7 is written.
            const bool keep = current.isValid() && (!stored.canConvert(current.userType()) || stored == current);
            if (!keep)
                property.write(this, stored);
        }
        // The first run puts the declared values into the store, so later runs find the keys
        // there.
        if (!QSettings::contains(name) && current.isValid())
            setValue(name, current, QVariant());
    }
}

void Settings::onPropertyChanged()
{
    QObject *object = sender();
    const int index = senderSignalIndex();
    if (!object || index < 0)
        return;
    const QByteArray signal = object->metaObject()->method(index).name();
    // Cuts the 7 letters of "Changed": "widthChanged" gives "width". A notify signal named in
    // another way would save under a wrong key.
    const QByteArray name = signal.left(signal.size() - 7);
    setValue(QString::fromUtf8(name), object->property(name.constData()), QVariant());
}

QSettings::Format Settings::jsonFormat()
{
    // InvalidFormat lies just below CustomFormat1, so this holds only after a successful
    // registration. Registering again would use up another of the few custom formats QSettings
    // offers.
    if (m_JsonFormat > QSettings::CustomFormat1 - 1)
        return m_JsonFormat;
    m_JsonFormat = QSettings::registerFormat(QStringLiteral("json"), readJsonFormat, writeJsonFormat,
                                             Qt::CaseSensitive);
    qCDebug(FRAMEWORK_FILE) << Q_FUNC_INFO << m_JsonFormat;
    return m_JsonFormat;
}

bool Settings::readJsonFormat(QIODevice &device, SettingsMap &map)
{
    const QByteArray bytes = device.readAll();
    const QString text = bytes.isNull() ? QString() : QString::fromUtf8(bytes.constData());
    map = JsonUtility::toVariantMap(text);

    // A file that holds something other than one JSON object would be replaced by the next write:
    // keep its bytes beside it first.
    if (map.isEmpty() && hasContent(bytes) && !QJsonDocument::fromJson(bytes).isObject()) {
        // A file with [1, 2] gets here when it yields an empty map; {} or blank text does not.
        // Only a QFile has a name to put the copy beside.
        if (auto *file = qobject_cast<QFile *>(&device)) {
            const QString copy = file->fileName() + QStringLiteral(".damaged");
            if (FileUtility::writeFile(copy, bytes))
                qCWarning(FRAMEWORK_FILE) << Q_FUNC_INFO << "Damaged settings file kept as:" << copy;
        }
    }
    // Returning true lets QSettings go on with an empty map instead of reporting a format error.
    return true;
}

bool Settings::writeJsonFormat(QIODevice &device, const SettingsMap &map)
{
    QVariantMap plain;
    // Grouped keys stay flat here: "a/b" is one entry, not an object inside another.
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        plain.insert(it.key(), unwrapped(it.value()));
    const QByteArray bytes = JsonUtility::toFormattedString(plain).toUtf8();
    // A failed write returns -1, so this one test catches both errors and short writes.
    if (device.write(bytes) < bytes.size())
        return false;
    // A small file is still in the device's buffer; a failure to flush it at the commit would
    // still commit the truncated file.
    auto *file = qobject_cast<QFileDevice *>(&device);
    // QSaveFile is a QFileDevice but not a QFile, hence the wider cast. A device that is no file
    // counts as written.
    return !file || file->flush();
}
