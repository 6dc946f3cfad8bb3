#pragma once

class QMenuBar;

// The menu bar as switch access and screen readers use it:
//   - F10 opens the first menu, as Alt highlights it (Qt does Alt itself);
//     the arrow keys go on from there;
//   - a menu opened by F10 or by AT-SPI's ShowMenu action gets its first
//     item highlighted and announced, as when the arrow keys open it; while
//     assistive technology listens, 0.6 s after the menu itself was
//     announced, so that a screen reader says the menu's name first;
//   - the arrow keys moving along the bar end announced on the new menu's
//     item, not on the window's focus widget that Qt announces after it;
//   - the bar itself has a name, as the surface has;
//   - each menu's popup carries its caption as its name, so the popup is
//     named like the item that opens it;
//   - a check mark that comes or goes is announced as a change of the
//     item's checked state, so a screen reader that keeps what it was told
//     hears the new choice (Qt reports the state when asked, not when it
//     changes).
// Call once the bar holds all its menus and items.
void makeMenuBarAccessible(QMenuBar* bar);
