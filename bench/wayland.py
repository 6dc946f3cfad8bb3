#!/usr/bin/env python3
"""The program as a native Wayland client, under a compositor this script
starts itself: weston's X11 backend (pixman renderer, kiosk shell, an
800 x 600 output) on a private Xvfb, so XTest on that Xvfb drives the
pointer and every process involved is ours to count.

    wayland.py <build-bench> <out.json> [--rounds N]

CPU per paced event: the client, weston and the Xvfb under it, over the
same 2 ms drag as on X11, less what weston and its Xvfb spend on that drag
with no client at all (measured in the same round). Against the bare Qt
window that draws nothing, on the same compositor.

Latency: from the moment the client reads a pointer motion to the next
wl_surface.commit it sends (its buffer then holds that motion's stamp), both
as the client's own WAYLAND_DEBUG lines time them. Paced drags of 1000
moves, 2 ms and 8 ms apart; against the bare Qt window that paints a square
per motion. The protocol log slows both clients alike, so these drags are
not the ones the CPU is measured on.

Writes raw samples; report.py turns them into rows.
"""
import argparse
import json
import os
import pathlib
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

import whole_program as wp

OUTPUT = (800, 600)
LOOP = "loop:760:480:20:70"
LATENCY_MOVES = 1000
LATENCY_INTERVALS_US = (2000, 8000)
SOCKET = "mofu-bench"


class Compositor:
    """Xvfb with weston on it; clients join through its socket."""

    def __init__(self):
        self.server = wp.Server(1024, 768)
        self.runtime = tempfile.mkdtemp(prefix="mofu-wl")
        os.chmod(self.runtime, 0o700)
        self.log = open(pathlib.Path(self.runtime) / "weston.log", "w")
        self.client = None
        try:
            self.start_weston()
        except BaseException:
            self.stop()  # a weston that never came up leaves nothing running
            raise

    def start_weston(self):
        self.weston = subprocess.Popen(
            ["weston", "--backend=x11-backend.so", "--use-pixman", "--shell=kiosk-shell.so", f"--socket={SOCKET}",
             "--idle-time=0", "--no-config", f"--width={OUTPUT[0]}", f"--height={OUTPUT[1]}"],
            env=dict(self.server.env, XDG_RUNTIME_DIR=self.runtime), stdout=self.log, stderr=self.log)
        deadline = time.monotonic() + 30
        while not (pathlib.Path(self.runtime) / SOCKET).exists():
            if time.monotonic() > deadline or self.weston.poll() is not None:
                raise RuntimeError("weston did not start")
            time.sleep(0.1)
        self.window = None
        while not self.window:
            try:
                self.window = self.server.run("xdotool", "search", "--onlyvisible", "--class", "weston").split()[0]
            except subprocess.CalledProcessError:
                if time.monotonic() > deadline:
                    raise RuntimeError("weston's window did not appear")
                time.sleep(0.1)
        wp.wait_idle(self.weston.pid)

    def client_env(self, extra=None):
        env = dict(os.environ, XDG_RUNTIME_DIR=self.runtime, WAYLAND_DISPLAY=SOCKET, QT_QPA_PLATFORM="wayland")
        env.pop("DISPLAY", None)
        env.update(extra or {})
        return env

    def start(self, command, pick=None, extra_env=None, stderr=subprocess.DEVNULL):
        self.client = subprocess.Popen(command, env=self.client_env(extra_env), stdout=subprocess.DEVNULL,
                                       stderr=stderr)
        time.sleep(1.0)
        wp.wait_idle(self.client.pid)
        wp.wait_idle(self.weston.pid)
        if pick:
            pick(self)
            wp.wait_idle(self.client.pid)

    def keys(self, *names):
        self.server.run("xdotool", "windowfocus", "--sync", self.window)
        for key in names:
            self.server.run("xdotool", "key", key)
            time.sleep(wp.KEY_PAUSE)

    def drag(self, moves, interval_us, path=LOOP):
        self.server.run(str(wp.XDRIVE), "drag", self.window, str(moves), str(interval_us), path)

    def cpu(self):
        return wp.cpu_ns(self.weston.pid) + self.server.cpu() + (wp.cpu_ns(self.client.pid) if self.client else 0)

    def switches(self):
        return (wp.context_switches(self.weston.pid) + self.server.switches()
                + (wp.context_switches(self.client.pid) if self.client else 0))

    def measured_drag(self):
        client0 = wp.cpu_ns(self.client.pid) if self.client else 0
        total0 = self.cpu()
        switches0 = self.switches()
        self.drag(wp.MOVES, wp.INTERVAL_US)
        time.sleep(wp.SETTLE)
        return {"client_ns": (wp.cpu_ns(self.client.pid) - client0) if self.client else 0,
                "total_ns": self.cpu() - total0, "switches": self.switches() - switches0}

    def stop_client(self):
        if self.client:
            wp.end(self.client)
            self.client = None

    def stop(self):
        self.stop_client()
        if hasattr(self, "weston"):  # not if it never started
            wp.end(self.weston)
        self.server.stop()
        self.log.close()
        shutil.rmtree(self.runtime, ignore_errors=True)


STAMP = re.compile(r"^\[\s*(\d+)\.(\d+)\]\s+(.*)$")


def motion_to_commit(protocol):
    """Per motion the client read, microseconds to its next surface commit
    (-1 if none came before the next motion's commit would be)."""
    motions, commits = [], []
    for line in protocol.splitlines():
        m = STAMP.match(line)
        if not m:
            continue
        t = int(m.group(1)) * 1000 + int(m.group(2))
        text = m.group(3)
        if text.startswith("wl_pointer@") and ".motion(" in text:
            motions.append(t)
        elif text.startswith("-> wl_surface@") and text.endswith(".commit()"):
            commits.append(t)
    out, c = [], 0
    for t in motions:
        while c < len(commits) and commits[c] < t:
            c += 1
        out.append(commits[c] - t if c < len(commits) else -1)
    return out


def latency_drag(command, pick, interval_us):
    comp = Compositor()
    log = pathlib.Path(comp.runtime) / "protocol.log"
    try:
        with open(log, "w") as f:
            comp.start(command, pick, {"WAYLAND_DEBUG": "client"}, stderr=f)
            start = log.stat().st_size
            comp.drag(LATENCY_MOVES, interval_us)
            time.sleep(wp.SETTLE)
        with open(log) as f:
            f.seek(start)
            return motion_to_commit(f.read())
    finally:
        comp.stop()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build", type=pathlib.Path)
    parser.add_argument("out")
    parser.add_argument("--rounds", type=int, default=5)
    args = parser.parse_args()
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    build = args.build.resolve()
    wp.XDRIVE = build / "bench/xdrive"
    program = [str(build / "app/mofupare")]
    bare = [str(build / "bench/bare_window")]

    # CPU: three compositors side by side, the drags interleaved.
    comps = {}
    cpu = {}
    try:
        comps["compositor"] = Compositor()
        comps["bare"] = Compositor()
        comps["bare"].start(bare)
        comps["program"] = Compositor()
        comps["program"].start(program, wp.pick_thick_pen)
        cpu = {name: [] for name in comps}
        order = list(comps)
        for r in range(args.rounds):
            print(f"wayland CPU round {r + 1} of {args.rounds}", file=sys.stderr)
            for name in order[r % len(order):] + order[:r % len(order)]:
                cpu[name].append(comps[name].measured_drag())
    finally:
        for c in comps.values():
            c.stop()

    latency = {str(i): {"program": [], "bare_paint": []} for i in LATENCY_INTERVALS_US}
    runs = [(name, i) for i in LATENCY_INTERVALS_US for name in ("program", "bare_paint")]
    launches = {"program": (program, wp.pick_thick_pen), "bare_paint": (bare + ["paint"], None)}
    for r in range(max(1, args.rounds // 2)):
        print(f"wayland latency round {r + 1}", file=sys.stderr)
        for name, interval in runs[r % len(runs):] + runs[:r % len(runs)]:
            latency[str(interval)][name].append(latency_drag(*launches[name], interval))

    with open(args.out, "w") as f:
        json.dump({"moves": wp.MOVES, "cpu": cpu, "latency": latency, "latency_moves": LATENCY_MOVES}, f)


if __name__ == "__main__":
    main()
