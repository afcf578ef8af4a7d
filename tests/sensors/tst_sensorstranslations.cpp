/*
 * Checks the translations of the sensors QML module in two ways: through qsTranslate() in a real
 * engine, and by loading the catalogues straight from the resources. initTestCase() imports the
 * module once, and both tests build on that: the first reads the translated property and the
 * messages logged meanwhile, the second looks through the resource folder.
 */
#include "../common/messagecapture.h"

#include <QDirIterator>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QTranslator>
#include <QtTest>

namespace {

// These English texts are the lookup keys, so they must match the catalogues letter by letter.
const char *const measurements[] = {
    "Absolute Pressure", "Air Density", "Air Flow", "Air Velocity", "Altitude", "Barometric Pressure",
    "Compass Magnetic Direction", "Compass True Direction", "Concrete Temperature", "Crosswind", "Date",
    "Density Altitude", "Dew Point", "Evaporation Rate", "Globe Temperature", "Headwind", "Heat Index",
    "Humidity Ratio", "Mean Radiant Temperature", "Natural Wet Bulb Temperature", "Relative Air Density",
    "Relative Humidity", "Temperature", "Thermal Work Limit", "Unknown", "Wet Bulb Globe Temperature",
    "Wet Bulb Temperature", "Wind Chill", "Wind Speed"};

} // namespace

// Run once per LANGUAGE value by CTest; what to expect follows from the variable.
class TestSensorsTranslations : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The capture has to exist before the component is created, because the import is what
        // makes the plug-in log its messages.
        m_capture.reset(new MessageCapture);
        m_capture->setForward(false);
        m_engine.reset(new QQmlEngine);
        QQmlComponent component(m_engine.data());
        component.setData("import QtQml 2.0\nimport Velmora.Ombrix.Sensors 1.0\n"
                          "QtObject { property string temperature: qsTranslate(\"KestrelK4xxx\", \"Temperature\") }\n",
                          QUrl("qrc:/translations.qml"));
        // create() hands ownership to the caller, and returns null if the import fails; the next
        // check then prints why.
        m_object.reset(component.create());
        QVERIFY2(m_object, qPrintable(component.errorString()));
    }

    void catalogueOfFirstLanguage()
    {
        const QByteArray language = qgetenv("LANGUAGE");
        const QString failed = QStringLiteral("virtual void OmbrixSensorsPlugin::initializeEngine(QQmlEngine *, const char *) "
                                              "installTranslator() Failed");
        const QStringList lines = m_capture->texts();
        QVERIFY(lines.contains("Registering QML types: Velmora.Ombrix.Sensors"));
        QVERIFY(lines.contains("Initializing QML engine: Velmora.Ombrix.Sensors"));
        // With no translation installed, qsTranslate() returns its source text, which is what the
        // last branch below expects.
        const QString temperature = m_object->property("temperature").toString();
        if (language == "de_DE")
            QCOMPARE(temperature, QStringLiteral("Temperatur"));
        else if (language == "nb_NO")
            QCOMPARE(temperature, QStringLiteral("Temperatur"));
        else if (language == "zh_HK")
            QCOMPARE(temperature, QString::fromUtf8("\u6eab\u5ea6"));
        else
            QCOMPARE(temperature, QStringLiteral("Temperature"));
        // The English catalogue is empty: it loads, but installing it reports failure.
        if (language == "en_US") {
            QCOMPARE(lines.count(failed), 1);
        } else {
            // Leaving out the first letter matches both "Translator" and "translator", so any
            // message about one fails the test.
            for (const QString &line : lines)
                QVERIFY2(!line.contains(QLatin1String("ranslator")), qPrintable(line));
        }
    }

    // The plug-in's bundle holds 32 catalogues; each but English translates every measurement.
    void everyCatalogue()
    {
        QStringList names;
        QDirIterator it(QStringLiteral(":/languages"), {QStringLiteral("OmbrixSensorsPlugin_*.qm")});
        while (it.hasNext())
            names << it.next();
        // Also guards the loop below, which would pass without checking anything if the folder
        // were empty.
        QCOMPARE(names.size(), 32);
        for (const QString &name : qAsConst(names)) {
            QTranslator translator;
            QVERIFY2(translator.load(name), qPrintable(name));
            if (name.endsWith(QLatin1String("_en.qm"))) {
                // load() succeeds even for a catalogue without entries, so emptiness is checked
                // separately.
                QVERIFY(translator.isEmpty());
                continue;
            }
            for (const char *source : measurements) {
                // translate() returns a null string for a missing entry instead of the source
                // text, so a gap shows up as empty.
                const QString text = translator.translate("KestrelK4xxx", source);
                QVERIFY2(!text.isEmpty(), qPrintable(name + QLatin1Char(' ') + QLatin1String(source)));
            }
        }
    }

    void cleanupTestCase()
    {
        // The reverse of the order of creation: the object goes before the engine it lives in, and
        // the capture goes last so that it outlasts both.
        m_object.reset();
        m_engine.reset();
        m_capture.reset();
    }

private:
    QScopedPointer<MessageCapture> m_capture;
    QScopedPointer<QQmlEngine> m_engine;
    QScopedPointer<QObject> m_object;
};

QTEST_MAIN(TestSensorsTranslations)
#include "tst_sensorstranslations.moc"
