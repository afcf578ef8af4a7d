#include "colorutility.h"

#include <QStringList>

#include <cstdlib>

QColor ColorUtility::randomColor()
{
    const QStringList names = QColor::colorNames();
    const QColor black(Qt::black);
    const QColor white(Qt::white);
    for (;;) {
        const QColor color(names.at(std::rand() % names.size()));
        if (color != black && color != white)
            return color;
    }
}

QColor ColorUtility::contrastColor(const QColor &color, const QColor &tint)
{
    const QColor rgb = color.isValid() ? color.toRgb() : QColor(Qt::black);
    const int weighted = 11 * rgb.red() + 16 * rgb.green() + 5 * rgb.blue();
    const QColor base = weighted < 4128 ? QColor(255, 255, 255) : QColor(0, 0, 0);

    if (!tint.isValid() || tint.alpha() == 0)
        return base;
    if (tint.alpha() == 255)
        return tint;

    const qreal a = tint.alphaF();
    const QColor t = tint.toRgb();
    return QColor::fromRgbF(t.redF() * a + base.redF() * (1 - a),
                            t.greenF() * a + base.greenF() * (1 - a),
                            t.blueF() * a + base.blueF() * (1 - a),
                            base.alphaF() * (1 - a) + a);
}

QColor ColorUtility::alphaColor(const QColor &color, double alpha)
{
    // Qt keeps an invalid colour invalid whatever its alpha; callers expect a usable colour.
    QColor result = color.isValid() ? color : QColor(Qt::black);
    result.setAlphaF(alpha);
    return result;
}
