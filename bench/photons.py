#!/usr/bin/env python3
"""Motion to screen through a compositor: the time from each XTest motion to
the first frame the compositor shows with that motion's stamp, for several
windows side by side in one run, with what each costs.

    photons.py <build-bench> <every-motion mofupare> <out.json>
               [--rounds N] [--moves N] [--check]

Two compositors, each on a private Xvfb started afresh for every drag:

  weston  weston's X11 backend (wayland.py's Compositor): its output is an X
          window on the Xvfb, so what it shows is that window's pixels. The
          client is a Wayland client of weston; XTest on the Xvfb moves the
          pointer over weston's window and weston hands the motion on.
  picom   picom with --vsync on the Xvfb, the client an X11 client under
          it. picom redirects every window, so the screen (the root window's
          pixels) changes only when picom paints. Debian 12's picom 9.1 has
          vsync on Xvfb only with its experimental xrender backend, which
          waits for the next refresh through the Present extension (Xvfb
          ticks it at 60 Hz).

xlatency makes the drag (a fresh spot of a grid per move, so every stamp
turns black pixels white) and watches the compositor's output through
DAMAGE, confirming each report by reading the spot back: a stamp counts as
shown when the compositor's picture holds it, not when the client asked
for it. It also notes every frame the output showed.

The windows: the program as it is ("program"); the program built with
MOFUPARE_BENCH_EVERY_MOTION, which shows every motion at once with no frame
budget ("every_motion"); a plain Qt window that paints a square per motion
("bare_paint"). With --check, also the plain window with each square asked
for 16 ms after its motion ("bare_16ms_late"): it must come out about one
refresh later than bare_paint, or the tool is not measuring the screen.

Each drag also measures, from outside: CPU time of the client, the
compositor and the Xvfb (/proc/<pid>/task/*/schedstat); their context
switches (voluntary and not, /proc/<pid>/task/*/status); the client's
writes to its display socket and the bytes they carried (sendmsg for
Wayland, writev or send for X11: `perf record` on the syscalls' exit
tracepoints, whose return is the bytes written; one write a frame, give or
take a few other requests; on Wayland the pixels go through shared memory,
on X11 the program sends them in its requests).

Rounds alternate the windows, turning their order by one each round.
Writes raw samples; photons_report.py turns them into the table.
"""
import argparse
import json
import pathlib
import shutil
import signal
import subprocess
import sys
import tempfile
import time

import wayland as wl
import whole_program as wp

SPACINGS_US = (2000, 4000, 8000)
# As latency.py: fresh spots 16 px apart below the program's menu bar.
GRID = "grid:47:16:20:70"
WINDOW = (800, 600)
PICOM = ["picom", "--experimental-backends", "--backend", "xrender", "--vsync", "--no-fading-openclose",
         "--log-level=error"]
SOCKET_WRITES = ("syscalls:sys_exit_sendmsg", "syscalls:sys_exit_sendto", "syscalls:sys_exit_writev")


class PicomScreen:
    """An Xvfb with picom compositing it; the client an X11 window on it."""

    name = "picom"

    def __init__(self):
        self.server = wp.Server(1024, 768)
        self.client = None
        self.compositor = subprocess.Popen(PICOM, env=self.server.env, stdout=subprocess.DEVNULL,
                                           stderr=subprocess.DEVNULL)
        time.sleep(0.5)
        wp.wait_idle(self.compositor.pid)
        if self.compositor.poll() is not None:
            self.stop()
            raise RuntimeError("picom did not start")
        self.seen = self.server.run("xwininfo", "-root").split("Window id:")[1].split()[0]

    def start(self, command, pick):
        self.client = subprocess.Popen(command, env=self.server.env, stdout=subprocess.DEVNULL,
                                       stderr=subprocess.DEVNULL)
        # whole_program's window search, on this server: a Target made
        # without starting a server or a program of its own.
        target = wp.Target.__new__(wp.Target)
        target.name, target.server, target.proc = command[0], self.server, self.client
        self.window = target.find_window()
        self.server.run("xdotool", "windowsize", "--sync", self.window, *map(str, WINDOW))
        time.sleep(0.5)
        wp.wait_idle(self.client.pid)
        if pick:
            pick(self)
            wp.wait_idle(self.client.pid)
        wp.wait_idle(self.compositor.pid)

    def keys(self, *names):
        wp.Target.keys(self, *names)

    def stop(self):
        if self.client:
            wp.end(self.client)
        wp.end(self.compositor)
        self.server.stop()


class WestonScreen:
    """weston's X11 backend on an Xvfb; the client a Wayland client of it."""

    name = "weston"

    def __init__(self):
        self.comp = wl.Compositor()
        self.server = self.comp.server
        self.compositor = self.comp.weston
        self.window = self.seen = self.comp.window

    @property
    def client(self):
        return self.comp.client

    def start(self, command, pick):
        self.comp.start(command, pick)

    def stop(self):
        self.comp.stop()


SCREENS = {"weston": WestonScreen, "picom": PicomScreen}


def counters(screen):
    pids = {"client": screen.client.pid, "compositor": screen.compositor.pid, "server": screen.server.proc.pid}
    out = {}
    for role, pid in pids.items():
        out[role + "_ns"] = wp.cpu_ns(pid)
        out[role + "_switches"] = wp.context_switches(pid)
    return out


def socket_writes(perf_data):
    """The calls perf recorded and the bytes they wrote (what each returned;
    a failed call, EAGAIN, writes nothing)."""
    lines = subprocess.run(["perf", "script", "-i", perf_data, "-F", "event,trace"], check=True,
                           capture_output=True, text=True).stdout.splitlines()
    calls, written = 0, 0
    for line in lines:
        if "syscalls:sys_exit_" not in line:
            continue
        calls += 1
        ret = int(line.split()[-1], 16)
        if ret < 1 << 62:
            written += ret
    return calls, written


def one_drag(build, screen_name, launch, moves, interval_us):
    command, pick = launch
    screen = SCREENS[screen_name]()
    scratch = tempfile.mkdtemp(prefix="mofu-photons")
    frames_file, perf_file = f"{scratch}/frames", f"{scratch}/perf"
    try:
        screen.start(command, pick)
        events = [arg for name in SOCKET_WRITES for arg in ("-e", name)]
        perf = subprocess.Popen(["perf", "record", "-q", *events, "-p", str(screen.client.pid), "-o", perf_file],
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        time.sleep(1.0)  # perf is attached
        before = counters(screen)
        out = screen.server.run(str(build / "bench/xlatency"), screen.window, str(moves), str(interval_us), GRID,
                                f"seen:{screen.seen}", f"frames:{frames_file}")
        time.sleep(wp.SETTLE)
        after = counters(screen)
        perf.send_signal(signal.SIGINT)
        perf.wait(10)
        cost = {key: after[key] - before[key] for key in before}
        cost["client_flushes"], cost["client_bytes"] = socket_writes(perf_file)
        frames = [int(t) for t in pathlib.Path(frames_file).read_text().split()]
    finally:
        screen.stop()
        shutil.rmtree(scratch, ignore_errors=True)
    return {"latency": [list(map(int, line.split())) for line in out.splitlines()], "frames": frames,
            "cost": cost}


def launches(build, every_motion, check, before=None):
    out = {
        "program": ([str(build / "app/mofupare")], wp.pick_thick_pen),
        "every_motion": ([str(every_motion)], wp.pick_thick_pen),
        "bare_paint": ([str(build / "bench/bare_window"), "paint"], None),
    }
    if before:
        out["before"] = ([str(before)], wp.pick_thick_pen)
    if check:
        out["bare_16ms_late"] = ([str(build / "bench/bare_window"), "paint-after", "16"], None)
    return out


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build", type=pathlib.Path)
    parser.add_argument("every_motion", type=pathlib.Path)
    parser.add_argument("out")
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("--moves", type=int, default=1000)
    parser.add_argument("--check", action="store_true", help="add the window known to be 16 ms late")
    parser.add_argument("--screens", default="weston,picom")
    parser.add_argument("--before", type=pathlib.Path, help="the program as built at an earlier commit")
    args = parser.parse_args()
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    build = args.build.resolve()
    wp.XDRIVE = build / "bench/xdrive"
    windows = launches(build, args.every_motion.resolve(), args.check,
                       args.before.resolve() if args.before else None)
    screens = args.screens.split(",")
    samples = {s: {str(i): {name: [] for name in windows} for i in SPACINGS_US} for s in screens}
    runs = [(s, i, name) for s in screens for i in SPACINGS_US for name in windows]
    for r in range(args.rounds):
        print(f"photons round {r + 1} of {args.rounds}", file=sys.stderr)
        for s, interval, name in runs[r % len(runs):] + runs[:r % len(runs)]:
            samples[s][str(interval)][name].append(one_drag(build, s, windows[name], args.moves, interval))
    with open(args.out, "w") as f:
        json.dump({"moves": args.moves, "grid": GRID, "samples": samples}, f)


if __name__ == "__main__":
    main()
