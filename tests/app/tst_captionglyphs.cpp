#include "AppRig.h"

#include "app/form2.h"

#include <QFontInfo>
#include <QGlyphRun>
#include <QLabel>
#include <QPushButton>
#include <QRawFont>
#include <QTextLayout>

namespace {

// The characters of `text` that would show as empty boxes in `font`: laid
// out as Qt lays out a caption, font fallback included, every glyph must be
// a real one (index 0 is the font's "missing" box) and every character must
// be covered by a font that the layout actually used.
QString missingGlyphs(const QString& text, const QFont& font)
{
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    QList<QRawFont> used;
    bool boxSeen = false;
    for (const QGlyphRun& run : layout.glyphRuns()) {
        used << run.rawFont();
        boxSeen = boxSeen || run.glyphIndexes().contains(0u);
    }
    QString missing;
    for (const QChar c : text) {
        const bool covered = std::any_of(used.cbegin(), used.cend(), [c](const QRawFont& f) { return f.supportsCharacter(c); });
        if (!covered)
            missing += c;
    }
    if (boxSeen && missing.isEmpty())
        missing = QStringLiteral("(a glyph 0)");
    return missing;
}

struct Caption {
    QString where;
    QString text;
    QFont font;
};

// Every caption the two windows show, with the font of the widget that
// draws it: the menu bar draws the menu titles, each menu its items.
QList<Caption> allCaptions(const Form1& form, const form2& box)
{
    QList<Caption> captions;
    for (const QAction* top : form.menuBar()->actions())
        captions.append({"menu bar", top->text(), form.menuBar()->font()});
    for (const MenuSpec& spec : kMenus) {
        const QMenu* menu = namedMenu(form, spec.name);
        for (const QAction* a : menu->actions())
            captions.append({menu->title(), a->text(), menu->font()});
    }
    for (const QLabel* label : box.findChildren<QLabel*>())
        if (!label->text().isEmpty())
            captions.append({"about", label->text(), label->font()});
    captions.append({"about", box.Command1->text(), box.Command1->font()});
    return captions;
}

} // namespace

class TestCaptionGlyphs : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { QVERIFY2(leftoverWindows().isEmpty(), qPrintable(leftoverWindows().join(", "))); }

    void noCaptionShowsEmptyBoxes()
    {
        const auto form = shownForm1();
        QVERIFY(chooseWithMouse(*form, "about"));
        QVERIFY(form->aboutBox());
        const QList<Caption> captions = allCaptions(*form, *form->aboutBox());
        QCOMPARE(captions.size(), 5 + 24 + 3 + 4 + 1);  // titles, items, submenus, labels, button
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
