/*
 * Keeps the process's player in a dynamic property of the application object, so the registration
 * cannot outlive that object. A player enters through initialize() in its constructor and leaves
 * through release() in its destructor. appletsPlayer() looks it up and creates one if none is
 * found.
 */
#include "appletsruntime.h"

#include "appletsplayer.h"

#include <QCoreApplication>
#include <QDebug>
#include <QQmlEngine>
#include <QVariant>

namespace {

// The class name serves as the key; it comes from static meta-object data, so the returned pointer
// stays valid.
const char *propertyName()
{
    return AppletsPlayer::staticMetaObject.className();
}

} // namespace

// Looks without creating. initialize() depends on that: calling appletsPlayer() there would
// construct a player, whose constructor calls initialize() again, without end.
AppletsPlayer *AppletsRuntime::registeredPlayer()
{
    QCoreApplication *application = QCoreApplication::instance();
    if (!application)
        return nullptr;
    return qobject_cast<AppletsPlayer *>(application->property(propertyName()).value<QObject *>());
}

void AppletsRuntime::initialize(AppletsPlayer *player)
{
    if (registeredPlayer())
        qFatal("AppletsRuntime already initialized");
    setAppletsPlayer(player);
}

void AppletsRuntime::setAppletsPlayer(AppletsPlayer *player)
{
    // Without explicit C++ ownership, the QML engine could garbage-collect a parentless player
    // that an invokable method returned to it.
    QQmlEngine::setObjectOwnership(player, QQmlEngine::CppOwnership);
    // Stored as QObject * to match the value<QObject *>() reads elsewhere in this code.
    const QVariant playerProperty = QVariant::fromValue(static_cast<QObject *>(player));
    qDebug() << Q_FUNC_INFO << "playerProperty=" << playerProperty;
    if (QCoreApplication *application = QCoreApplication::instance())
        application->setProperty(propertyName(), playerProperty);
}

AppletsPlayer *AppletsRuntime::appletsPlayer()
{
    QCoreApplication *application = QCoreApplication::instance();
    const QVariant playerProperty = application ? application->property(propertyName()) : QVariant();
    qDebug() << Q_FUNC_INFO << "playerProperty=" << playerProperty;
    if (AppletsPlayer *player = qobject_cast<AppletsPlayer *>(playerProperty.value<QObject *>()))
        return player;

    qCritical() << Q_FUNC_INFO << "Applet player is NULL, creating default player instance";
    // The constructor already registers the new player through initialize(); the next call stores
    // the same pointer again.
    auto *player = new AppletsPlayer();
    setAppletsPlayer(player);
    return player;
}

void AppletsRuntime::release(AppletsPlayer *player)
{
    QCoreApplication *application = QCoreApplication::instance();
    if (!application || !player)
        return;
    // The comparison keeps a player that is not the registered one from removing another's entry.
    // Setting an invalid QVariant deletes the dynamic property.
    if (application->property(propertyName()).value<QObject *>() == player)
        application->setProperty(propertyName(), QVariant());
}
