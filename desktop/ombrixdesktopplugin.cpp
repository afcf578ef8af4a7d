#include "ombrixdesktopplugin.h"

#include "filesystemwatcher.h"

#include <QDebug>
#include <QtQml>

void OmbrixDesktopPlugin::registerTypes(const char *uri)
{
    qDebug() << "Registering QML types:" << uri;
    qmlRegisterType<FileSystemWatcher>(uri, 1, 0, "FileSystemWatcher");
}

void OmbrixDesktopPlugin::initializeEngine(QQmlEngine *engine, const char *uri)
{
    qDebug() << "Initializing QML engine:" << uri;
    QQmlExtensionPlugin::initializeEngine(engine, uri);
}
