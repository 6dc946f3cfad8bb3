#pragma once

class QWidget;

// On X11, writes a top-level window's WM_NAME as UTF8_STRING whenever the
// process's locale is not a UTF-8 one.
//
// Qt writes WM_NAME (the title that ICCCM clients read; _NET_WM_NAME is
// always UTF-8) by handing Xlib the title's UTF-8 bytes as text of the
// current locale. Under LANG=C, or a locale that is not installed (so the
// process runs in C), Xlib takes those bytes for Latin-1 and the kana come
// out as mojibake. The title is written again in UTF-8, with its type
// saying so, after Qt makes the window and after every title change. In a
// UTF-8 locale Qt's own conversion is right and is left alone. Elsewhere
// than on X11 this does nothing.
void keepWindowNameReadable(QWidget& topLevel);
