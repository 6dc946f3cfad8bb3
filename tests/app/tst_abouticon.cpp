// The About box's icon and the shared program icon. The ctest runs this
// at QT_SCALE_FACTOR 1, 1.5 and 2: at every ratio the picture in Image1
// must be the pixel art scaled by whole pixels, never smoothed.
#include "AppRig.h"

#include "app/ProgramIcon.h"
#include "app/form2.h"
#include "ReferenceIcons.h"

#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSet>

namespace {

bool closeWithOk(form2* box)
{
    QPointer<form2> guard = box;
    QTest::mouseClick(box->Command1, Qt::LeftButton);
    return QTest::qWaitFor([&] { return guard.isNull(); });
}

// The colours the reference pictures use, opaque ones only.
QSet<QRgb> artColours()
{
    QSet<QRgb> colours;
    for (int size : referenceIconSizes()) {
        const QImage art = referenceIcon(size);
        for (int y = 0; y < art.height(); ++y)
            for (int x = 0; x < art.width(); ++x)
                if (qAlpha(art.pixel(x, y)) == 255)
                    colours.insert(art.pixel(x, y));
    }
    return colours;
}

// The pixels alone, whatever ratio the image is marked with.
QImage pixelsOf(const QPixmap& pixmap)
{
    QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    image.setDevicePixelRatio(1.0);
    return image;
}

QString rgbHex(QRgb c)
{
    return QStringLiteral("#%1").arg(c & 0xFFFFFFu, 6, 16, QLatin1Char('0'));
}

} // namespace

class TestAboutIcon : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { QVERIFY2(leftoverWindows().isEmpty(), qPrintable(leftoverWindows().join(", "))); }

    // The picture handed to Image1 has one device pixel per pixel of the
    // screen and fills the control at the ratios the icon set is made for.
    void imagePixmapMatchesTheScreen()
    {
        const auto form = shownForm1();
        form2* box = openAboutBox(*form);
        QVERIFY(box);
        const qreal dpr = box->devicePixelRatioF();
        qInfo("device pixel ratio %g", dpr);
        const QPixmap pixmap = box->Image1->pixmap();
        QCOMPARE(pixmap.devicePixelRatio(), dpr);
        const int devicePixels = qRound(box->Image1->width() * dpr);
        QVERIFY(pixmap.width() <= devicePixels);
        if (dpr == 1.0 || dpr == 1.5 || dpr == 2.0)
            QCOMPARE(pixmap.width(), devicePixels);
        QVERIFY2(!referenceIcon(devicePixels).isNull(), qPrintable(QStringLiteral("no %1 px icon").arg(devicePixels)));
        QCOMPARE(pixelsOf(pixmap), referenceIcon(devicePixels));
    }

    // What reaches the screen: every device pixel of Image1 as drawn is one
    // of the art's colours or the frame's background behind the transparent
    // margin, never a blend of two. A smoothed picture fails at once.
    void imageOnScreenHasOnlyTheArtsColours()
    {
        const auto form = shownForm1();
        form2* box = openAboutBox(*form);
        QVERIFY(box);
        const QImage drawn = box->Image1->grab().toImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(drawn.devicePixelRatio(), box->devicePixelRatioF());
        QSet<QRgb> allowed = artColours();
        allowed.insert(box->Frame1->palette().color(QPalette::Window).rgb());
        int artPixels = 0;
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width(); ++x) {
                const QRgb c = drawn.pixel(x, y) | 0xFF000000u;
                QVERIFY2(allowed.contains(c), qPrintable(QStringLiteral("device pixel %1,%2 is %3, not a colour of the icon")
                                                             .arg(x).arg(y).arg(rgbHex(c))));
                artPixels += c != (box->Frame1->palette().color(QPalette::Window).rgb() | 0xFF000000u);
            }
        // The picture is really there: most of the control is icon.
        QVERIFY2(artPixels > drawn.width() * drawn.height() / 2, qPrintable(QString::number(artPixels)));
    }

    // Built once and shared: every About box gets the very same icon and
    // picture, so Qt's pixmap cache gains nothing per box (an icon built
    // afresh leaves new cache entries behind every time).
    void iconIsBuiltOnceAndShared()
    {
        const auto form = shownForm1();
        const qint64 iconKey = programIcon().cacheKey();
        QSet<qint64> windowIcons, images, windowIconPixmaps;
        for (int round = 0; round < 5; ++round) {
            form2* box = openAboutBox(*form);
            QVERIFY(box);
            windowIcons.insert(box->windowIcon().cacheKey());
            // At ratio 1 Qt hands out the cached pixmap itself, not a copy.
            windowIconPixmaps.insert(box->windowIcon().pixmap(QSize(32, 32), 1.0).cacheKey());
            images.insert(box->Image1->pixmap().cacheKey());
            QVERIFY(closeWithOk(box));
        }
        QCOMPARE(programIcon().cacheKey(), iconKey);
        QCOMPARE(windowIcons, QSet<qint64>{iconKey});
        QCOMPARE(form->windowIcon().cacheKey(), iconKey);
        QCOMPARE(windowIconPixmaps.size(), 1);
        QCOMPARE(images.size(), 1);
    }

    // The window icon offers every picture of the desktop's icon set, each
    // the reference picture of its size.
    void windowIconHasEveryPicture()
    {
        QList<QSize> sizes;
        for (int size : referenceIconSizes())
            sizes << QSize(size, size);
        QCOMPARE(sizes.size(), 8);
        QCOMPARE(programIcon().availableSizes(), sizes);
        for (const QSize& size : sizes)
            QCOMPARE(pixelsOf(programIcon().pixmap(size, 1.0)), referenceIcon(size.width()));
    }

    // What a person sees in every reference picture, so that a new picture
    // put there carelessly still has to look like the icon: clear corners,
    // the black drawing area in the middle, a blue title bar near the top.
    void referencePicturesLookLikeTheIcon()
    {
        for (int size : referenceIconSizes()) {
            const QImage icon = referenceIcon(size);
            QCOMPARE(icon.size(), QSize(size, size));
            const int last = size - 1;
            for (const QPoint corner : {QPoint(0, 0), QPoint(last, 0), QPoint(0, last), QPoint(last, last)})
                QVERIFY2(qAlpha(icon.pixel(corner)) == 0, qPrintable(QStringLiteral("%1 px: corner not clear").arg(size)));
            QCOMPARE(icon.pixel(size / 2, size / 2), qRgb(0, 0, 0));
            bool blueBar = false;
            for (int x = 0; x < size; ++x)
                blueBar = blueBar || (qBlue(icon.pixel(x, size / 8)) > 100 && qRed(icon.pixel(x, size / 8)) < 60);
            QVERIFY2(blueBar, qPrintable(QStringLiteral("%1 px: no blue title bar").arg(size)));
        }
    }
};

QTEST_MAIN(TestAboutIcon)
#include "tst_abouticon.moc"
