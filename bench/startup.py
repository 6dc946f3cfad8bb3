#!/usr/bin/env python3
"""Start-up alone: exec to the first complete frame, interleaved runs.

    startup.py <build-bench> [--rounds N] [--against NAME=PROGRAM ...] [--out out.json]

Starts the program, the bare Qt window (no text), the bare main window with
the program's menu bar (bench/menu_window) and every program named with
--against (e.g. before=/tmp/mofupare-old, or a command with its
environment: "nobus=env X=1 /path/to/mofupare"), one after the other in
rounds whose order turns by one each time, all on one private Xvfb, through
`xdrive firstframe`. For each it
reports the medians (min..max) of the time to the first mapped window, to
the first complete frame (the window's pixels then rest for 0.3 s), and of
the resident memory once that frame is shown; then, against the bare window
and every other program, the ratio of the medians and the median of the
ratios within a round (programs of one round ran seconds apart, under much
the same load). The first round
only warms the caches and is not counted.

Without a session bus in the environment, each program finds one through
the X server: it runs dbus-launch, which starts a bus daemon for the
display on the first start and finds that one on every later start. With
--session-bus, a bus daemon is started first and named in
DBUS_SESSION_BUS_ADDRESS, as on a desktop: finding it costs a program
little. The machine is shared: read the
ratios, not the single figures.
"""
import argparse
import json
import os
import pathlib
import statistics
import subprocess
import sys
import time

sys.dont_write_bytecode = True  # no __pycache__ left in the source tree
sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from whole_program import Server, rss_kib  # noqa: E402


def first_frame(server, xdrive, command):
    """(µs to the map, µs to the first complete frame, RSS in KiB then)."""
    out = server.run(str(xdrive), "firstframe", *command).split()
    mapped, frame, pid = int(out[0]), int(out[1]), int(out[2])
    try:
        rss = rss_kib(pid)
    finally:
        os.kill(pid, 15)
        while os.path.exists(f"/proc/{pid}") and open(f"/proc/{pid}/stat").read().split()[2] != "Z":
            time.sleep(0.02)
    return mapped, frame, rss


def summary(values, scale):
    v = [x / scale for x in values]
    return statistics.median(v), min(v), max(v)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build", type=pathlib.Path)
    parser.add_argument("--rounds", type=int, default=15)
    parser.add_argument("--against", action="append", default=[], metavar="NAME=PROGRAM",
                        help="another program to start in the same rounds (e.g. before=/tmp/mofupare-old)")
    parser.add_argument("--out", help="where to write the raw samples as JSON")
    parser.add_argument("--session-bus", action="store_true",
                        help="start a session bus and name it in the environment, as a desktop does")
    args = parser.parse_args()
    build = args.build.resolve()
    xdrive = build / "bench/xdrive"
    programs = {"program": [str(build / "app/mofupare")], "bare": [str(build / "bench/bare_window")],
                "menus": [str(build / "bench/menu_window")]}
    for item in args.against:
        name, _, command = item.partition("=")
        programs[name] = command.split()

    samples = {name: {"map_us": [], "frame_us": [], "rss_kib": []} for name in programs}
    order = list(programs)
    server = Server(1024, 768)
    bus = None
    if args.session_bus:
        bus = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--print-address=1"],
                               stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        server.env["DBUS_SESSION_BUS_ADDRESS"] = bus.stdout.readline().strip()
    try:
        for n in range(args.rounds + 1):
            turned = order[n % len(order):] + order[:n % len(order)]
            for name in turned:
                mapped, frame, rss = first_frame(server, xdrive, programs[name])
                if n > 0:  # the first round warms the caches
                    samples[name]["map_us"].append(mapped)
                    samples[name]["frame_us"].append(frame)
                    samples[name]["rss_kib"].append(rss)
                time.sleep(0.1)
            print(f"round {n} of {args.rounds}", file=sys.stderr)
    finally:
        server.stop()
        if bus:
            bus.terminate()
            bus.wait()

    print(f"{args.rounds} interleaved rounds; medians (min..max)")
    for name in programs:
        s = samples[name]
        print("%-10s map %6.1f ms (%.1f..%.1f)  first frame %6.1f ms (%.1f..%.1f)  RSS %6.1f MiB (%.1f..%.1f)"
              % ((name,) + summary(s["map_us"], 1e3) + summary(s["frame_us"], 1e3) + summary(s["rss_kib"], 1024)))
    frame = {name: statistics.median(samples[name]["frame_us"]) for name in programs}
    rss = {name: statistics.median(samples[name]["rss_kib"]) for name in programs}
    for name in programs:
        if name == "program":
            continue
        paired = [p / o for p, o in zip(samples["program"]["frame_us"], samples[name]["frame_us"])]
        print("program / %-10s first frame: ratio of medians %.2f, median of round ratios %.2f (%.2f..%.2f);"
              "  RSS %.2f" % ((name, frame["program"] / frame[name]) + summary(paired, 1)
                              + (rss["program"] / rss[name],)))
    if args.out:
        with open(args.out, "w") as f:
            json.dump(samples, f, indent=1)


if __name__ == "__main__":
    main()
