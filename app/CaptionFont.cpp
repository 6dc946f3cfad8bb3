#include "app/CaptionFont.h"

#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QApplication>
#include <QGlyphRun>
#include <QRawFont>
#include <QTextLayout>

#include <algorithm>

namespace {

const QString FontResource = QStringLiteral(":/fonts/MofupareCaptions.otf");
const QString CharactersResource = QStringLiteral(":/fonts/caption-characters.txt");
// The name in the font file; the registration below checks that it holds.
const QString CarriedFamily = QStringLiteral("Mofupare Captions");

struct Coverage {
    QStringList families;  // the fonts the layout used, in the order it used them
    bool complete = true;  // every character has a real glyph
};

// Lays `text` out as a caption is laid out, fallback fonts included, and
// reports which fonts drew it and whether any character came out as the
// "missing" box (glyph 0) or without a font that has it.
Coverage coverageOf(const QString& text, const QFont& font)
{
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    Coverage coverage;
    QList<QRawFont> used;
    for (const QGlyphRun& run : layout.glyphRuns()) {
        used << run.rawFont();
        if (!coverage.families.contains(run.rawFont().familyName(), Qt::CaseInsensitive))
            coverage.families << run.rawFont().familyName();
        if (run.glyphIndexes().contains(0u))
            coverage.complete = false;
    }
    for (const QChar c : text) {
        if (std::none_of(used.cbegin(), used.cend(), [c](const QRawFont& f) { return f.supportsCharacter(c); }))
            coverage.complete = false;
    }
    return coverage;
}

} // namespace

QString carriedCaptionFamily()
{
    return CarriedFamily;
}

QString captionCharacters()
{
    QFile file(CharactersResource);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).trimmed();
}

QStringList gothicFamilies()
{
    return {QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("IPAPGothic"), CarriedFamily};
}

void installCaptionFont()
{
    const int id = QFontDatabase::addApplicationFont(FontResource);
    if (!QFontDatabase::applicationFontFamilies(id).contains(CarriedFamily)) {
        qWarning("the caption font %s did not load", qPrintable(FontResource));
        return;
    }

    // The system's fonts are asked first, without the carried one: its name
    // is the program's own, and fontconfig files it under no language, so Qt
    // never picks it as a fallback by itself.
    QFont font = QApplication::font();
    const Coverage system = coverageOf(captionCharacters(), font);
    if (system.complete)
        return;

    // The system's default family, then every font it found for some of the
    // captions, then the carried font for the rest.
    QStringList families{QFontInfo(font).family()};
    for (const QString& family : system.families)
        if (!families.contains(family, Qt::CaseInsensitive))
            families << family;
    families << CarriedFamily;
    font.setFamilies(families);
    // For every widget class: a theme's own menu font would lack the glyphs.
    QApplication::setFont(font);
}
