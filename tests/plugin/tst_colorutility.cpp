/*
 * Checks ColorUtility's static helpers without a GUI application object. contrastColor_data()
 * feeds rows of colour, tint and expected result to contrastColor(), which runs once per row; the
 * other two slots stand alone. The rows fix two steps: a base of black or white is picked against
 * the colour, then the tint is blended over that base by its alpha.
 */
#include "colorutility.h"

#include <QtTest>

class TestColorUtility : public QObject
{
    Q_OBJECT

private slots:
    void contrastColor_data()
    {
        QTest::addColumn<QColor>("color");
        QTest::addColumn<QColor>("tint");
        QTest::addColumn<QColor>("expected");

        const QColor white(255, 255, 255);
        const QColor black(0, 0, 0);
        // The switch from white to black lies between 128 and 129, so these two rows pin the
        // threshold.
        QTest::newRow("mid grey") << QColor(128, 128, 128) << QColor() << white;
        QTest::newRow("light grey") << QColor(129, 129, 129) << QColor() << black;
        QTest::newRow("green weighs most") << QColor(0, 255, 0) << QColor() << white;
        QTest::newRow("yellow") << QColor(255, 255, 0) << QColor() << black;
        QTest::newRow("invalid is black") << QColor() << QColor() << white;
        QTest::newRow("alpha ignored") << QColor(255, 255, 255, 0) << QColor() << black;
        QTest::newRow("hsv colour") << QColor::fromHsv(0, 0, 255) << QColor() << black;
        QTest::newRow("transparent tint") << QColor(0, 0, 0) << QColor(255, 0, 0, 0) << white;
        QTest::newRow("opaque tint") << QColor(0, 0, 0) << QColor(255, 0, 0) << QColor(255, 0, 0);
        // A black colour gives a white base; half-transparent red over it leaves red at 1 and
        // pulls green and blue down to 0.5.
        QTest::newRow("half tint") << QColor(0, 0, 0) << QColor::fromRgbF(1, 0, 0, 0.5) << QColor::fromRgbF(1, 0.5, 0.5);
        QTest::newRow("quarter tint on black base") << QColor(255, 255, 255) << QColor::fromRgbF(0, 0, 1, 0.25)
                                                    << QColor::fromRgbF(0, 0, 0.25);
    }

    void contrastColor()
    {
        QFETCH(QColor, color);
        QFETCH(QColor, tint);
        QFETCH(QColor, expected);

        const QColor result = ColorUtility::contrastColor(color, tint);
        QVERIFY(result.isValid());
        // Blends are computed on fractions: allow one step of rounding per channel.
        const QColor rgb = result.toRgb();
        // Alpha gets no rounding allowance: a blended result must stay as opaque as the expected
        // colour.
        QVERIFY2(qAbs(rgb.red() - expected.red()) <= 1 && qAbs(rgb.green() - expected.green()) <= 1
                     && qAbs(rgb.blue() - expected.blue()) <= 1 && rgb.alpha() == expected.alpha(),
                 qPrintable(rgb.name(QColor::HexArgb)));
    }

    void alphaColor()
    {
        const QColor red = ColorUtility::alphaColor(QColor(255, 0, 0), 0.25);
        QCOMPARE(red.rgb(), QColor(255, 0, 0).rgb());
        // 0.25 * 255 is 63.75, which rounds to 64.
        QCOMPARE(red.alpha(), 64);

        // An invalid colour becomes black with that alpha.
        const QColor fromInvalid = ColorUtility::alphaColor(QColor(), 0.5);
        QVERIFY(fromInvalid.isValid());
        QCOMPARE(fromInvalid.rgb(), QColor(0, 0, 0).rgb());
        QCOMPARE(fromInvalid.alpha(), 128);

        // The given alpha replaces the colour's own 40 instead of scaling it.
        QCOMPARE(ColorUtility::alphaColor(QColor(10, 20, 30, 40), 1.0).rgba(), QColor(10, 20, 30, 255).rgba());
    }

    void randomColor()
    {
        for (int i = 0; i < 500; ++i) {
            const QColor color = ColorUtility::randomColor();
            QVERIFY(color.isValid());
            QVERIFY(color != QColor(Qt::black));
            QVERIFY(color != QColor(Qt::white));
        }
    }
};

QTEST_GUILESS_MAIN(TestColorUtility)
#include "tst_colorutility.moc"
