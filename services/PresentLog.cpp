#include "services/PresentLog.h"

// Warnings only unless the rules ask for more: debug lines are off.
Q_LOGGING_CATEGORY(presentLog, "mofupare.present", QtWarningMsg)
