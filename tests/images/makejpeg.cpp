#include <QGuiApplication>
#include <QImage>

// Writes a JPEG through Qt: makejpeg <file> <width> <height>. The pattern varies in both
// directions, so that turns and mirrors show.
int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    if (argc != 4)
        return 2;
    QImage image(atoi(argv[2]), atoi(argv[3]), QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(x * 255 / qMax(1, image.width() - 1), y * 255 / qMax(1, image.height() - 1), 64));
    }
    return image.save(QString::fromLocal8Bit(argv[1]), "JPG", 95) ? 0 : 1;
}
