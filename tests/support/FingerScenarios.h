#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Scenarios of fingers (and the mouse beside them) that both the stroke
// engine's test (tst_fingerstrokes, the numbers as twips) and the touch
// screen's test (tst_fingers, the numbers as pixels of the surface) run.
//
// Steps are events separated by ';'. A touch event lists its points,
// separated by ',', in the order the event gives them: "p1 20 20" finger 1
// down at 20,20, "m1 24 22" moved there, "r1 24 22" lifted there; fingers
// down that an event does not name are held still. "cancel" cancels the
// touch sequence. The mouse: "D x y" left button down, "M x y" motion, "U x
// y" button up.
struct FingerScenario {
    const char* name;
    const char* steps;
    QStringList stamps;    // one stamp at each position, in order
    QList<int> stillDown;  // the fingers whose stroke goes on at the end
    int pressed;           // the mouse's stroke at the end
};

inline const QList<FingerScenario>& fingerScenarios()
{
    static const QList<FingerScenario> scenarios{
        {"two fingers down at once, moving, lifted in the order they came",
         "p1 20 20, p2 120 20; m1 24 22, m2 124 22; m1 28 24, m2 128 24; r1 28 24; r2 128 24",
         {"20 20", "120 20", "24 22", "124 22", "28 24", "128 24"}, {}, 0},
        {"two fingers lifted in the other order",
         "p1 20 20, p2 120 20; m2 124 22; m1 24 22; r2 124 22; m1 30 30; r1 30 30",
         {"20 20", "120 20", "124 22", "24 22", "30 30"}, {}, 0},
        {"two fingers down one after the other",
         "p5 20 60; m5 30 60; p8 120 60; m5 40 60, m8 130 60; r5 40 60, r8 130 60",
         {"20 60", "30 60", "120 60", "40 60", "130 60"}, {}, 0},
        {"points stamped in the order the event lists them",
         "p7 180 40, p2 10 40; m2 14 40, m7 176 40; m7 172 40, m2 18 40; r7 172 40, r2 18 40",
         {"180 40", "10 40", "14 40", "176 40", "172 40", "18 40"}, {}, 0},
        {"five fingers",
         "p1 10 10, p2 50 10, p3 90 10, p4 130 10, p5 170 10;"
         "m1 10 50, m2 50 50, m3 90 50, m4 130 50, m5 170 50;"
         "r1 10 50, r2 50 50, r3 90 50, r4 130 50, r5 170 50",
         {"10 10", "50 10", "90 10", "130 10", "170 10", "10 50", "50 50", "90 50", "130 50", "170 50"}, {}, 0},
        {"ten fingers",
         "p0 10 10, p1 30 10, p2 50 10, p3 70 10, p4 90 10, p5 110 10, p6 130 10, p7 150 10, p8 170 10, p9 190 10;"
         "m0 10 60, m1 30 60, m2 50 60, m3 70 60, m4 90 60, m5 110 60, m6 130 60, m7 150 60, m8 170 60, m9 190 60;"
         "m9 190 110, m8 170 110, m7 150 110, m6 130 110, m5 110 110, m4 90 110, m3 70 110, m2 50 110,"
         "m1 30 110, m0 10 110;"
         "r0 10 110, r1 30 110, r2 50 110, r3 70 110, r4 90 110, r5 110 110, r6 130 110, r7 150 110,"
         "r8 170 110, r9 190 110",
         {"10 10", "30 10", "50 10", "70 10", "90 10", "110 10", "130 10", "150 10", "170 10", "190 10",
          "10 60", "30 60", "50 60", "70 60", "90 60", "110 60", "130 60", "150 60", "170 60", "190 60",
          "190 110", "170 110", "150 110", "130 110", "110 110", "90 110", "70 110", "50 110", "30 110", "10 110"},
         {}, 0},
        {"one finger lifted while the others move on",
         "p1 20 90, p2 70 90, p3 120 90; r2 70 90, m1 25 90, m3 125 90; m1 30 90, m3 130 90",
         {"20 90", "70 90", "120 90", "25 90", "125 90", "30 90", "130 90"}, {1, 3}, 0},
        {"a cancel during a stroke of three fingers ends them all",
         "p1 20 20, p2 70 20, p3 120 20; m2 75 25; cancel; p4 160 100; m4 165 100",
         {"20 20", "70 20", "120 20", "75 25", "160 100", "165 100"}, {4}, 0},
        {"after a cancel the same fingers draw again",
         "p1 20 20, p2 70 20; cancel; p1 30 80, p2 90 80; m1 34 80, m2 94 80; r1 34 80, r2 94 80",
         {"20 20", "70 20", "30 80", "90 80", "34 80", "94 80"}, {}, 0},
        {"after a cancel fingers come down one after the other",
         "p1 20 20, p2 70 20; cancel; p3 30 80; p4 90 80; m3 34 80, m4 94 80; r3 34 80, r4 94 80",
         {"20 20", "70 20", "30 80", "90 80", "34 80", "94 80"}, {}, 0},
        {"a finger lifted and the same id down again while another is held",
         "p1 20 20; p2 70 20; r2 70 20; p2 90 90, m1 24 20; m2 94 90; r1 24 20; r2 94 90",
         {"20 20", "70 20", "90 90", "24 20", "94 90"}, {}, 0},
        {"three fingers down together while others draw, all drawing on",
         "p1 20 30, p2 40 30, p3 60 30; p4 80 30, p5 100 30, p6 120 30; m4 84 34, m5 104 34, m6 124 34;"
         "r4 84 34, r2 40 30; m5 108 38, m1 24 34; r1 24 34, r3 60 30, r5 108 38, r6 124 34",
         {"20 30", "40 30", "60 30", "80 30", "100 30", "120 30", "84 34", "104 34", "124 34", "108 38", "24 34"},
         {}, 0},
        {"a finger held still stamps once while another moves",
         "p1 40 40; p2 100 40; m2 104 44; m2 108 48; m2 112 52",
         {"40 40", "100 40", "104 44", "108 48", "112 52"}, {1, 2}, 0},
        {"a finger with the mouse held, the finger lifted first",
         "D 150 100; p1 20 20; M 154 100; m1 24 20; r1 24 20; M 158 100; U 158 100",
         {"150 100", "20 20", "154 100", "24 20", "158 100"}, {}, 0},
        {"a finger with the mouse held, the mouse released first",
         "p1 20 20; D 150 100; U 150 100; m1 24 20; M 160 110; m1 28 20",
         {"20 20", "150 100", "24 20", "28 20"}, {1}, 0},
        {"the mouse's stroke outlives a cancel of the fingers",
         "D 150 100; p1 20 20; cancel; M 154 104",
         {"150 100", "20 20", "154 104"}, {}, 1},
        {"a finger down starts no mouse stroke",
         "p1 50 50; M 20 20",
         {"50 50"}, {1}, 0},
    };
    return scenarios;
}
