#!/usr/bin/python3
"""Cuts the font that carries the program's own captions.

The subset holds printable ASCII and every other character that occurs in a
string literal of the files that hold the captions (the menu table, the main
window, the About box), taken from Noto Sans CJK JP Regular (Debian's
fonts-noto-cjk, SIL Open Font License 1.1). It is renamed "Mofupare
Captions": a modified font may not go by the original's name, and a name of
its own never shadows a Noto font the system has.

Run it from anywhere after changing a caption; it rewrites
fonts/MofupareCaptions.otf and fonts/caption-characters.txt, the list of the
characters it carries (the program checks the system's fonts against it at
start-up). Needs python3-fonttools and fonts-noto-cjk.
    usage: fonts/make_caption_font.py [source .ttc or .otf]
"""

import pathlib
import re
import sys

from fontTools import subset
from fontTools.ttLib import TTFont

HERE = pathlib.Path(__file__).resolve().parent
REPO = HERE.parent
SOURCE = pathlib.Path("/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc")
SOURCE_FACE = "Noto Sans CJK JP"
OUTPUT = HERE / "MofupareCaptions.otf"
CHARACTERS = HERE / "caption-characters.txt"

FAMILY = "Mofupare Captions"
POSTSCRIPT_NAME = "MofupareCaptions-Regular"

# The files whose string literals are shown on screen.
CAPTION_SOURCES = ["app/MenuTable.h", "app/Form1.cpp", "app/form2.cpp"]

# A string literal, or a comment (which may quote a font name or a caption
# in passing, and is skipped), whichever comes first.
LITERAL_OR_COMMENT = re.compile(r'"((?:[^"\\\n]|\\.)*)"|//[^\n]*|/\*.*?\*/', re.DOTALL)


def caption_characters():
    """Printable ASCII, so short Latin labels never need a new cut, and every
    character of a string literal in the caption sources."""
    chars = {chr(c) for c in range(0x20, 0x7F)}
    for name in CAPTION_SOURCES:
        source = (REPO / name).read_text(encoding="utf-8")
        # #include "app/..." is a path, not a caption.
        code = "\n".join(line for line in source.splitlines() if not line.lstrip().startswith("#"))
        for match in LITERAL_OR_COMMENT.finditer(code):
            if match.group(1) is not None:
                chars.update(match.group(1))
    return "".join(sorted(chars))


def face_index(path):
    """The number of the Japanese face in a collection (0 in a single font)."""
    if path.suffix.lower() != ".ttc":
        return 0
    from fontTools.ttLib import TTCollection

    for index, font in enumerate(TTCollection(str(path), lazy=True).fonts):
        if font["name"].getDebugName(1) == SOURCE_FACE:
            return index
    sys.exit(f"{path} has no face named {SOURCE_FACE}")


def rename(font):
    """The family, full and PostScript names, in the name table and in CFF."""
    names = {1: FAMILY, 2: "Regular", 3: f"{POSTSCRIPT_NAME};subset of {SOURCE_FACE}",
             4: f"{FAMILY} Regular", 6: POSTSCRIPT_NAME, 16: FAMILY, 17: "Regular"}
    table = font["name"]
    # The trademark line names the original; the subset does not carry it.
    table.removeNames(nameID=7)
    for name_id, text in names.items():
        table.removeNames(nameID=name_id)
        table.setName(text, name_id, 3, 1, 0x409)
        table.setName(text, name_id, 1, 0, 0)
    cff = font["CFF "].cff
    cff.fontNames = [POSTSCRIPT_NAME]
    top = cff.topDictIndex[0]
    for key, value in (("FullName", f"{FAMILY} Regular"), ("FamilyName", FAMILY)):
        if hasattr(top, key):
            setattr(top, key, value)


def main():
    source = pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else SOURCE
    text = caption_characters()
    # The source's timestamp is kept, so the same captions give the same bytes.
    font = TTFont(str(source), fontNumber=face_index(source), recalcTimestamp=False)
    options = subset.Options()
    options.name_IDs = ["*"]
    options.name_languages = ["*"]
    options.notdef_outline = True
    # Kerning and the default features only: the alternates of every
    # other feature would pull in hundreds of glyphs nobody sees.
    options.desubroutinize = True
    subsetter = subset.Subsetter(options)
    subsetter.populate(text=text)
    subsetter.subset(font)
    rename(font)
    font.save(str(OUTPUT))
    CHARACTERS.write_text(text + "\n", encoding="utf-8")

    missing = [c for c in text if ord(c) not in font.getBestCmap()]
    if missing:
        sys.exit(f"{SOURCE_FACE} lacks {''.join(missing)!r}")
    shown = "".join(c for c in text if ord(c) > 0x7E)
    print(f"{OUTPUT.relative_to(REPO)}: {len(text)} characters, {OUTPUT.stat().st_size} bytes")
    print(f"beyond ASCII: {shown}")


if __name__ == "__main__":
    main()
