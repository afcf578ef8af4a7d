/*
 * Runs the QML tests for JSON parsing by publishing a probe object as "json" in the engine's root
 * context, where test code calls it and gets JsonUtility's results.
 */
#include "jsonutility.h"

#include <QQmlContext>
#include <QQmlEngine>
#include <QtQuickTest>

// Test-only bridge: hands JsonUtility's parse results to QML unchanged.
class JsonProbe : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    Q_INVOKABLE QVariant toVariant(const QString &text) const { return JsonUtility::toVariant(text); }
    Q_INVOKABLE QVariant toVariantBytes(const QString &text, bool convertNulls) const
    {
        // QML passes text, so the UTF-8 conversion is what selects the byte array overload.
        return JsonUtility::toVariant(text.toUtf8(), convertNulls);
    }
    Q_INVOKABLE QVariantMap toVariantMap(const QString &text) const { return JsonUtility::toVariantMap(text); }
};

class Setup : public QObject
{
    Q_OBJECT

public slots:
    void qmlEngineAvailable(QQmlEngine *engine)
    {
        // The engine is the parent and deletes the probe.
        engine->rootContext()->setContextProperty(QStringLiteral("json"), new JsonProbe(engine));
    }
};

QUICK_TEST_MAIN_WITH_SETUP(json, Setup)
#include "jsonquicksetup.moc"
