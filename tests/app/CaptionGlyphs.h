#pragma once

#include "AppRig.h"

#include "app/form2.h"

#include <QGlyphRun>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRawFont>
#include <QTextLayout>


// The fonts that draw `text` when laid out as Qt lays out a caption, font
// fallback included, in the order the layout used them.
inline QList<QGlyphRun> captionRuns(const QString& text, const QFont& font)
{
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    return layout.glyphRuns();
}

// `text` as a label draws it in `font`, font fallback included: black on
// white, on a canvas of a few lines' size.
inline QImage drawnAlone(const QString& text, const QFont& font)
{
    const int line = QFontMetrics(font).height();
    QImage image(line * 4, line * 2, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(image.rect(), Qt::AlignLeft | Qt::AlignVCenter, text);
    return image;
}

// The characters of `text` that would show as empty boxes in `font`, seen
// on the screen rather than asked of the font: a character drawn alone
// that comes out as the very picture of a code point no font has (plane
// 16's last private-use character: the font's replacement box), or as
// nothing at all, has no glyph.
inline QString missingGlyphs(const QString& text, const QFont& font)
{
    const QImage box = drawnAlone(QString::fromUcs4(U"\U0010FFFD"), font);
    QImage blank = box;
    blank.fill(Qt::white);
    QString missing;
    for (const QChar c : text) {
        if (c.isSpace())
            continue;
        const QImage drawn = drawnAlone(QString(c), font);
        if (drawn == box || drawn == blank)
            missing += c;
    }
    return missing;
}

// The families of the fonts that draw the characters of `text` beyond ASCII.
inline QStringList familiesDrawingJapanese(const QString& text, const QFont& font)
{
    QString japanese;
    for (const QChar c : text)
        if (c.unicode() > 0x7e)
            japanese += c;
    QStringList families;
    for (const QGlyphRun& run : captionRuns(japanese, font))
        if (!families.contains(run.rawFont().familyName()))
            families << run.rawFont().familyName();
    return families;
}

struct Caption {
    QString where;
    QString text;
    QFont font;
};

// Every caption the two windows show, with the font of the widget that
// draws it: the menu bar draws the menu titles, each menu its items; the
// window titles are drawn in the application font where the program draws
// its own frame (Wayland without server-side decorations).
inline QList<Caption> allCaptions(const Form1& form, const form2& box)
{
    QList<Caption> captions;
    captions.append({"title", form.windowTitle(), QApplication::font()});
    captions.append({"title", box.windowTitle(), QApplication::font()});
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

// The number of captions allCaptions finds: two titles, five menu titles,
// 24 items and three submenus, four labels and the button.
inline constexpr int CaptionCount = 2 + 5 + 24 + 3 + 4 + 1;

// Of those, the ones with Japanese characters: all but the "about" menu
// item, the "OK" button and three Latin labels of the About box.
inline constexpr int JapaneseCaptionCount = CaptionCount - 5;

struct CaptionFontCheck {
    QStringList faults;        // one line per caption drawn otherwise
    int japaneseCaptions = 0;  // captions with Japanese characters seen
};

// Every caption of the two windows drawn with no missing glyph, and its
// Japanese characters in one family: `nameFont` for the About box's name
// line, `captionFont` for every other caption.
inline CaptionFontCheck checkCaptionFonts(const Form1& form, const form2& box, const QString& captionFont,
                                          const QString& nameFont)
{
    CaptionFontCheck check;
    for (const Caption& c : allCaptions(form, box)) {
        const QString missing = missingGlyphs(c.text, c.font);
        if (!missing.isEmpty())
            check.faults << c.where + ": " + c.text + " has no glyph for " + missing;
        const QStringList families = familiesDrawingJapanese(c.text, c.font);
        if (families.isEmpty())
            continue;  // Latin only
        ++check.japaneseCaptions;
        const QString& expected = c.text == box.Label1->text() ? nameFont : captionFont;
        if (families != QStringList{expected})
            check.faults << c.where + ": " + c.text + " is drawn in " + families.join(", ") + ", not " + expected;
    }
    return check;
}
