#ifndef COLORUTILITY_H
#define COLORUTILITY_H

#include <QColor>

// Colours derived from other colours. An invalid colour counts as black.
class ColorUtility
{
public:
    ColorUtility() = delete;

    // A random named colour other than black and white.
    static QColor randomColor();
    // White or black, whichever stands out against color, blended with tint when tint is
    // valid and not fully transparent.
    static QColor contrastColor(const QColor &color, const QColor &tint = QColor());
    // A copy of color with its alpha set to alpha (0.0 to 1.0).
    static QColor alphaColor(const QColor &color, double alpha);
};

#endif
