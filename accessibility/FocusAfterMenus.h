#pragma once

class QWidget;

// When the last menu closes, Qt gives the keyboard focus back to the widget
// that had it without telling assistive technology: a screen reader still
// thinks the closed menu's item has the focus, and says nothing. This
// announces the widget's focus again at that moment, as Qt does when the
// focus moves by any other way.
void announceFocusAfterMenus(QWidget* widget);
