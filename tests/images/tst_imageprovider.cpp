/*
 * Checks how images of live ImageObjects are served by id: by direct calls to ImageProvider,
 * through QML engines and from a second thread. An object's url carries its id and the image's
 * cache key, and idOf() takes the id out for the direct calls. The engine tests first create an
 * ImageObject from QML, since the import is what installs the provider. The last tests cover
 * loading and saving files, and saveFullDisk() starts this same program again to run
 * saveUnderLimit() under a file size limit.
 */
#include "../common/messagecapture.h"

#include "imageobject.h"
#include "imageprovider.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <sys/stat.h>

namespace {

const QString imageCategory = QStringLiteral("Velmora.Ombrix.Image");

// The id part of an object's url.
QString idOf(const ImageObject &object)
{
    // The path "/7:123" loses its slash and is cut at the colon, which leaves "7".
    return object.url().path().mid(1).section(QLatin1Char(':'), 0, 0);
}

QImage filled(int width, int height, QRgb rgb)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(rgb);
    return image;
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// An image whose PNG is far larger than 64 KiB.
QImage noise()
{
    QImage image(300, 300, QImage::Format_RGB32);
    // The fixed seed gives the same picture on each run. Noise hardly compresses, so about 300 *
    // 300 * 3 = 270000 bytes of colour stay far above the limit set in saveFullDisk().
    quint32 state = 12345;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            state = state * 1103515245u + 12345u;
            // The shift drops the lowest byte, whose bits repeat after at most 256 steps and would
            // let the PNG shrink.
            image.setPixel(x, y, state >> 8);
        }
    }
    return image;
}

} // namespace

class TestImageProvider : public QObject
{
    Q_OBJECT

private slots:
    void requestIds_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<bool>("found");
        QTest::newRow("empty") << "" << false;
        QTest::newRow("letters") << "x" << false;
        QTest::newRow("id") << "@" << true;
        QTest::newRow("id and text") << "@:abc" << true;
        // The text after the colon does not have to match the current cache key, so a url taken
        // before a change still finds its object.
        QTest::newRow("old cache key") << "@:1" << true;
        QTest::newRow("negative") << "-1:0" << false;
        // Does not fit in 64 bits. Wrapped around it would be 0, so the conversion has to fail
        // instead.
        QTest::newRow("2^70") << "1180591620717411303424" << false;
        QTest::newRow("not decimal") << "0x1" << false;
    }

    // "@" stands for the id of a live object.
    void requestIds()
    {
        QFETCH(QString, id);
        ImageObject object(filled(5, 4, qRgb(1, 2, 3)));
        ImageProvider provider;
        // A size no image can have, which shows that the provider writes the size even when it
        // finds nothing.
        QSize size(-7, -7);
        // The requested 2 x 2 is ignored: the image comes back at its full 5 x 4.
        const QImage image = provider.requestImage(id.replace(QLatin1Char('@'), idOf(object)), &size, QSize(2, 2));
        QFETCH(bool, found);
        QCOMPARE(image.isNull(), !found);
        QCOMPARE(size, found ? QSize(5, 4) : QSize(0, 0));
        if (found)
            QCOMPARE(image, object.image());
    }

    void staleAndUnique()
    {
        ImageProvider provider;
        QString id;
        QUrl url;
        {
            ImageObject object(filled(2, 2, qRgb(9, 9, 9)));
            id = idOf(object);
            url = object.url();
            // A null size pointer is accepted.
            QVERIFY(!provider.requestImage(id, nullptr, QSize()).isNull());
        }
        // The destructor has run, so the id names nothing any more.
        QVERIFY(provider.requestImage(id, nullptr, QSize()).isNull());
        ImageObject next(filled(2, 2, qRgb(9, 9, 9)));
        // Equal pixels do not bring the old url back. Ids only grow, so a stale url cannot reach a
        // newer object.
        QVERIFY(next.url() != url);
        QVERIFY(idOf(next).toULongLong() > id.toULongLong());
        QCOMPARE(ImageProvider::url(7, QImage()), QUrl());
        const QImage image = filled(1, 1, 0);
        // The cache key changes with the pixels and so does the url, which makes an Image element
        // bound to it ask again.
        QCOMPARE(ImageProvider::url(7, image), QUrl(QStringLiteral("image://imageobject/7:%1").arg(image.cacheKey())));
    }

    void loadMessages()
    {
        // Stands before the engine so that the messages from the provider's creation are caught
        // too.
        MessageCapture capture;
        capture.setForward(false);
        QQmlEngine engine;
        engine.addImportPath(qEnvironmentVariable("QML2_IMPORT_PATH"));
        QQmlComponent component(&engine);
        component.setData("import Velmora.Ombrix 1.0\nImageObject {}\n", QUrl());
        // Declared after the engine, so the object is deleted before it.
        QScopedPointer<QObject> created(component.create());
        auto *object = qobject_cast<ImageObject *>(created.data());
        QVERIFY2(object, qPrintable(component.errorString()));
        QVERIFY(capture.texts(imageCategory).contains("ImageProvider::ImageProvider(Flags) QFlags()"));
        QVERIFY(capture.contains("static void ImageProvider::initialize(QQmlEngine *) QQmlEngine(", imageCategory));

        object->clear(2, 2);
        const QImage held = object->image();
        // Attached after clear(), so that it counts only what the failed loads send. They have to
        // keep the held image and stay silent.
        QSignalSpy spy(object, &ImageObject::imageChanged);
        QVERIFY(!object->load(QUrl("image://nothere/1:2")));
        QVERIFY(!object->load(QUrl("image://imageobject/999999999:0")));
        QCOMPARE(spy.count(), 0);
        QCOMPARE(object->image(), held);

        // Created in C++, this object belongs to no QML engine, so there is no provider to ask,
        // whatever the id.
        ImageObject native;
        QVERIFY(!native.load(QUrl("image://imageobject/1:0")));

        const QString signature = QStringLiteral("bool ImageObject::loadImageProvider(const QUrl &)");
        // The default category gets one line per call with the url, and the image category one
        // line with the reason. Comparing whole lists also fixes their order and rules out extra
        // lines.
        QCOMPARE(capture.texts("default").filter(signature),
                 (QStringList{signature + " QUrl(\"image://nothere/1:2\")",
                              signature + " QUrl(\"image://imageobject/999999999:0\")",
                              signature + " QUrl(\"image://imageobject/1:0\")"}));
        QCOMPARE(capture.texts(imageCategory).filter(signature),
                 (QStringList{signature + " No image provider: \"nothere\"",
                              signature + " No image retrieved: \"999999999:0\"", signature + " No QML engine"}));
    }

    // Two engines, each with its own provider; both serve every live object.
    void twoEngines()
    {
        QQmlEngine first;
        QQmlEngine second;
        // Belongs to neither engine, so the lookup cannot depend on which engine made the object.
        ImageObject object(filled(3, 3, qRgb(200, 0, 0)));
        for (QQmlEngine *engine : {&first, &second}) {
            engine->addImportPath(qEnvironmentVariable("QML2_IMPORT_PATH"));
            QQmlComponent component(engine);
            component.setData("import Velmora.Ombrix 1.0\nImageObject {}\n", QUrl());
            QScopedPointer<QObject> created(component.create());
            auto *loader = qobject_cast<ImageObject *>(created.data());
            QVERIFY(loader);
            QVERIFY(engine->imageProvider("imageobject"));
            QVERIFY(loader->load(object.url()));
            QCOMPARE(loader->image(), object.image());
        }
        QVERIFY(first.imageProvider("imageobject") != second.imageProvider("imageobject"));
    }

    // The engine's loading thread reads images while the GUI thread replaces them.
    void concurrentRequests()
    {
        ImageObject object(filled(8, 8, qRgb(1, 1, 1)));
        // Taken before the thread starts, so that the reader never touches the object itself, only
        // its id.
        const QString id = idOf(object);
        QAtomicInt stop(0);
        QAtomicInt seen(0);
        QScopedPointer<QThread> reader(QThread::create([&] {
            ImageProvider provider;
            while (!stop.loadAcquire()) {
                const QImage image = provider.requestImage(id, nullptr, QSize());
                // A null image has width 0, so only complete images are counted.
                if (image.width() == 8 && image.pixel(0, 0) != 0)
                    seen.ref();
            }
        }));
        reader->start();
        // Writes go on until the reader has run for a while: a loaded machine may start it late.
        QElapsedTimer timer;
        timer.start();
        // Runs at least 2000 rounds, then goes on until 100 images are seen or 10 seconds have
        // passed. The red value stays within 1 to 250.
        for (int i = 0; i < 2000 || (seen.loadAcquire() < 100 && timer.elapsed() < 10000); ++i) {
            object.setImage(filled(8, 8, qRgb(i % 250 + 1, 0, 0)));
            object.setPixel(1, 1, QColor(i % 256, 1, 1));
            object.fill(QColor(1, i % 256, 1));
        }
        stop.storeRelease(1);
        // The reader uses local variables by reference, so it has to end before this function
        // returns.
        QVERIFY(reader->wait(30000));
        QVERIFY(seen.loadAcquire() > 0);
    }

    void loadNotRegular()
    {
        QTemporaryDir tmp;
        const QString fifo = tmp.filePath("fifo.png");
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        ImageObject object(filled(2, 2, 0));
        QSignalSpy spy(&object, &ImageObject::textChanged);
        QElapsedTimer timer;
        timer.start();
        QVERIFY(!object.load(fifo));
        QVERIFY(!object.load(QStringLiteral("/dev/zero")));
        QVERIFY(!object.load(tmp.path()));
        QVERIFY(timer.elapsed() < 5000);
        QVERIFY(object.isEmpty());
        QCOMPARE(spy.count(), 3);
    }

    // A save onto a full disk fails and leaves the old photo as it was, with no temporary file.
    void saveFullDisk()
    {
        QTemporaryDir tmp;
        const QString path = tmp.filePath("photo.png");
        QVERIFY(filled(4, 4, qRgb(1, 2, 3)).save(path));
        const QByteArray before = readAll(path);
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("IMAGE_SAVE_TARGET", path);
        child.setProcessEnvironment(env);
        // "$0" is this test program. The limit is 64 blocks of 1024 bytes. Ignoring XFSZ survives
        // exec, so a write past the limit returns an error instead of killing the process.
        child.start("/bin/bash", {"-c", "trap '' XFSZ; ulimit -f 64; exec \"$0\" saveUnderLimit",
                                  QCoreApplication::applicationFilePath()});
        QVERIFY(child.waitForFinished(60000));
        // The exit code of a QtTest program is its number of failures, so 0 means that the save
        // failed as saveUnderLimit() expects.
        QVERIFY2(child.exitCode() == 0, child.readAll().constData());
        QCOMPARE(readAll(path), before);
        QCOMPARE(QDir(tmp.path()).entryList(QDir::Files), QStringList{"photo.png"});
    }

    void saveUnderLimit()
    {
        const QString path = qEnvironmentVariable("IMAGE_SAVE_TARGET");
        // In a plain run the variable is unset and there is no size limit, so the save would
        // succeed and the checks below would fail.
        if (path.isEmpty())
            QSKIP("run by saveFullDisk");
        ImageObject object(noise());
        MessageCapture capture;
        QVERIFY(!object.save(path));
        QVERIFY(capture.contains("Write failed:"));
    }
};

// The main function hands the command line to QtTest, which is how the child process runs
// saveUnderLimit alone.
QTEST_MAIN(TestImageProvider)
#include "tst_imageprovider.moc"
