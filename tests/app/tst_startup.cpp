#include "AppRig.h"

#include "InstalledIcon.h"
#include "ReferenceIcons.h"

// The main window as it is created and as Form_Load leaves it.
class TestStartup : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { QVERIFY2(leftoverWindows().isEmpty(), qPrintable(leftoverWindows().join(", "))); }

    void createdWithNoMarkAndZeroState()
    {
        Form1 form;
        QCOMPARE(allCheckedItems(form), QStringList());
        QCOMPARE(stateText(form.state()), stateText(Module1{}));
    }

    void loadChecksWhiteAndThinPen()
    {
        const auto form = shownForm1();
        QCOMPARE(allCheckedItems(*form), (QStringList{"white", "hosoi"}));
        QCOMPARE(stateText(form->state()), QStringLiteral("pressed=0 pentype=1 rgb=250,250,250 rainbowon=0 magicmode=0"));
    }

    // FillColor paints the discs, so the first stamp shows what Form_Load
    // set it to: the colour of levels 250, 250, 250, not the surface's black.
    void firstStampIsWhite()
    {
        const auto form = shownForm1();
        const QPoint at(100, 100);
        QCOMPARE(rgbText(surfacePixel(*form, at)), QStringLiteral("0,0,0"));
        clickSurface(*form, at);
        QCOMPARE(rgbText(surfacePixel(*form, at)), QStringLiteral("250,250,250"));
    }

    // A second show (after hiding, or restoring) must not load again and
    // undo the user's choices.
    void loadsOnlyOnce()
    {
        const auto form = shownForm1();
        QVERIFY(chooseWithMouse(*form, "red"));
        form->hide();
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        QCOMPARE(checkedItems(*form, ItemGroup::Colour), QStringList{"red"});
        QCOMPARE(form->state().redval, 250);
        QCOMPARE(form->state().greenval, 0);
    }

    void clientAreaStartsAt6780By3990Twips()
    {
        const auto form = shownForm1();
        SurfaceWidget* surface = form->surface();
        QCOMPARE(form->centralWidget(), surface);
        QCOMPARE(qRound(surface->width() * surface->twipsPerPixel()), 6780);
        QCOMPARE(qRound(surface->height() * surface->twipsPerPixel()), 3990);
        QCOMPARE(surface->ScaleWidth(), 6780.0f);
        QCOMPARE(surface->ScaleHeight(), 3990.0f);
        // The menu bar sits above the client area, not over it.
        QCOMPARE(surface->geometry().top(), form->menuBar()->geometry().bottom() + 1);
    }

    // The window's icon and the icons installed for the desktop are the
    // reference pictures, at every size, pixel for pixel.
    void captionAndIcon()
    {
        const Form1 form;
        QCOMPARE(form.windowTitle(), QStringLiteral("もふぱれ"));
        const QList<int> sizes = referenceIconSizes();
        QCOMPARE(sizes, (QList<int>{16, 22, 24, 32, 48, 64, 128, 256}));
        QCOMPARE(installedIconSizes(), sizes);
        QList<QSize> offered;
        for (int size : sizes)
            offered << QSize(size, size);
        QCOMPARE(form.windowIcon().availableSizes(), offered);
        for (int size : sizes) {
            const QImage reference = referenceIcon(size);
            QVERIFY(!reference.isNull());
            QImage icon = form.windowIcon().pixmap(QSize(size, size), 1.0).toImage().convertToFormat(QImage::Format_ARGB32);
            icon.setDevicePixelRatio(1.0);
            QVERIFY2(icon == reference, qPrintable(QStringLiteral("the window's %1 px icon").arg(size)));
            QVERIFY2(installedIcon(size) == reference, qPrintable(QStringLiteral("the installed %1 px icon").arg(size)));
        }
    }
};

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
