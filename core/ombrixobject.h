#ifndef OMBRIXOBJECT_H
#define OMBRIXOBJECT_H

#include <QObject>

// Base class of most QML types of the framework.
class OmbrixObject : public QObject
{
    Q_OBJECT

public:
    explicit OmbrixObject(QObject *parent = nullptr);

    // Hands a parentless object to the JavaScript garbage collector; null stays null.
    static QObject *setJavaScriptOwnership(QObject *object);
};

#endif
