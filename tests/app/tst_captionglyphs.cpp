#include "CaptionGlyphs.h"

#include "app/CaptionFont.h"

#include <QFile>
#include <QFontInfo>

// Every caption has a glyph for each of its characters in the fonts that
// draw it. The test command runs this under the system's fonts and again
// under font set-ups with no Japanese font at all (tests/platform), where the
// program's own caption font must stand in.
class TestCaptionGlyphs : public QObject {
    Q_OBJECT

private slots:
    // As the program does at start-up.
    void initTestCase() { installCaptionFont(); }

    void cleanup() { QVERIFY2(leftoverWindows().isEmpty(), qPrintable(leftoverWindows().join(", "))); }

    void noCaptionShowsEmptyBoxes()
    {
        const auto form = shownForm1();
        QVERIFY(chooseWithMouse(*form, "about"));
        QVERIFY(form->aboutBox());
        const QList<Caption> captions = allCaptions(*form, *form->aboutBox());
        QCOMPARE(captions.size(), CaptionCount);
        for (const Caption& c : captions) {
            const QString missing = missingGlyphs(c.text, c.font);
            QVERIFY2(missing.isEmpty(), qPrintable(c.where + ": " + c.text + " lacks " + missing + " in "
                                                   + QFontInfo(c.font).family()));
        }
    }

    // The name line has a font of its own; it must draw every character
    // itself, not through a fallback.
    void nameLineFontHasEveryGlyph()
    {
        const auto form = shownForm1();
        QVERIFY(chooseWithMouse(*form, "about"));
        const QLabel* label = form->aboutBox()->Label1;
        const QRawFont raw = QRawFont::fromFont(label->font());
        QCOMPARE(raw.familyName().toLower(), QFontInfo(label->font()).family().toLower());
        for (const QChar c : label->text())
            QVERIFY2(raw.supportsCharacter(c), qPrintable(QStringLiteral("U+%1").arg(c.unicode(), 4, 16, QLatin1Char('0'))));
    }

    // The carried font holds every character of every caption, whatever the
    // system has: a caption changed without cutting the font again fails
    // here, on any machine.
    void carriedFontHoldsEveryCaption()
    {
        QFile file(QStringLiteral(":/fonts/MofupareCaptions.otf"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QRawFont carried(file.readAll(), 12);
        QVERIFY(carried.isValid());
        QCOMPARE(carried.familyName(), QStringLiteral("Mofupare Captions"));

        const auto form = shownForm1();
        QVERIFY(chooseWithMouse(*form, "about"));
        const QString listed = captionCharacters();
        for (const Caption& c : allCaptions(*form, *form->aboutBox()))
            for (const QChar ch : c.text) {
                QVERIFY2(carried.supportsCharacter(ch), qPrintable(c.where + ": " + c.text + " has " + ch));
                QVERIFY2(listed.contains(ch), qPrintable(c.where + ": " + c.text + " has " + ch + ", not in the list"));
            }
    }

    // The check above must see a box where there is one.
    void aMissingGlyphIsSeen()
    {
        QFont latinOnly(QStringLiteral("DejaVu Sans"));
        latinOnly.setStyleStrategy(QFont::NoFontMerging);
        QCOMPARE(missingGlyphs(QStringLiteral("aあ"), latinOnly), QStringLiteral("あ"));
    }
};

QTEST_MAIN(TestCaptionGlyphs)
#include "tst_captionglyphs.moc"
