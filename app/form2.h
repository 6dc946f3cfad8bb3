#pragma once

#include <QWidget>

class QGroupBox;
class QKeyEvent;
class QLabel;
class QPushButton;
class QShowEvent;

// The About box: the program's icon, name and version and three lines about
// its makers. A top-level window of its own, destroyed when it closes.
class form2 : public QWidget {
    Q_OBJECT

public:
    // twipsPerPixel: the scale of the drawing surface, used for the layout.
    explicit form2(double twipsPerPixel);

    void Command1_Click();

    QGroupBox* Frame1;
    QLabel* Image1;
    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QLabel* Label4;
    QPushButton* Command1;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};
