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
W_PRESS, W_MOVE, W_RELEASE, W_DCLICK, W_MENU, W_RESIZE, W_MINIMISE = 0, 1, 3, 4, 5, 6, 7
ABOUT_ROW = 23                            # the About item's row of the menu table
OPEN, OK, CLOSE_BOX = 0, 1, 2


def wpoint(x, y):                         # relative to the surface, offset by 300
    return struct.pack('<HH', x + 300, y + 300)


def wevent(kind, *args, button=0):
    return bytes([button, kind]) + b''.join(args)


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
    }


def write(folder, seeds):
    out = HERE / 'corpus' / folder
    out.mkdir(parents=True, exist_ok=True)
    for name, data in seeds.items():
        (out / name).write_bytes(data)


if __name__ == '__main__':
    write('stroke', stroke_seeds())
    write('window', window_seeds())
