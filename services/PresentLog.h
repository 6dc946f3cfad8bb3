#pragma once

#include <QLoggingCategory>

// The category "mofupare.present": which way the surface's frames take to
// the screen, and why a presenter could not be made and Qt paints instead.
// Off by default; a user who finds the program slow turns it on with
//   QT_LOGGING_RULES="mofupare.present.debug=true" mofupare
Q_DECLARE_LOGGING_CATEGORY(presentLog)
