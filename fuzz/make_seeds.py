#!/usr/bin/env python3
"""Writes the hand-made seed inputs of fuzz/corpus/ (run from anywhere).

Each seed is a short script in the byte language that the fuzz target
decodes; these make sure every pen, colour, magic mode, scale and About box
path is reached from the first second of a run. The fuzzer finds the rest.
"""
import pathlib
import struct

HERE = pathlib.Path(__file__).resolve().parent

# --- fuzz_stroke: header (random source, start scale), then events ---------
REAL, HALF, EXTREME = 0, 1, 2
SCALE_96DPI, SCALE_FINE = 0, 4            # 15 and 2 twips per device pixel
MODEL = 0x80                              # the event also meets the coverage model
PRESS, MOVE, RELEASE, CHOOSE, RESIZE = 0, 1, 3, 4, 5


def centre(pixel):                        # a pointer on pixel `pixel`
    return bytes([1]) + struct.pack('<h', pixel)


def special(index):                       # NaN, infinities, 1e30, subnormals...
    return bytes([3, index])


def at(kind, x, y):
    return bytes([kind | MODEL]) + x + y


def pen(p):
    return bytes([CHOOSE, 2, p - 1])


def magic(m):
    return bytes([CHOOSE, 3, m - 1])


def resize(w, h, scale):
    return bytes([RESIZE]) + struct.pack('<HHB', w, h, scale)


def stroke_seeds():
    seeds = {}
    for p in range(1, 10):
        script = bytes([HALF, SCALE_FINE]) + pen(p) + resize(37, 23, SCALE_FINE)
        for m in range(1, 7):
            script += magic(m) + at(PRESS, centre(5), centre(7)) + at(MOVE, centre(18), centre(11))
            script += at(MOVE, centre(-3), centre(30)) + bytes([RELEASE])
        seeds[f'pen{p}-every-mode'] = script
    seeds['rainbow-spray-real-random'] = (bytes([REAL, SCALE_96DPI, CHOOSE, 1]) + pen(7) + magic(3)
                                          + at(PRESS, centre(100), centre(60)) + at(MOVE, centre(300), centre(200)))
    seeds['fixed-colours'] = b''.join(bytes([CHOOSE, 0, r, g, b]) + at(PRESS, centre(10 * i), centre(10)) + bytes([RELEASE])
                                      for i, (r, g, b) in enumerate([(250, 250, 250), (250, 0, 0), (0, 0, 250),
                                                                     (250, 250, 0), (0, 250, 0), (0, 0, 0)]))
    seeds['shrink-to-nothing-and-back'] = (bytes([EXTREME, 1]) + pen(4) + at(PRESS, centre(200), centre(100))
                                           + resize(0, 0, 1) + at(MOVE, centre(1), centre(1))
                                           + resize(1024, 1024, 3) + at(MOVE, centre(500), centre(500)))
    seeds['extreme-positions'] = (bytes([HALF, 2]) + pen(6) + magic(3)
                                  + b''.join(at(PRESS if i == 0 else MOVE, special(i), special(16 - i)) for i in range(17)))
    return seeds


# --- fuzz_window: each event is a button, a kind, then its arguments -------
W_PRESS, W_MOVE, W_RELEASE, W_DCLICK, W_MENU, W_RESIZE, W_MINIMISE, W_TOUCH = 0, 1, 3, 4, 5, 6, 7, 8
TOUCH_EVENT, TOUCH_CANCEL = 1, 0
ABOUT_ROW = 23                            # the About item's row of the menu table
OPEN, OK, CLOSE_BOX = 0, 1, 2


def wpoint(x, y):                         # relative to the surface, offset by 300
    return struct.pack('<HH', x + 300, y + 300)


def wevent(kind, *args, button=0):
    return bytes([button, kind]) + b''.join(args)


class Fingers:
    """Touch events in the window fuzzer's language: each names one to three
    points by id (not by their place among the fingers down); an id not down
    comes down, one down moves or lifts."""

    def __init__(self):
        self.down = set()

    def event(self, *points):             # (id, x, y) or (id, x, y, 'lift')
        out = bytes([0, W_TOUCH, TOUCH_EVENT, len(points) - 1])
        for id_, x, y, *lift in points:
            named_by_id = bytes([0]) if self.down else b''   # else the first byte already is the id
            out += named_by_id + bytes([id_]) + wpoint(x, y)
            if id_ in self.down:
                out += bytes([0 if lift else 1])
                if lift:
                    self.down.discard(id_)
            else:
                self.down.add(id_)
        return out

    def cancel(self):
        self.down.clear()
        return bytes([0, W_TOUCH, TOUCH_CANCEL])


def ten_fingers_with_the_mouse():
    f = Fingers()
    script = wevent(W_MENU, bytes([6])) + wevent(W_PRESS, wpoint(200, 120))
    for first in range(0, 10, 3):
        script += f.event(*[(i, 20 + 20 * i, 30) for i in range(first, min(first + 3, 10))])
    script += f.event((0, 22, 50), (5, 122, 50), (9, 202, 50)) + wevent(W_MOVE, wpoint(210, 130))
    script += f.event((3, 80, 30, 'lift'), (4, 90, 60)) + wevent(W_RELEASE, wpoint(210, 130))
    script += f.event((3, 60, 90), (4, 95, 65)) + f.cancel() + f.event((1, 40, 100), (2, 60, 100))
    return script + f.event((1, 45, 105, 'lift'), (2, 65, 105))


def fingers_down_together_mid_stroke():
    f = Fingers()
    script = wevent(W_PRESS, wpoint(200, 120)) + f.event((0, 20, 30), (1, 40, 30), (2, 60, 30))
    script += f.event((3, 80, 30), (4, 71, 30), (5, 120, 30))   # three more in one update
    script += f.event((3, 80, 100, 'lift'), (1, 40, 30, 'lift'))
    return script + f.event((4, 75, 40), (5, 125, 40)) + f.event((0, 20, 30, 'lift'), (2, 60, 30, 'lift'))


def window_seeds():
    about = lambda how: wevent(W_MENU, bytes([ABOUT_ROW, how]))
    return {
        'drag-and-double-click': (wevent(W_PRESS, wpoint(20, 20)) + wevent(W_MOVE, wpoint(60, 40))
                                  + wevent(W_MOVE, wpoint(-50, 500)) + wevent(W_RELEASE, wpoint(-50, 500))
                                  + wevent(W_DCLICK, wpoint(100, 100), button=1)),
        'about-ok-and-close-box': (about(OPEN) + about(OPEN) + about(OK) + about(OPEN) + about(CLOSE_BOX)
                                   + about(OPEN)),
        # The main window is destroyed while the button is still held.
        'main-window-deleted-mid-stroke': wevent(W_MENU, bytes([15])) + wevent(W_PRESS, wpoint(20, 20)),
        'menus-resize-minimise': (wevent(W_MENU, bytes([15])) + wevent(W_MENU, bytes([19]))
                                  + wevent(W_PRESS, wpoint(30, 30)) + wevent(W_RESIZE, struct.pack('<HH', 40, 30))
                                  + wevent(W_RESIZE, struct.pack('<HH', 900, 700)) + wevent(W_MINIMISE)
                                  + wevent(W_MOVE, wpoint(400, 300))),
        # Ten fingers down, moving and lifting while the mouse draws, then a
        # cancel in the middle of a stroke.
        'ten-fingers-mouse-and-cancel': ten_fingers_with_the_mouse(),
        # Three fingers down in one event while three others draw, two lifted
        # together: Qt stops routing the three, whose lifts never arrive.
        'fingers-down-together-mid-stroke': fingers_down_together_mid_stroke(),
    }


def write(folder, seeds):
    out = HERE / 'corpus' / folder
    out.mkdir(parents=True, exist_ok=True)
    for name, data in seeds.items():
        (out / name).write_bytes(data)


if __name__ == '__main__':
    write('stroke', stroke_seeds())
    write('window', window_seeds())
