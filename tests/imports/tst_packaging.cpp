/*
 * Checks that the QML modules built into the resources are complete and usable from an
 * application. The first two tests read the qmldir files and the images directly under
 * ":/imports"; the other two go through a QML engine, with and without that import path. All but
 * the last are driven by data rows, so a new public type needs a line in the expected qmldir text
 * and a row in types_data(), and a new image needs a row with its size.
 */
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QScopedPointer>
#include <QtTest>

// The component modules as the main plug-in's resources hold them.
class TestPackaging : public QObject
{
    Q_OBJECT

private slots:
    void qmldirBytes_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("expected");
        // The comparison is byte for byte, so the blank lines at the end of this text count too.
        QTest::newRow("Controls") << "Controls"
                                  << QByteArray("module Velmora.Ombrix.Controls\n\n"
                                                "CalloutRectangle 1.0 CalloutRectangle.qml\n"
                                                "Fader 1.0 Fader.qml\n"
                                                "ImageButton 1.0 ImageButton.qml\n\n\n");
        QTest::newRow("Dialogs") << "Dialogs"
                                 << QByteArray("module Velmora.Ombrix.Dialogs\n\n"
                                               "ImageCaptureDialog 1.0 ImageCaptureDialog.qml\n"
                                               "ImageChooserDialog 1.0 ImageChooserDialog.qml\n");
        QTest::newRow("Portal") << "Portal"
                                << QByteArray("module Velmora.Ombrix.Portal\n\n"
                                              "Portal 1.0 Portal.qml\n"
                                              "PortalDialog 1.0 PortalDialog.qml\n");
    }

    void qmldirBytes()
    {
        QFETCH(QString, path);
        QFETCH(QByteArray, expected);
        QFile file(QStringLiteral(":/imports/Velmora/Ombrix/%1/qmldir").arg(path));
        // Opened without the Text flag, so line ends are compared as they are stored.
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), expected);
    }

    void images_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QSize>("size");
        // These names are resource file names and have to match letter for letter, "flourescent"
        // included.
        const struct { const char *name; int width; int height; } images[] = {
            {"camera.png", 138, 108}, {"close.png", 256, 256}, {"gear.png", 64, 64},
            {"camera_flash_auto.png", 48, 48}, {"camera_flash_off.png", 48, 48},
            {"camera_flash_redeye.png", 48, 48}, {"camera_flash_fill.png", 48, 48},
            {"camera_auto_mode.png", 48, 48}, {"camera_white_balance_sunny.png", 48, 48},
            {"camera_white_balance_cloudy.png", 48, 48}, {"camera_white_balance_incandescent.png", 48, 48},
            {"camera_white_balance_flourescent.png", 48, 48}, {"camera_camera_setting.png", 48, 48},
            {"folder_open.png", 256, 256}, {"folder_open-arrow_up.png", 256, 256}, {"folder.png", 256, 256},
            {"folder-arrow_up.png", 256, 256}, {"folder-picture.png", 256, 256},
            {"folder_open-picture.png", 256, 256},
        };
        for (const auto &image : images)
            QTest::newRow(image.name) << QStringLiteral("Dialogs/images/") + QString::fromLatin1(image.name)
                                      << QSize(image.width, image.height);
        // The row names get a "Portal/" prefix because gear.png is in both modules; without it two
        // rows would have the same name.
        for (const char *name : {"back.png", "gear.png", "security_lock.png", "security_unlock.png", "trash_bin.png"})
            QTest::newRow(qPrintable(QStringLiteral("Portal/") + QLatin1String(name)))
                << QStringLiteral("Portal/images/") + QLatin1String(name) << QSize(64, 64);
    }

    void images()
    {
        QFETCH(QString, name);
        QFETCH(QSize, size);
        QImageReader reader(QStringLiteral(":/imports/Velmora/Ombrix/") + name);
        // The format is empty when the resource is missing or not readable as an image, so a wrong
        // name already fails here.
        QCOMPARE(reader.format(), QByteArray("png"));
        const QImage image = reader.read();
        QVERIFY2(!image.isNull(), qPrintable(reader.errorString()));
        QCOMPARE(image.size(), size);
        // An alpha channel alone does not show that anything is transparent, so the pixels are
        // looked at below.
        QVERIFY(image.hasAlphaChannel());
        // Drawn, not blank: some pixels are opaque and some transparent.
        bool opaque = false;
        bool transparent = false;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                // Alpha runs from 0 to 255. A half-transparent pixel, say 128, sets neither flag,
                // so an image of only such pixels fails, and so does one filled with a single
                // solid colour.
                const int alpha = qAlpha(image.pixel(x, y));
                opaque = opaque || alpha == 255;
                transparent = transparent || alpha == 0;
            }
        }
        QVERIFY(opaque && transparent);
    }

    // A QML app with ":/imports" on its import path sees the public types only.
    void types_data()
    {
        QTest::addColumn<QString>("import");
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("visible");
        const char *controls = "Velmora.Ombrix.Controls";
        const char *dialogs = "Velmora.Ombrix.Dialogs";
        QTest::newRow("CalloutRectangle") << controls << "CalloutRectangle" << true;
        QTest::newRow("Fader") << controls << "Fader" << true;
        QTest::newRow("ImageButton") << controls << "ImageButton" << true;
        QTest::newRow("ImageChooserDialog") << dialogs << "ImageChooserDialog" << true;
        QTest::newRow("ImageCaptureDialog") << dialogs << "ImageCaptureDialog" << true;
        QTest::newRow("Portal") << "Velmora.Ombrix.Portal" << "Portal" << true;
        QTest::newRow("PortalDialog") << "Velmora.Ombrix.Portal" << "PortalDialog" << true;
        // These types are not in the Dialogs qmldir text expected above, so an importing document
        // must not be able to name them.
        for (const char *internal : {"CameraComboBox", "CameraProperties", "CameraPropertyChooser",
                                     "CameraPropertySection", "CameraPropertySlider", "CameraPropertyText"})
            QTest::newRow(internal) << dialogs << internal << false;
    }

    void types()
    {
        QFETCH(QString, import);
        QFETCH(QString, type);
        QFETCH(bool, visible);
        // Each row has its own engine, so an import path or a loaded component cannot carry over
        // from another row.
        QQmlEngine engine;
        engine.addImportPath(QStringLiteral(":/imports"));
        QQmlComponent component(&engine);
        // For the Fader row this gives a document that imports QtQuick 2.3 and
        // Velmora.Ombrix.Controls 1.0 and holds "Item { Fader {} }". The URL only names the
        // document in messages and as a base for relative paths; no such file has to exist.
        component.setData(QStringLiteral("import QtQuick 2.3\nimport %1 1.0\nItem { %2 {} }\n").arg(import, type).toUtf8(),
                          QUrl(QStringLiteral("file:///app/main.qml")));
        if (visible) {
            // A ready component has only been compiled. Creating the object as well shows that the
            // type can be instantiated.
            QVERIFY2(component.isReady(), qPrintable(component.errorString()));
            // The caller owns what create() returns. The pointer is declared after the engine and
            // the component, so the object is destroyed before them.
            QScopedPointer<QObject> object(component.create());
            QVERIFY(object);
        } else {
            QVERIFY(component.isError());
            // An error alone is not enough: a module that could not be found would give one too.
            // The text shows that the module was loaded and only the type is hidden.
            QVERIFY2(component.errorString().contains(type + QStringLiteral(" is not a type")),
                     qPrintable(component.errorString()));
        }
    }

    // Without ":/imports" (a host's own engine that has not added it) the modules are not found.
    void notFoundWithoutImportPath()
    {
        // This engine gets no addImportPath() call. That is the one difference from types(), where
        // the same Controls import works.
        QQmlEngine engine;
        QQmlComponent component(&engine);
        component.setData("import QtQuick 2.3\nimport Velmora.Ombrix.Controls 1.0\nItem {}\n", QUrl("file:///app/main.qml"));
        QVERIFY(component.isError());
        // Checks the reason as well, so that a failure of the QtQuick import cannot pass for the
        // expected one.
        QVERIFY2(component.errorString().contains(QLatin1String("module \"Velmora.Ombrix.Controls\" is not installed")),
                 qPrintable(component.errorString()));
    }
};

// The tests create Qt Quick items, which need a GUI application and not just a core one.
QTEST_MAIN(TestPackaging)
#include "tst_packaging.moc"
