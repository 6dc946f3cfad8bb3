#pragma once

#include <QString>
#include <QStringList>

// The glyphs of the program's own captions travel with it: a subset of a
// Japanese font (fonts/MofupareCaptions.otf, built into the program as a
// resource) that holds printable ASCII and exactly the other characters the
// captions use (fonts/caption-characters.txt). The system's own Japanese
// fonts still come first; the carried font only stands in for glyphs the
// system has none of.

// Registers the carried font. If the application font, with the system's
// fallbacks, lacks a glyph of the captions, the carried font is put behind
// the fonts the system found, so it serves exactly the missing glyphs.
// Call it once, after the application object exists and before any window.
void installCaptionFont();

// The characters the carried font holds: every caption is made of them.
QString captionCharacters();

// The families asked for where a caption wants "ＭＳ Ｐゴシック": the font
// itself, its free stand-in with the same metrics, the Japanese fonts the
// system drew the captions with (found by installCaptionFont), then the
// carried font for a system with no Japanese font at all.
QStringList gothicFamilies();
