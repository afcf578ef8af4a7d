/*
 * Registers AudioRecorder as a QML type, version 1.0, under the URI that the QML engine passes in.
 */
#include "ombrixmultimediaplugin.h"

#include "audiorecorder.h"

#include <QtQml>

void OmbrixMultimediaPlugin::registerTypes(const char *uri)
{
    qmlRegisterType<AudioRecorder>(uri, 1, 0, "AudioRecorder");
}

void OmbrixMultimediaPlugin::initializeEngine(QQmlEngine *engine, const char *uri)
{
    QQmlExtensionPlugin::initializeEngine(engine, uri);
}
