#pragma once

#include <QIcon>

// The program's 32 x 32 icon, shared by both windows.
QIcon programIcon();
