#pragma once

#include "app/Form1.h"
#include "state/Colors.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

// The menus and submenus, in the order they appear; a submenu is added to
// its parent menu when it is created, so it comes before the parent's items.
struct MenuSpec {
    std::string_view name;     // the control's name, also the QMenu's objectName
    std::string_view caption;  // UTF-8, shown exactly
    std::string_view parent;   // empty: on the menu bar
};

inline constexpr MenuSpec kMenus[] = {
    {"menu",    "めにゅー",  ""},
    {"color",   "いろ",      ""},
    {"pen",     "ペン",      ""},
    {"normal",  "ふつう",    "pen"},
    {"magic",   "マジック",  ""},
    {"mirror",  "かがみ",    "magic"},
    {"copyman", "まねまね",  "magic"},
    {"abouta",  "あばうと",  ""},
};

// Which shared value an item writes. The three option groups show check
// marks, one item of a group at a time; End and About are single commands.
enum class ItemGroup { End, Colour, Pen, Magic, About };

struct MenuRow {
    ItemGroup group;
    std::string_view name;     // the control's name, also the QAction's objectName
    std::string_view caption;  // UTF-8, shown exactly
    std::string_view menu;     // the menu or submenu that holds the item
    // Pen: the pentype. Magic: the magicmode. Colour: the rainbowon it sets;
    // a fixed colour (0) also writes `levels`.
    std::int16_t value;
    ColorLevels levels;
    void (Form1::*handler)();
};

// Every menu item, in menu order; within a group this is also the order in
// which the check marks are written.
inline constexpr MenuRow kMenuItems[] = {
    {ItemGroup::End,    "end",          "おわる",         "menu",    0, {},              &Form1::end_Click},
    {ItemGroup::Colour, "white",        "しろ",           "color",   0, {250, 250, 250}, &Form1::white_Click},
    {ItemGroup::Colour, "red",          "あか",           "color",   0, {250, 0, 0},     &Form1::red_Click},
    {ItemGroup::Colour, "blue",         "あお",           "color",   0, {0, 0, 250},     &Form1::blue_Click},
    {ItemGroup::Colour, "yellow",       "きいろ",         "color",   0, {250, 250, 0},   &Form1::yellow_Click},
    {ItemGroup::Colour, "green",        "みどり",         "color",   0, {0, 250, 0},     &Form1::green_Click},
    {ItemGroup::Colour, "black",        "くろ",           "color",   0, {0, 0, 0},       &Form1::black_Click},
    {ItemGroup::Colour, "rainbow",      "にじ",           "color",   1, {},              &Form1::rainbow_Click},
    {ItemGroup::Pen,    "hosoi",        "ほそい",         "normal",  1, {},              &Form1::hosoi_Click},
    {ItemGroup::Pen,    "normalp",      "ふつう",         "normal",  2, {},              &Form1::normalp_Click},
    {ItemGroup::Pen,    "big",          "ふとい",         "normal",  3, {},              &Form1::big_Click},
    {ItemGroup::Pen,    "sbig",         "デカデカ",       "normal",  4, {},              &Form1::sbig_Click},
    {ItemGroup::Pen,    "squea",        "しかく",         "pen",     5, {},              &Form1::squea_Click},
    {ItemGroup::Pen,    "star",         "ほし",           "pen",     6, {},              &Form1::star_Click},
    {ItemGroup::Pen,    "spray",        "スプレー",       "pen",     7, {},              &Form1::spray_Click},
    {ItemGroup::Pen,    "zigzag",       "しゃぎしゃぎ",   "pen",     8, {},              &Form1::zigzag_Click},
    {ItemGroup::Pen,    "buble",        "ぶくぶく",       "pen",     9, {},              &Form1::buble_Click},
    {ItemGroup::Magic,  "zyouge",       "じょうげ",       "mirror",  1, {},              &Form1::zyouge_Click},
    {ItemGroup::Magic,  "sayuu",        "さゆう",         "mirror",  2, {},              &Form1::sayuu_Click},
    {ItemGroup::Magic,  "zyougesayuu",  "じょうげさゆう", "mirror",  3, {},              &Form1::zyougesayuu_Click},
    {ItemGroup::Magic,  "mzyouge",      "じょうげ",       "copyman", 4, {},              &Form1::mzyouge_Click},
    {ItemGroup::Magic,  "sayuum",       "さゆう",         "copyman", 5, {},              &Form1::sayuum_Click},
    {ItemGroup::Magic,  "mzyougesayuu", "じょうげさゆう", "copyman", 6, {},              &Form1::mzyougesayuu_Click},
    {ItemGroup::About,  "about",        "あばうと",       "abouta",  0, {},              &Form1::about_Click},
};

inline constexpr std::size_t kMenuItemCount = std::size(kMenuItems);

// The row of a named item; a name that is not in the table does not compile.
consteval std::size_t menuItemIndex(std::string_view name)
{
    for (std::size_t i = 0; i < kMenuItemCount; ++i)
        if (kMenuItems[i].name == name)
            return i;
    throw "no menu item of that name";
}

inline constexpr bool hasCheckMark(ItemGroup group)
{
    return group == ItemGroup::Colour || group == ItemGroup::Pen || group == ItemGroup::Magic;
}
