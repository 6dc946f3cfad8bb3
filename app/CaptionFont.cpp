#include "app/CaptionFont.h"

#include <QApplication>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGlyphRun>
#include <QRawFont>
#include <QTextLayout>

#include <algorithm>

namespace {

const QString FontResource = QStringLiteral(":/fonts/MofupareCaptions.otf");
const QString CharactersResource = QStringLiteral(":/fonts/caption-characters.txt");
// The name in the font file; the registration below checks that it holds.
const QString CarriedFamily = QStringLiteral("Mofupare Captions");

// The fonts other than the default one that the system drew the captions
// with, found by installCaptionFont: its own Japanese fonts.
QStringList systemCaptionFamilies;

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

QString captionCharacters()
{
    QFile file(CharactersResource);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // One line; the space it begins with is a character like the others.
    QString characters = QString::fromUtf8(file.readAll());
    if (characters.endsWith(QLatin1Char('\n')))
        characters.chop(1);
    return characters;
}

QStringList gothicFamilies()
{
    return QStringList{QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("IPAPGothic")} + systemCaptionFamilies
        + QStringList{CarriedFamily};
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
    const QString defaultFamily = QFontInfo(font).family();
    const Coverage system = coverageOf(captionCharacters(), font);
    systemCaptionFamilies.clear();
    for (const QString& family : system.families)
        if (family.compare(defaultFamily, Qt::CaseInsensitive) != 0)
            systemCaptionFamilies << family;
    if (system.complete)
        return;

    // The system's default family, then every font it found for some of the
    // captions, then the carried font for the rest.
    font.setFamilies(QStringList{defaultFamily} + systemCaptionFamilies + QStringList{CarriedFamily});
    // For every widget class: a theme's own menu font would lack the glyphs.
    QApplication::setFont(font);
}
