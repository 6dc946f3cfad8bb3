#pragma once

// What assistive technology reads out, in the program's own kana. Words are
// spaced as in a children's picture book, so speech pauses where a child
// would.

// The drawing surface: a short name, and what it is and how to draw on it.
inline constexpr char kSurfaceName[] = "がようし";
inline constexpr char kSurfaceDescription[] =
    "くろい　がようし。"
    "マウスの　ボタンを　おしたまま　うごかすと、　えが　かけるよ。"
    "いろと　ペンは　うえの　めにゅーで　えらんでね。";

// Parts that show no text of their own: the menu bar, and the About box's
// picture and the frame around its lines.
inline constexpr char kMenuBarName[] = "めにゅーばー";
inline constexpr char kAboutPictureName[] = "もふぱれの　え";
inline constexpr char kAboutFrameName[] = "もふぱれの　こと";
