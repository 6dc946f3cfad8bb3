#!/usr/bin/env python3
"""The one benchmark table, from the whole-process samples and the Google
Benchmark JSON files of the same run.

    report.py <folder>

reads whole.json, bench_stamp.json, bench_surface.json and bench_raster.json
from <folder> (any of them may be missing: its rows then say so) and prints
a Markdown table: figure, value, baseline, ratio, goal, met.

Values are medians with min..max of the rounds. A ratio is the median of the
per-round ratios when both sides ran in the same round (whole-process
figures), otherwise the ratio of the medians (Google Benchmark, whose
repetitions are interleaved at random).
"""
import json
import pathlib
import statistics
import sys

folder = pathlib.Path(sys.argv[1])
rows = []


def load(name):
    path = folder / name
    return json.load(open(path)) if path.exists() else None


def spread(values, unit, scale=1.0, digits=0):
    values = [v * scale for v in values]
    f = f"{{:.{digits}f}}"
    return f"{f.format(statistics.median(values))} {unit} ({f.format(min(values))}..{f.format(max(values))})"


def row(figure, value, baseline, ratio, goal, met):
    rows.append((figure, value, baseline,
                 "—" if ratio is None else f"{ratio:.2f}",
                 goal, "—" if met is None else ("yes" if met else "**no**")))


def missing(figure, why, goal):
    rows.append((figure, why, "—", "—", goal, "not measured"))


# --- whole-process figures -------------------------------------------------
whole = load("whole.json")
if whole:
    moves = whole["moves"]
    drags = whole["drags"]

    def per_event(name, input_name="input", own_only=False):
        """µs per move, round by round: client, plus its server less the
        server's cost of the input alone (same round, window-less server)."""
        out = []
        for sample, alone in zip(drags[name], drags[input_name]):
            ns = sample["client_ns"]
            if not own_only:
                ns += sample["server_ns"] - alone["server_ns"]
            out.append(ns / moves / 1000)
        return out

    def ratio(a, b):
        return statistics.median(x / y for x, y in zip(a, b))

    program = per_event("program")
    bare = per_event("bare")
    today = per_event("today")
    r = ratio(program, bare)
    row(f"Whole program per event, paced drag ({moves} moves, 2 ms), ふとい, 800×600; "
        "CPU of program + its X server less the input alone",
        spread(program, "µs", digits=1), "bare Qt window: " + spread(bare, "µs", digits=1),
        r, "≤ 1.25", r <= 1.25)

    if "switches" in drags["program"][0]:
        def switches_per_event(name, input_name="input"):
            return [(s["switches"] - alone["switches"]) / moves for s, alone in zip(drags[name], drags[input_name])]

        program_sw, bare_sw = switches_per_event("program"), switches_per_event("bare")
        row("Context switches per event, same drag: the program's threads and its X server, less the input alone "
            "(where this machine's CPU per event goes; steadier than CPU time)",
            spread(program_sw, "per event", digits=2), "bare Qt window: " + spread(bare_sw, "per event", digits=2)
            + "; today's program: " + spread(switches_per_event("today"), "per event", digits=2),
            ratio(program_sw, bare_sw), "(side figure)", None)

    program_own = per_event("program", own_only=True)
    today_own = per_event("today", own_only=True)
    r = ratio(program_own, today_own)
    bare_own = per_event("bare", own_only=True)
    row("Program's own CPU per event (X server left out), same drag",
        spread(program_own, "µs", digits=1), "today's program: " + spread(today_own, "µs", digits=1)
        + "; bare Qt window's own: " + spread(bare_own, "µs", digits=1), r, "≤ 0.5", r <= 0.5)
    row("Whole program per event against today's (X server included)",
        spread(program, "µs", digits=1), "today's program: " + spread(today, "µs", digits=1),
        ratio(program, today), "(side figure)", None)

    if "tuxpaint" in drags:
        tux = per_event("tuxpaint")
        busy = ""
        if "idle" in whole:
            i = whole["idle"]["tuxpaint"]
            busy = f"; it keeps {100 * (i['client_ns'] + i['server_ns']) / 1e9 / i['seconds']:.0f}% of a core busy when idle"
        row("Whole program per event against Tux Paint 0.9.28 (software renderer, "
            "its round brush of about ふとい's size, with its X server)",
            spread(program, "µs", digits=1), "Tux Paint: " + spread(tux, "µs", digits=1) + busy,
            ratio(program, tux), "(side figure)", None)
    else:
        missing("Tux Paint 0.9.28 per event", whole.get("notes", {}).get("tuxpaint", "not run"), "(side figure)")

    big_figure = "Whole program per event in a 3840×2160 window (drag spread over it) against 800×600"
    if "program_4k" in drags:
        big = per_event("program_4k", "input_4k")
        r = ratio(big, program)
        row(big_figure, spread(big, "µs", digits=1), "800×600: " + spread(program, "µs", digits=1), r,
            "≤ 1.2 (flat)", r <= 1.2)
    else:
        missing(big_figure, "not run for this program", "≤ 1.2 (flat)")

    for name, label in (("program", "program"), ("today", "today's program")):
        b = whole["burst"][name]
        if name == "program":
            t = whole["burst"]["today"]
            row("500-move burst (as fast as the server takes them, a distinct spot per move): "
                "stamps counted in a screenshot",
                f"{b['stamped']} of {b['sent']}", f"today's program: {t['stamped']} of {t['sent']}",
                None, "all 500", b["stamped"] == b["sent"] == 500)

    start = whole["startup_us"]
    r = ratio(start["program"], start["bare"])
    row(f"Start-up: exec to first mapped window ({len(start['program'])} interleaved runs each)",
        spread(start["program"], "ms", 1e-3, 1), "bare Qt window: " + spread(start["bare"], "ms", 1e-3, 1)
        + "; today's program: " + spread(start["today"], "ms", 1e-3, 1), r, "none set (side figure)", None)

    if "first_frame_us" in whole:
        frame = whole["first_frame_us"]
        r = ratio(frame["program"], frame["bare"])
        row(f"Start-up: exec to the first complete frame (the window's pixels then rest for 0.3 s; "
            f"{len(frame['program'])} interleaved runs each)",
            spread(frame["program"], "ms", 1e-3, 1), "bare Qt window: " + spread(frame["bare"], "ms", 1e-3, 1)
            + "; today's program: " + spread(frame["today"], "ms", 1e-3, 1), r, "≤ 1.1", r <= 1.1)
        if "menus" in frame:
            row("Start-up: the first complete frame against a bare Qt main window with the program's menu bar "
                "(bench/menu_window), same runs",
                spread(frame["program"], "ms", 1e-3, 1), "bare main window with the menus: "
                + spread(frame["menus"], "ms", 1e-3, 1) + "; it against the bare Qt window: "
                + f"{ratio(frame['menus'], frame['bare']):.2f}",
                ratio(frame["program"], frame["menus"]), "(side figure)", None)
    if "first_frame_rss_kib" in whole:
        rss = whole["first_frame_rss_kib"]
        row("Memory at start: RSS once the first complete frame is shown, same runs",
            spread(rss["program"], "MiB", 1 / 1024, 1), "bare Qt window: " + spread(rss["bare"], "MiB", 1 / 1024, 1)
            + "; today's program: " + spread(rss["today"], "MiB", 1 / 1024, 1),
            ratio(rss["program"], rss["bare"]), "(side figure)", None)

    m = whole["memory"]

    def growth(name):
        return (m[name]["after_kib"] - m[name]["before_kib"]) / 1024

    row(f"Memory: RSS growth over {m['program']['moves']:.0e} more stamps (0.1 ms apart)",
        f"{growth('program'):+.2f} MiB", f"bare Qt window: {growth('bare'):+.2f} MiB; "
        f"today's program: {growth('today'):+.2f} MiB", None, "≤ 1 MiB", growth("program") <= 1.0)
else:
    for figure in ("Whole program per event", "500-move burst", "Start-up", "Memory after 1e5 stamps"):
        missing(figure, "whole.json missing", "")


# --- input-to-pixel latency on X11 ----------------------------------------
def percentile(sorted_values, p):
    """Nearest rank: the value at or below which p percent of them lie."""
    if not sorted_values:
        return float("nan")
    k = max(0, min(len(sorted_values) - 1, int(round(p / 100 * len(sorted_values) + 0.5)) - 1))
    return sorted_values[k]


def drag_figures(moves, keep_stalled=True):
    """p50, p95, p99 and max in ms of one drag's moves ([latency_us, stalled]);
    moves never seen count as lost, not as figures."""
    values = sorted(us / 1000 for us, stalled in moves if us >= 0 and (keep_stalled or not stalled))
    return {"p50": percentile(values, 50), "p95": percentile(values, 95), "p99": percentile(values, 99),
            "max": values[-1] if values else float("nan")}


def latency_rows(samples, moves):
    names = {"program": "the program", "bare_paint": "bare Qt window painting a 13×13 square per motion",
             "xlib": "Xlib window filling the square at once"}
    for interval, by_target in samples.items():
        ms = int(interval) / 1000
        stalled = sum(st for drag in by_target["program"] + by_target["bare_paint"] for _, st in drag)
        lost = {n: sum(us < 0 for drag in d for us, _ in drag) for n, d in by_target.items()}
        for keep in (True, False):
            figures = {n: [drag_figures(d, keep) for d in drags] for n, drags in by_target.items()}
            if not keep and stalled == 0:
                break
            label = "all moves" if keep else f"without the {stalled} stalled moves"
            for p, goal in (("p50", 2.0), ("p95", 2.0), ("p99", None), ("max", None)):
                mine = [f[p] for f in figures["program"]]
                bare = [f[p] for f in figures["bare_paint"]]
                floor = [f[p] for f in figures["xlib"]]
                r = statistics.median(a / b for a, b in zip(mine, bare))
                row(f"X11 latency, XTest motion to the spot's first change (DAMAGE, read back), paced drag of "
                    f"{moves} moves {ms:g} ms apart, ふとい, {p}, {label} ({len(mine)} rounds)",
                    spread(mine, "ms", digits=2),
                    "bare painting Qt window: " + spread(bare, "ms", digits=2) + "; Xlib floor: "
                    + spread(floor, "ms", digits=2), r,
                    "—" if goal is None else f"≤ {goal:g}",
                    None if goal is None else r <= goal)
        if any(lost.values()):
            rows.append((f"X11 latency at {ms:g} ms: moves never seen", ", ".join(f"{n}: {v}" for n, v in lost.items()),
                         "—", "—", "—", "—"))


latency = load("latency.json")
if latency:
    latency_rows(latency["x11"], latency["moves"])
else:
    missing("X11 latency", "latency.json missing", "≤ 2")


# --- the program on Wayland -------------------------------------------------
wayland = load("wayland.json")
if wayland:
    cpu = wayland["cpu"]
    wl_moves = wayland["moves"]

    def wl_per_event(name, own_only=False):
        return [(s["client_ns"] if own_only else s["total_ns"] - alone["total_ns"]) / wl_moves / 1000
                for s, alone in zip(cpu[name], cpu["compositor"])]

    program, bare = wl_per_event("program"), wl_per_event("bare")
    r = statistics.median(a / b for a, b in zip(program, bare))
    row(f"Wayland: whole program per event, paced drag ({wl_moves} moves, 2 ms), ふとい, under weston (x11 backend, "
        "pixman, kiosk shell, 800×600) on Xvfb; CPU of client + weston + Xvfb less weston and Xvfb alone",
        spread(program, "µs", digits=1), "bare Qt window: " + spread(bare, "µs", digits=1), r, "≤ 1.25", r <= 1.25)
    if "switches" in cpu["program"][0]:
        def wl_switches(name):
            return [(s["switches"] - alone["switches"]) / wl_moves for s, alone in zip(cpu[name], cpu["compositor"])]

        program_sw, bare_sw = wl_switches("program"), wl_switches("bare")
        row("Wayland: context switches per event, same drag: client, weston and Xvfb, less weston and Xvfb alone",
            spread(program_sw, "per event", digits=2), "bare Qt window: " + spread(bare_sw, "per event", digits=2),
            statistics.median(a / b for a, b in zip(program_sw, bare_sw)), "(side figure)", None)
    program_own, bare_own = wl_per_event("program", True), wl_per_event("bare", True)
    row("Wayland: program's own CPU per event, same drag", spread(program_own, "µs", digits=1),
        "bare Qt window's own: " + spread(bare_own, "µs", digits=1),
        statistics.median(a / b for a, b in zip(program_own, bare_own)), "(side figure)", None)
    for interval, by_target in wayland["latency"].items():
        ms = int(interval) / 1000
        for p in ("p50", "p95"):
            figures = {n: [drag_figures([[us, 0] for us in d])[p] for d in drags] for n, drags in by_target.items()}
            mine, base = figures["program"], figures["bare_paint"]
            r = statistics.median(a / b for a, b in zip(mine, base))
            row(f"Wayland latency, pointer motion read to the next wl_surface.commit (the client's WAYLAND_DEBUG "
                f"times), paced drag of {wayland['latency_moves']} moves {ms:g} ms apart, {p} ({len(mine)} rounds)",
                spread(mine, "ms", digits=2), "bare painting Qt window: " + spread(base, "ms", digits=2), r,
                "≤ 1.5", r <= 1.5)
else:
    missing("Wayland CPU per event and latency", "wayland.json missing", "≤ 1.25; ≤ 1.5")


# --- Google Benchmark figures ---------------------------------------------
def runs(data):
    """Per-benchmark lists of repetition times, in ns."""
    out = {}
    for b in data["benchmarks"]:
        if b.get("run_type") == "iteration" and not b.get("error_occurred"):
            unit = {"ns": 1, "us": 1e3, "ms": 1e6, "s": 1e9}[b["time_unit"]]
            name = b["run_name"].removesuffix("/manual_time")
            out.setdefault(name, []).append(b["real_time"] * unit)
    return out


stamp = load("bench_stamp.json")
if stamp:
    s = runs(stamp)
    if "BM_WorstStamp_Widget" in s and "BM_WorstStamp_HandFill" in s:
        widget, hand = s["BM_WorstStamp_Widget"], s["BM_WorstStamp_HandFill"]
        r = statistics.median(widget) / statistics.median(hand)
        extra = ""
        if "BM_WorstStamp_Raster" in s:
            extra = "; raster alone: " + spread(s["BM_WorstStamp_Raster"], "µs", 1e-3, 2)
        row("Worst stamp event: engine + real SurfaceWidget (repaint excluded) against a hand-written "
            "span fill of the same discs", spread(widget, "µs", 1e-3, 2),
            "hand fill: " + spread(hand, "µs", 1e-3, 2) + extra, r, "≤ 1.0", r <= 1.0)
        if "BM_WorstStampAt4K_Widget" in s:
            big = s["BM_WorstStampAt4K_Widget"]
            r = statistics.median(big) / statistics.median(widget)
            row("Worst stamp event on the widget in a 3840×2160 window against the start window",
                spread(big, "µs", 1e-3, 2), "452×266: " + spread(widget, "µs", 1e-3, 2), r,
                "≤ 1.2 (flat)", r <= 1.2)
    else:
        missing("Worst stamp event", "bench_stamp has no BM_WorstStamp_Widget/HandFill", "≤ 1.0")
else:
    missing("Worst stamp event (Widget / HandFill)", "bench_stamp not built (bench/bench_stamp.cpp missing)", "≤ 1.0")

surface = load("bench_surface.json")
if surface:
    s = runs(surface)
    near = s["BM_WidgetDiscAt/near"]
    for far in ("1e6", "1e30", "-1e30"):
        t = s[f"BM_WidgetDiscAt/{far}"]
        r = statistics.median(t) / statistics.median(near)
        row(f"Far coordinates: a ふとい stamp on the widget at {far} twips against one inside",
            spread(t, "ns"), "inside: " + spread(near, "ns"), r, "≤ 1.1 (same cost)", r <= 1.1)
    small, large = s["BM_WidgetDiscIn/452x266"], s["BM_WidgetDiscIn/3840x2160"]
    r = statistics.median(large) / statistics.median(small)
    row("A ふとい stamp on the widget (repaint excluded) in a 3840×2160 window against the start window",
        spread(large, "ns"), "452×266: " + spread(small, "ns"), r, "≤ 1.2 (flat)", r <= 1.2)
else:
    missing("Far coordinates / widget window sizes", "bench_surface.json missing", "≤ 1.1")

raster = load("bench_raster.json")
if raster:
    s = runs(raster)
    small, large = s["BM_DiscStamp/452/266"], s["BM_DiscStamp/7680/4320"]
    r = statistics.median(large) / statistics.median(small)
    row("Rasteriser alone: デカデカ disc in a 7680×4320 image against 452×266",
        spread(large, "ns"), "452×266: " + spread(small, "ns"), r, "≤ 1.2 (flat)", r <= 1.2)
    span, qp = s["BM_SpanDisc/100"], s["BM_QPainterDisc/100"]
    r = statistics.median(span) / statistics.median(qp)
    row("Rasteriser alone: ふとい span disc against QPainter's aliased ellipse",
        spread(span, "ns"), "QPainter: " + spread(qp, "ns"), r, "≤ 1.0", r <= 1.0)

print("| Figure | Value: median (min..max) | Baseline, same run | Ratio | Goal | Met |")
print("|---|---|---|---|---|---|")
for r in rows:
    print("| " + " | ".join(r) + " |")
