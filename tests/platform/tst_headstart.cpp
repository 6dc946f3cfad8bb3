#include "CaptionGlyphs.h"

#include "app/CaptionFont.h"
#include "app/HeadStart.h"
#include "app/ProgramIcon.h"
#include "desktop/IconPictures.h"


#include <thread>

// The program's start-up with its head start, in the program's order:
// fontconfig read on a thread while the application object is made, the
// session bus, the image plugins and the icon's pictures on threads while
// the caption font is chosen and the window built. What the window shows
// must be what it shows without them. The test command runs this once per
// font set-up (fonts-*.conf in this folder) and names the families
// expected, as for tst_captionfont.
class TestHeadStart : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { QVERIFY2(leftoverWindows().isEmpty(), qPrintable(leftoverWindows().join(", "))); }

    void captionsComeFromTheExpectedFonts()
    {
        const QString expectedCaptionFont = qEnvironmentVariable("MOFU_EXPECTED_CAPTION_FONT");
        const QString expectedNameFont = qEnvironmentVariable("MOFU_EXPECTED_NAME_FONT");
        QVERIFY2(!expectedCaptionFont.isEmpty() && !expectedNameFont.isEmpty(),
                 "run through ctest, which names the fonts this font set-up must give");
        const auto form = shownForm1();
        QVERIFY(chooseWithMouse(*form, "about"));
        const CaptionFontCheck check = checkCaptionFonts(*form, *form->aboutBox(), expectedCaptionFont, expectedNameFont);
        QVERIFY2(check.faults.isEmpty(), qPrintable(check.faults.join('\n')));
        QCOMPARE(check.japaneseCaptions, JapaneseCaptionCount);
    }

    // The pictures are drawn on the head start's thread, or here if the
    // window asks first: either way the icon offers every one, pixel for
    // pixel.
    void iconHasEveryPicture()
    {
        const auto form = shownForm1();
        QList<QSize> sizes;
        for (const IconPicture& picture : kIconPictures)
            sizes << QSize(picture.size, picture.size);
        QCOMPARE(form->windowIcon().availableSizes(), sizes);
        for (const IconPicture& picture : kIconPictures) {
            QImage shown = form->windowIcon().pixmap(QSize(picture.size, picture.size), 1.0).toImage();
            shown = shown.convertToFormat(QImage::Format_ARGB32);
            shown.setDevicePixelRatio(1.0);
            QCOMPARE(shown, iconPicture(picture));
        }
    }

    // Asked for again from any thread once the icon has its pictures, they
    // are not drawn twice into the same icon, and the icon stays the same.
    void preparingAgainChangesNothing()
    {
        const qint64 key = programIcon().cacheKey();
        std::thread again(prepareProgramIconPictures);
        again.join();
        prepareProgramIconPictures();
        QCOMPARE(programIcon().cacheKey(), key);
        QCOMPARE(programIcon().availableSizes().size(), qsizetype(std::size(kIconPictures)));
    }
};

int main(int argc, char* argv[])
{
    HeadStart headStart;
    QApplication app(argc, argv);
    headStart.applicationCreated();
    installCaptionFont();
    TestHeadStart test;
    const int status = QTest::qExec(&test, argc, argv);
    headStart.finish();
    return status;
}

#include "tst_headstart.moc"
