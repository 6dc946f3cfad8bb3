#include "app/Form1.h"

#include <QApplication>

int main(int, char* argv[])
{
    // The program takes no arguments: Qt is handed the program name only.
    int qtArgc = 1;
    char* qtArgv[] = {argv[0], nullptr};
    QApplication app(qtArgc, qtArgv);
    // Every motion report must stamp. Set after the application exists:
    // the X11 platform turns compression back on while it starts.
    QCoreApplication::setAttribute(Qt::AA_CompressHighFrequencyEvents, false);

    Form1 window;
    window.show();
    return QApplication::exec();
}
