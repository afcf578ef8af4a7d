/*
 * Checks which translation catalogue the plugin installs for the LANGUAGE the process was started
 * with. The single test loads the module, reads five translated texts from a QML object and
 * compares them by language: German directly, the entries of fallbacks() through their table,
 * English by its reported failure, and other languages by the absence of any translator message.
 * The captured plugin log tells a failed installation from one that was never tried.
 */
#include "../common/messagecapture.h"

#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QtTest>

// Run once per LANGUAGE value by CTest; what to expect follows from the variable.
class TestTranslations : public QObject
{
    Q_OBJECT

    // The texts "Images", "Camera" and "Fluorescent" in the catalogue each language should find.
    static QMap<QByteArray, QStringList> fallbacks()
    {
        // Related languages are told apart by a single text: pt_BR and pt_PT differ only in the
        // word for camera, zh_HK and zh_TW only in the one for fluorescent. Finding some
        // Portuguese or Chinese catalogue is therefore not enough. Keep such a difference when
        // adding an entry.
        return {
            {"de_CH", {"Bilder", "Kamera", "Neonlicht"}},
            {"pt_BR", {"Imagens", QString::fromUtf8("Câmera"), "Fluorescente"}},
            {"pt_PT", {"Imagens", QString::fromUtf8("Câmara"), "Fluorescente"}},
            {"nb_NO", {"Bilder", "Kamera", QString::fromUtf8("Lysstoffrør")}},
            {"zh_HK", {QString::fromUtf8("圖片"), QString::fromUtf8("相機"), QString::fromUtf8("螢光燈")}},
            {"zh_TW", {QString::fromUtf8("圖片"), QString::fromUtf8("相機"), QString::fromUtf8("日光燈")}},
            {"sr", {QString::fromUtf8("Слике"), QString::fromUtf8("Камера"), QString::fromUtf8("Флуоресцентно")}},
        };
    }

private slots:
    void catalogueOfFirstLanguage()
    {
        const QByteArray language = qgetenv("LANGUAGE");
        // An empty value would land in the last branch and pass for an unknown language.
        QVERIFY(!language.isEmpty());

        // Has to exist before the document is created, as the plugin writes its lines during the
        // import.
        MessageCapture capture;
        capture.setForward(false);
        QQmlEngine engine;
        QQmlComponent component(&engine);
        // qsTranslate() names the context explicitly, so this document can read texts that belong
        // to other components. Where no translation is found it returns the source text, so
        // "Images" means untranslated.
        component.setData("import QtQml 2.0\nimport Velmora.Ombrix 1.0\n"
                          "QtObject { property string images: qsTranslate(\"ImageChooserDialog\", \"Images\")\n"
                          "           property string capture: qsTranslate(\"ImageCaptureDialog\", \"Capture\")\n"
                          "           property string balance: qsTranslate(\"CameraProperties\", \"White Balance\")\n"
                          "           property string camera: qsTranslate(\"CameraProperties\", \"Camera\")\n"
                          "           property string fluorescent: qsTranslate(\"CameraProperties\", \"Fluorescent\") }\n",
                          QUrl("qrc:/translations.qml"));
        QScopedPointer<QObject> object(component.create());
        QVERIFY2(object, qPrintable(component.errorString()));

        // Compared with whole lines, so signature and message must both match.
        const QString failed = QStringLiteral("virtual void OmbrixPlugin::initializeEngine(QQmlEngine *, const char *) "
                                              "installTranslator() Failed");
        const QStringList lines = capture.texts(QStringLiteral("Velmora.Ombrix.Plugin"));
        if (language == "de_DE") {
            QCOMPARE(object->property("images").toString(), QStringLiteral("Bilder"));
            QCOMPARE(object->property("capture").toString(), QStringLiteral("Erfassen"));
            QCOMPARE(object->property("balance").toString(), QString::fromUtf8("Wei\u00dfabgleich"));
            QVERIFY(!lines.contains(failed));
        } else if (fallbacks().contains(language)) {
            const QStringList expected = fallbacks().value(language);
            QCOMPARE(object->property("images").toString(), expected.at(0));
            QCOMPARE(object->property("camera").toString(), expected.at(1));
            QCOMPARE(object->property("fluorescent").toString(), expected.at(2));
            QVERIFY(!lines.contains(failed));
        } else if (language == "en_US") {
            // The English catalogue is empty: it loads, but installing it reports failure.
            QCOMPARE(object->property("images").toString(), QStringLiteral("Images"));
            // Exactly one failure is expected, since one engine is set up.
            QCOMPARE(lines.count(failed), 1);
        } else {
            // No catalogue fits, so the source text stays and no installation may be attempted.
            QCOMPARE(object->property("images").toString(), QStringLiteral("Images"));
            QVERIFY(!lines.contains(failed));
            // The missing first letter makes the search match both "Translator" and "translator".
            for (const QString &line : lines)
                QVERIFY2(!line.contains(QLatin1String("ranslator")), qPrintable(line));
        }
    }
};

QTEST_MAIN(TestTranslations)
#include "tst_translations.moc"
