#include "CaptionGlyphs.h"

#include "app/CaptionFont.h"

#include <QFontInfo>

// Which font draws the captions. The test command runs this once per font
// set-up (fonts-*.conf in this folder) and names the families it expects:
// MOFU_EXPECTED_CAPTION_FONT for the Japanese characters of the captions,
// MOFU_EXPECTED_NAME_FONT for the name line of the About box. A Japanese
// font the system has comes first; the program's own caption font only
// stands in where the system has none.
class TestCaptionFont : public QObject {
    Q_OBJECT

    QString expectedCaptionFont;
    QString expectedNameFont;

private slots:
    void initTestCase()
    {
        expectedCaptionFont = qEnvironmentVariable("MOFU_EXPECTED_CAPTION_FONT");
        expectedNameFont = qEnvironmentVariable("MOFU_EXPECTED_NAME_FONT");
        QVERIFY2(!expectedCaptionFont.isEmpty() && !expectedNameFont.isEmpty(),
                 "run through ctest, which names the fonts this font set-up must give");
        installCaptionFont();
    }

    void cleanup() { QVERIFY2(leftoverWindows().isEmpty(), qPrintable(leftoverWindows().join(", "))); }

    void japaneseCharactersComeFromTheExpectedFont()
    {
        const auto form = shownForm1();
        QVERIFY(chooseWithMouse(*form, "about"));
        const CaptionFontCheck check = checkCaptionFonts(*form, *form->aboutBox(), expectedCaptionFont, expectedNameFont);
        QVERIFY2(check.faults.isEmpty(), qPrintable(check.faults.join('\n')));
        QCOMPARE(check.japaneseCaptions, JapaneseCaptionCount);
    }

    void nameLineIsDrawnInTheExpectedFont()
    {
        const auto form = shownForm1();
        QVERIFY(chooseWithMouse(*form, "about"));
        QCOMPARE(QFontInfo(form->aboutBox()->Label1->font()).family(), expectedNameFont);
    }

    // Standing in for Japanese glyphs leaves the system's Latin font alone.
    void latinCaptionsKeepTheSystemFont()
    {
        const auto form = shownForm1();
        QVERIFY(chooseWithMouse(*form, "about"));
        const QPushButton* ok = form->aboutBox()->Command1;
        const QList<QGlyphRun> runs = captionRuns(ok->text(), ok->font());
        QCOMPARE(runs.size(), 1);
        QCOMPARE(runs.front().rawFont().familyName(), QStringLiteral("DejaVu Sans"));
        QCOMPARE(QFontInfo(form->menuBar()->font()).family(), QStringLiteral("DejaVu Sans"));
    }
};

QTEST_MAIN(TestCaptionFont)
#include "tst_captionfont.moc"
