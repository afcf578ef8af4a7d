#include "imageobject.h"

#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QScreen>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Two images of the object side by side, one loaded synchronously and one asynchronously, and
// a third place for an image of a given url on a white ground.
const char viewQml[] = R"(
import QtQuick 2.15
import Velmora.Ombrix 1.0

Rectangle {
    width: 120
    height: 20
    color: "white"
    property url otherUrl
    readonly property bool ready: first.status === Image.Ready && second.status === Image.Ready
    readonly property int otherStatus: other.status
    Row {
        Image { id: first; source: picture.url; asynchronous: false }
        Image { id: second; source: picture.url; asynchronous: true }
        Image { id: other; source: otherUrl }
    }
}
)";

// Left half red, right half blue.
QImage halves(QRgb left, QRgb right)
{
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(left);
    for (int y = 0; y < 20; ++y) {
        for (int x = 20; x < 40; ++x)
            image.setPixel(x, y, right);
    }
    return image;
}

// What the window shows, read back from the screen.
QImage shown(QQuickView &view)
{
    return view.screen()->grabWindow(view.winId()).toImage().convertToFormat(QImage::Format_RGB32);
}

bool shows(QQuickView &view, QRgb left, QRgb right)
{
    const QImage image = shown(view);
    if (image.width() < 120)
        return false;
    for (int x : {5, 45}) {
        if (image.pixel(x, 10) != left || image.pixel(x + 30, 10) != right)
            return false;
    }
    return true;
}

} // namespace

class TestImageViews : public QObject
{
    Q_OBJECT

private slots:
    void showsInTwoEngines()
    {
        QTemporaryDir tmp;
        QFile qml(tmp.filePath("view.qml"));
        QVERIFY(qml.open(QIODevice::WriteOnly));
        qml.write(viewQml);
        qml.close();

        ImageObject picture(halves(qRgb(255, 0, 0), qRgb(0, 0, 255)));
        QList<QQuickView *> views;
        for (int i = 0; i < 2; ++i) {
            auto *view = new QQuickView;
            views << view;
            view->engine()->addImportPath(qEnvironmentVariable("QML2_IMPORT_PATH"));
            view->rootContext()->setContextProperty("picture", &picture);
            view->setSource(QUrl::fromLocalFile(qml.fileName()));
            QVERIFY2(view->status() == QQuickView::Ready, qPrintable(view->errors().value(0).toString()));
            view->setPosition(10 + 150 * i, 10);
            view->show();
            QVERIFY(QTest::qWaitForWindowExposed(view));
        }
        for (QQuickView *view : views) {
            QTRY_VERIFY(view->rootObject()->property("ready").toBool());
            QTRY_VERIFY2(shows(*view, qRgb(255, 0, 0), qRgb(0, 0, 255)), "the object's pixels are not shown");
        }

        // A change gives a new url, and the elements show the new pixels.
        picture.mirror(true, false);
        for (QQuickView *view : views)
            QTRY_VERIFY2(shows(*view, qRgb(0, 0, 255), qRgb(255, 0, 0)), "the changed pixels are not shown");

        // The url of an object that is gone names no image: nothing is drawn.
        QUrl gone;
        {
            ImageObject destroyed(halves(qRgb(0, 255, 0), qRgb(0, 255, 0)));
            gone = destroyed.url();
        }
        for (QQuickView *view : views) {
            view->rootObject()->setProperty("otherUrl", gone);
            QTRY_COMPARE(view->rootObject()->property("otherStatus").toInt(), 3 /* Image.Error */);
            QTest::qWait(50);
            QCOMPARE(shown(*view).pixel(85, 10), qRgb(255, 255, 255));
        }
        qDeleteAll(views);
    }
};

QTEST_MAIN(TestImageViews)
#include "tst_imageviews.moc"
