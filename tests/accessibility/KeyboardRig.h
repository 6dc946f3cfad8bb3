#pragma once

#include "AppRig.h"

#include <memory>

// The keyboard's side of the accessibility tests: keys reach the active
// window alone, so each test makes its window active before it types.

// Activates the window, as the window manager does when the user turns to
// it, and waits until it is the active one.
inline void waitActive(QWidget* window)
{
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
}

// The main window shown, Form_Load done, and active: ready for the keys.
inline std::unique_ptr<Form1> activeForm1()
{
    auto form = shownForm1();
    waitActive(form.get());
    return form;
}

// Sends a key to whatever has the keyboard: an open menu, else the focus.
inline void typeKey(QWidget& window, Qt::Key key)
{
    QWidget* target = QApplication::activePopupWidget();
    if (!target)
        target = QApplication::focusWidget();
    if (!target)
        target = &window;
    QTest::keyClick(target, key);
}
