#!/usr/bin/env python3
"""Whole-process figures: real programs on private X servers, driven by XTest.

Each program runs under an Xvfb of its own, so the X server's CPU can be
charged to the program it serves. CPU is read from the kernel's nanosecond
counters (/proc/<pid>/task/*/schedstat), summed over every thread. The
X server's cost of the input alone is measured on a server with no client,
given the same drag, and taken off.

    whole_program.py <build-bench> <today's mofupare> <out.json> [--rounds N]

Writes raw samples; report.py turns them into the table.
"""
import argparse
import glob
import json
import os
import pathlib
import shutil
import signal
import subprocess
import sys
import tempfile
import time

MOVES = 2000            # moves in one paced drag
INTERVAL_US = 2000      # 2 ms apart
BURST_MOVES = 500
MEMORY_MOVES = 100_000
MEMORY_INTERVAL_US = 100
SETTLE = 0.3            # s: the client finishes what it was sent
IDLE_S = 2.0            # s of doing nothing, measured once
KEY_PAUSE = 0.15        # s between menu keys


def sum_over_threads(pid, name, read):
    """read(text of /proc/<pid>/task/<tid>/<name>), summed over every thread."""
    total = 0
    for path in glob.glob(f"/proc/{pid}/task/*/{name}"):
        try:
            with open(path) as f:
                total += read(f.read())
        except (OSError, ValueError, IndexError):
            pass  # a thread that ended meanwhile
    return total


def cpu_ns(pid):
    """CPU time of every thread of pid so far, in nanoseconds."""
    return sum_over_threads(pid, "schedstat", lambda text: int(text.split()[0]))


def context_switches(pid):
    """Times every thread of pid so far gave up or was taken off a core. On
    a virtual machine whose kernel spends most of a wake-up switching, this
    tracks CPU per event with a spread of a few percent where CPU time
    moves by tens."""
    return sum_over_threads(pid, "status", lambda text: sum(
        int(line.split()[1]) for line in text.splitlines()
        if line.startswith(("voluntary_ctxt_switches", "nonvoluntary_ctxt_switches"))))


def rss_kib(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    raise RuntimeError(f"no VmRSS for {pid}")


def end(proc):
    """Asks a process to end and waits for it; ends it for good after 5 s."""
    proc.terminate()
    try:
        proc.wait(5)
    except subprocess.TimeoutExpired:
        proc.kill()
        proc.wait()


def wait_idle(pid, quiet_ns=2_000_000, step=0.1, limit=60):
    """Waits until pid uses less than quiet_ns of CPU in one step."""
    deadline = time.monotonic() + limit
    last = cpu_ns(pid)
    while time.monotonic() < deadline:
        time.sleep(step)
        now = cpu_ns(pid)
        if now - last < quiet_ns:
            return
        last = now


class Server:
    """A private Xvfb: its display, its environment and its CPU."""

    def __init__(self, width, height):
        read, write = os.pipe()
        self.proc = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write), "-screen", "0", f"{width}x{height}x24",
             "-nolisten", "tcp", "-noreset"],
            pass_fds=[write], stderr=subprocess.DEVNULL)
        os.close(write)
        with os.fdopen(read) as f:
            number = f.readline().strip()
        if not number:
            raise RuntimeError("Xvfb did not start")
        self.env = dict(os.environ, DISPLAY=f":{number}")
        self.env.pop("WAYLAND_DISPLAY", None)

    def run(self, *args, **kw):
        return subprocess.run(list(args), env=self.env, check=True, capture_output=True, text=True, **kw).stdout

    def cpu(self):
        return cpu_ns(self.proc.pid)

    def switches(self):
        return context_switches(self.proc.pid)

    def stop(self):
        self.proc.terminate()
        self.proc.wait()


class Target:
    """One program (or none) on its own server, with the drag it is given."""

    def __init__(self, name, command, screen, window_size, box, extra_env=None, pick=None):
        self.name, self.command, self.box, self.pick = name, command, box, pick
        self.server = Server(*screen)
        self.window = "0"
        self.proc = None
        if command:
            env = dict(self.server.env, **(extra_env or {}))
            self.proc = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            self.window = self.find_window()
            if window_size:
                self.server.run("xdotool", "windowsize", "--sync", self.window, *map(str, window_size))
            time.sleep(0.5)
            wait_idle(self.proc.pid)  # done loading, ready for input
            if pick:
                pick(self)
            wait_idle(self.proc.pid)

    def find_window(self):
        deadline = time.monotonic() + 60
        while time.monotonic() < deadline:
            try:
                ids = self.server.run("xdotool", "search", "--onlyvisible", "--pid", str(self.proc.pid),
                                      "--name", ".").split()
            except subprocess.CalledProcessError:
                ids = []
            if not ids:  # some programs set no _NET_WM_PID
                try:
                    ids = self.server.run("xdotool", "search", "--onlyvisible", "--name", ".").split()
                except subprocess.CalledProcessError:
                    ids = []
            if ids:
                return ids[0]
            time.sleep(0.2)
        raise RuntimeError(f"{self.name}: no window appeared")

    def keys(self, *names):
        self.server.run("xdotool", "windowfocus", "--sync", self.window)
        for key in names:
            self.server.run("xdotool", "key", key)
            time.sleep(KEY_PAUSE)

    def drag(self, moves, interval_us, path=None):
        path = path or "loop:{}:{}:{}:{}".format(*self.box)
        out = self.server.run(str(XDRIVE), "drag", self.window, str(moves), str(interval_us), path)
        return [tuple(map(int, line.split())) for line in out.splitlines()]

    def measured_drag(self):
        """CPU of the client and of its server over one paced drag, ns."""
        client0 = cpu_ns(self.proc.pid) if self.proc else 0
        server0 = self.server.cpu()
        switches0 = (context_switches(self.proc.pid) if self.proc else 0) + self.server.switches()
        start = time.monotonic()
        self.drag(MOVES, INTERVAL_US)
        time.sleep(SETTLE)
        wall = time.monotonic() - start
        client = (cpu_ns(self.proc.pid) - client0) if self.proc else 0
        switches = (context_switches(self.proc.pid) if self.proc else 0) + self.server.switches() - switches0
        return {"client_ns": client, "server_ns": self.server.cpu() - server0, "wall_s": wall, "switches": switches}

    def window_pixels(self):
        """The window's pixels as (width, height, RGB bytes)."""
        geometry = self.server.run("xwininfo", "-id", self.window)
        width = int(geometry.split("Width:")[1].split()[0])
        height = int(geometry.split("Height:")[1].split()[0])
        raw = subprocess.run(["import", "-window", self.window, "-depth", "8", "rgb:-"], env=self.server.env,
                             check=True, capture_output=True).stdout
        return width, height, raw

    def stop(self):
        if self.proc:
            end(self.proc)
        self.server.stop()


def pick_thick_pen(target):
    """ペン, then ふつう's submenu, then its third item ふとい, by keyboard."""
    target.keys("alt", "Right", "Right", "Down", "Right", "Down", "Down", "Return")


def pick_tux_brush(target):
    """Tux Paint's round brush nearest our thick pen (13 px across)."""
    target.server.run("xdotool", "mousemove", "--window", target.window, "775", "136", "click", "1")
    time.sleep(0.3)
    target.server.run("xdotool", "mousemove", "--window", target.window, "400", "590")


def count_stamps(target, positions, shot, colour=(250, 250, 250)):
    """How many of the positions show a thick-pen stamp in the pen's colour:
    the pixel itself and the one 5 to its right (inside a disc of 6.7 px
    radius, outside a thin pen's dot). Keeps a screenshot to look at."""
    wait_idle(target.proc.pid)
    target.server.run("import", "-window", target.window, shot)
    width, height, raw = target.window_pixels()

    def lit(x, y):
        at = 3 * (y * width + x)
        return tuple(raw[at:at + 3]) == colour

    return sum(1 for x, y in positions if lit(x, y) and lit(x + 5, y))


def start_up(build, today, rounds):
    """Microseconds from exec to the first mapped top-level window, and to
    its first complete frame (its pixels last change before they rest); and
    the resident memory then, in KiB. Beside the bare window, which draws no
    text, a bare main window with the program's menu bar (menu_window)."""
    server = Server(1024, 768)
    programs = {"program": [str(build / "app/mofupare")], "bare": [str(build / "bench/bare_window")],
                "today": [today], "menus": [str(build / "bench/menu_window")]}
    samples = {name: [] for name in programs}
    frames = {name: [] for name in programs}
    memory = {name: [] for name in programs}
    try:
        for n in range(rounds + 1):
            for name, command in programs.items():
                out = server.run(str(XDRIVE), "firstframe", *command).split()
                pid = int(out[2])
                rss = rss_kib(pid)
                os.kill(pid, 15)
                while os.path.exists(f"/proc/{pid}") and open(f"/proc/{pid}/stat").read().split()[2] != "Z":
                    time.sleep(0.02)
                if n > 0:  # the first round warms the caches
                    samples[name].append(int(out[0]))
                    frames[name].append(int(out[1]))
                    memory[name].append(rss)
                time.sleep(0.1)
    finally:
        server.stop()
    return samples, frames, memory


def main():
    global XDRIVE
    parser = argparse.ArgumentParser()
    parser.add_argument("build", type=pathlib.Path)
    parser.add_argument("today")
    parser.add_argument("out")
    parser.add_argument("--rounds", type=int, default=11)
    parser.add_argument("--no-tuxpaint", action="store_true")
    args = parser.parse_args()
    # A stopped run still ends its servers and programs (the finally below).
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    build = args.build.resolve()
    XDRIVE = build / "bench/xdrive"
    program = str(build / "app/mofupare")
    result = {"moves": MOVES, "interval_us": INTERVAL_US}

    box = (760, 480, 20, 70)  # below the menu bar of an 800 x 600 window
    targets = {}
    notes = {}
    home = None
    try:
        print("starting the programs, each on its own X server", file=sys.stderr)
        targets["input"] = Target("input", None, (1024, 768), None, box)
        targets["bare"] = Target("bare", [str(build / "bench/bare_window")], (1024, 768), (800, 600), box)
        targets["today"] = Target("today", [args.today], (1024, 768), (800, 600), box, pick=pick_thick_pen)
        targets["program"] = Target("program", [program], (1024, 768), (800, 600), box, pick=pick_thick_pen)
        targets["program_4k"] = Target("program_4k", [program], (3840, 2160), (3840, 2160),
                                       (3800, 2040, 20, 70), pick=pick_thick_pen)
        targets["input_4k"] = Target("input_4k", None, (3840, 2160), None, (3800, 2040, 20, 70))
        if not args.no_tuxpaint:
            if shutil.which("tuxpaint"):
                home = tempfile.mkdtemp(prefix="tuxhome")
                try:
                    targets["tuxpaint"] = Target(
                        "tuxpaint",
                        ["tuxpaint", "--windowed", "--800x600", "--nosound", "--nolockfile", "--noprint",
                         "--nostamps", "--nofancycursors", "--startblank", "--noautosave", "--nosave"],
                        (1024, 768), None, (560, 420, 120, 30),
                        extra_env={"HOME": home, "SDL_RENDER_DRIVER": "software", "SDL_VIDEODRIVER": "x11"},
                        pick=pick_tux_brush)
                except Exception as error:  # reported in the table, not fatal
                    notes["tuxpaint"] = f"did not start: {error}"
            else:
                notes["tuxpaint"] = "not installed"

        # The burst first, on fresh black windows: a distinct grid position
        # per move, so every stamp is a dot of its own.
        print("burst", file=sys.stderr)
        burst = {}
        for name in ("program", "today"):
            positions = targets[name].drag(BURST_MOVES, 0, "grid:28:27:20:60")
            shot = str(pathlib.Path(args.out).with_name(f"burst-{name}.png"))
            burst[name] = {"sent": len(positions) - 1, "stamped": count_stamps(targets[name], positions[1:], shot)}
        result["burst"] = burst

        # Paced drags, interleaved: every round gives every target one drag,
        # in an order that turns round by one each time.
        order = list(targets)
        drags = {name: [] for name in order}
        for r in range(args.rounds):
            print(f"round {r + 1} of {args.rounds}", file=sys.stderr)
            turned = order[r % len(order):] + order[:r % len(order)]
            for name in turned:
                drags[name].append(targets[name].measured_drag())
        result["drags"] = drags

        # What each one costs doing nothing (a program that animates while
        # idle pays for it in every figure above), and what the drags left
        # on screen, to look at.
        idle = {}
        for name, t in targets.items():
            server0 = t.server.cpu()
            client0 = cpu_ns(t.proc.pid) if t.proc else 0
            time.sleep(IDLE_S)
            idle[name] = {"client_ns": (cpu_ns(t.proc.pid) - client0) if t.proc else 0,
                          "server_ns": t.server.cpu() - server0, "seconds": IDLE_S}
            t.server.run("import", "-window", "root",
                         str(pathlib.Path(args.out).with_name(f"drag-{name}.png")))
        result["idle"] = idle

        # Memory: RSS before and after 1e5 more stamps.
        print("memory", file=sys.stderr)
        memory = {}
        for name in ("program", "bare", "today"):
            t = targets[name]
            wait_idle(t.proc.pid)
            before = rss_kib(t.proc.pid)
            t.drag(MEMORY_MOVES, MEMORY_INTERVAL_US)
            wait_idle(t.proc.pid)
            memory[name] = {"before_kib": before, "after_kib": rss_kib(t.proc.pid), "moves": MEMORY_MOVES}
        result["memory"] = memory
    finally:
        for t in targets.values():
            t.stop()
        if home:
            shutil.rmtree(home, ignore_errors=True)

    print("start-up", file=sys.stderr)
    result["startup_us"], result["first_frame_us"], result["first_frame_rss_kib"] = start_up(build, args.today, 15)
    result["notes"] = notes
    with open(args.out, "w") as f:
        json.dump(result, f, indent=1)


XDRIVE = None

if __name__ == "__main__":
    main()
