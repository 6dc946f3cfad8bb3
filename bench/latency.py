#!/usr/bin/env python3
"""Input-to-pixel latency on X11: the program, a bare Qt window that paints
a square per motion, and a plain Xlib window (the floor), each on a private
Xvfb, given the same paced drags by xlatency (XTest motions, the first
change of the spot seen through DAMAGE and read back).

    latency.py <build-bench> <out.json> [--rounds N] [--moves N]

Every drag starts its target afresh on a server of its own, so every move
paints a spot that was black. Rounds alternate the targets and the
spacings, turning the order by one each round. Writes raw samples, per
target and spacing a list of rounds, each a list of [latency_us, stalled];
report.py turns them into rows.
"""
import argparse
import json
import pathlib
import signal
import sys

import whole_program as wp

INTERVALS_US = (2000, 8000)
# 47 columns 16 px apart from (20, 70): 1001 fresh spots inside the 800 x 600
# window below the program's menu bar, further apart than a ふとい stamp.
GRID = "grid:47:16:20:70"


def targets(build, program_env=None):
    """name: (command, extra environment, how its pen is picked)."""
    return {
        "program": ([str(build / "app/mofupare")], program_env, wp.pick_thick_pen),
        "bare_paint": ([str(build / "bench/bare_window"), "paint"], None, None),
        "xlib": ([str(build / "bench/xlib_floor")], None, None),
    }


def one_drag(build, name, launch, moves, interval_us):
    command, env, pick = launch
    target = wp.Target(name, command, (1024, 768), (800, 600), None, extra_env=env, pick=pick)
    try:
        out = target.server.run(str(build / "bench/xlatency"), target.window, str(moves), str(interval_us), GRID)
    finally:
        target.stop()
    return [list(map(int, line.split())) for line in out.splitlines()]


def run(build, launches, rounds, moves):
    samples = {str(i): {name: [] for name in launches} for i in INTERVALS_US}
    runs = [(name, i) for i in INTERVALS_US for name in launches]
    for r in range(rounds):
        print(f"latency round {r + 1} of {rounds}", file=sys.stderr)
        turned = runs[r % len(runs):] + runs[:r % len(runs)]
        for name, interval in turned:
            samples[str(interval)][name].append(one_drag(build, name, launches[name], moves, interval))
    return samples


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build", type=pathlib.Path)
    parser.add_argument("out")
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("--moves", type=int, default=1000)
    args = parser.parse_args()
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    build = args.build.resolve()
    wp.XDRIVE = build / "bench/xdrive"
    result = {"moves": args.moves, "grid": GRID,
              "x11": run(build, targets(build), args.rounds, args.moves)}
    with open(args.out, "w") as f:
        json.dump(result, f)


if __name__ == "__main__":
    main()
