#pragma once

#include "state/Module1.h"
#include "state/RandomSource.h"
#include "stroke/FingerStrokes.h"
#include "stroke/StampContext.h"

#include <QMainWindow>
#include <QPointer>

#include <vector>

class QAction;
class SurfaceWidget;
class form2;
struct MenuRow;

// The main window: a black drawing surface under the menu bar. It owns the
// drawing state, the random source and the stroke engine's view of them.
class Form1 : public QMainWindow {
    Q_OBJECT

public:
    explicit Form1(QWidget* parent = nullptr);
    ~Form1() override;

    // The menu items' Click handlers; each hands its row of the menu table
    // to chooseItem.
    void end_Click();
    void white_Click();
    void red_Click();
    void blue_Click();
    void yellow_Click();
    void green_Click();
    void black_Click();
    void rainbow_Click();
    void hosoi_Click();
    void normalp_Click();
    void big_Click();
    void sbig_Click();
    void squea_Click();
    void star_Click();
    void spray_Click();
    void zigzag_Click();
    void buble_Click();
    void zyouge_Click();
    void sayuu_Click();
    void zyougesayuu_Click();
    void mzyouge_Click();
    void sayuum_Click();
    void mzyougesayuu_Click();
    void about_Click();

    const Module1& state() const { return state_; }
    // The strokes of the fingers on a touch screen; the mouse's is `pressed`.
    const FingerStrokes& fingerStrokes() const { return fingers_; }
    SurfaceWidget* surface() const { return surface_; }
    // The open About box, or null when it is closed.
    form2* aboutBox() const;

protected:
    // The window loads once, just before it is first shown.
    void showEvent(QShowEvent* event) override;

private:
    void Form_Load();
    void buildMenus();
    void wirePointers();
    QAction* item(std::size_t row) const { return items_[row]; }

    void chooseItem(const MenuRow& row);
    void writeCheckMarks(const MenuRow& chosen);
    void writeState(const MenuRow& chosen);
    void endProgram();
    void showAboutBox();

    Module1 state_;
    FixedStartRandom random_;
    SurfaceWidget* surface_;
    StampContext stampContext_;
    FingerStrokes fingers_;
    std::vector<QAction*> items_;  // one per row of the menu table
    QPointer<form2> about_;
    bool loaded_ = false;
    // The pointer connections' context (wirePointers): last, so destroyed
    // first.
    QObject strokeWiring_;
};
