#ifndef APPDEPENDENCY_H
#define APPDEPENDENCY_H

#include "ombrixobject.h"

#include <QDir>
#include <QString>
#include <QVariantMap>

// One entry of an app's "dependencies": a portal item kept in the Data (or Modules) folder
// under its item id.
class AppDependency : public OmbrixObject
{
    Q_OBJECT

    Q_PROPERTY(DependencyType type READ type CONSTANT)
    Q_PROPERTY(QString typeString READ typeString CONSTANT)
    Q_PROPERTY(QString folderPath READ folderPath CONSTANT)
    Q_PROPERTY(QString dataPath READ dataPath CONSTANT)
    Q_PROPERTY(QString itemId READ itemId CONSTANT)
    Q_PROPERTY(QString name READ name CONSTANT)

public:
    enum DependencyType {
        Undefined = 0,
        App = 1,
        Template = 2,
        Tool = 3,
        Data = 4,
        Module = 5
    };
    Q_ENUM(DependencyType)

    explicit AppDependency(const QVariantMap &entry, QObject *parent = nullptr);
    explicit AppDependency(const QString &folderPath, QObject *parent = nullptr);

    bool isValid() const;
    DependencyType type() const;
    QString typeString() const;
    QString folderPath();
    QString dataPath();
    QString itemId() const;
    QString name() const;
    QVariantMap itemInfo() const;
    QVariantMap entry() const;

private:
    void readItemInfo();

    bool m_valid = false;
    DependencyType m_type = Undefined;
    QVariantMap m_itemInfo;
    QVariantMap m_entry;
    QDir m_folder{QString()};
    QString m_itemId;
    QString m_name;
};

#endif
