// A Map drawn by the OpenGL scene graph on a real X server (Xvfb with Mesa), checked by the
// pixels of the screen.
#include "testpeers.h"

#include <QDir>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickView>
#include <QSGRendererInterface>
#include <QScreen>
#include <QtTest>

class TestGeoMapXvfb : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void fourTiles();

private:
    TestPeers m_peers;
    QString m_tileLog;
};

// The colour tileserver.py gives a tile of tag.
static QColor tileColour(const QByteArray &tag, int z, int x, int y)
{
    int t = 0;
    for (const char c : tag)
        t += uchar(c);
    return QColor((t * 31 + z * 17) % 256, (x * 53 + 11) % 256, (y * 97 + 23) % 256);
}

void TestGeoMapXvfb::initTestCase()
{
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    // TestPeers records every category at debug; the scene graph's own lines are not needed.
    QLoggingCategory::setFilterRules(QStringLiteral("qt.*.debug=false"));
    m_tileLog = m_peers.folder() + QStringLiteral("/tiles.log");
    QVERIFY(m_peers.startScript(QStringLiteral("tests/geoservices/tileserver.py"), {QStringLiteral("--log"), m_tileLog},
                                {}));
}

void TestGeoMapXvfb::fourTiles()
{
    QQuickView view;
    view.rootContext()->setContextProperty(QStringLiteral("tileServer"), m_peers.http());
    view.rootContext()->setContextProperty(QStringLiteral("cachePath"), QDir::tempPath() + QStringLiteral("/xvfb-cache"));
    QString renderer;
    connect(&view, &QQuickWindow::beforeRendering, &view, [&] {
        if (renderer.isEmpty() && QOpenGLContext::currentContext()) {
            renderer = QString::fromLatin1(
                reinterpret_cast<const char *>(QOpenGLContext::currentContext()->functions()->glGetString(GL_RENDERER)));
        }
    }, Qt::DirectConnection);
    view.setSource(QUrl::fromLocalFile(qEnvironmentVariable("OMBRIX_SOURCE_DIR")
                                       + QStringLiteral("/tests/geoservices/fourtiles.qml")));
    QCOMPARE(view.status(), QQuickView::Ready);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QCOMPARE(view.rendererInterface()->graphicsApi(), QSGRendererInterface::OpenGL);
    QTRY_VERIFY(!renderer.isEmpty());
    qInfo() << "OpenGL renderer:" << renderer;

    // The middle of each quarter shows one tile: x from the left, y from the top.
    const struct {
        QPoint point;
        int x, y;
    } quarters[] = {{{128, 128}, 0, 0}, {{384, 128}, 1, 0}, {{128, 384}, 0, 1}, {{384, 384}, 1, 1}};
    QImage shot;
    const auto allShown = [&] {
        shot = view.screen()->grabWindow(view.winId()).toImage();
        for (const auto &quarter : quarters) {
            if (shot.pixelColor(quarter.point) != tileColour("xv", 1, quarter.x, quarter.y))
                return false;
        }
        return true;
    };
    QTRY_VERIFY_WITH_TIMEOUT(allShown(), 20000);
    QCOMPARE(shot.size(), QSize(512, 512));
    // And the edges between them are where the tiles meet.
    QCOMPARE(shot.pixelColor(QPoint(250, 250)), tileColour("xv", 1, 0, 0));
    QCOMPARE(shot.pixelColor(QPoint(261, 261)), tileColour("xv", 1, 1, 1));
}

QTEST_MAIN(TestGeoMapXvfb)
#include "tst_geomapxvfb.moc"
