#!/usr/bin/env python3
"""The table of photons.py's samples: per compositor, input spacing and
window, motion-to-screen latency and what it cost.

    photons_report.py <photons.json>

Latency: every stamp of every round pooled; stamps whose wait overlapped a
stall of the whole machine (xlatency marks them) and stamps never shown are
counted, not pooled.

A refresh late: the compositor shows a picture once a refresh, so a stamp
that reached the client just after the compositor's deadline waits one
refresh longer than one that reached it just before; the fastest any window
managed (the lowest 1st percentile of the windows compared, same compositor
and spacing) is the earliest a stamp can be shown. A stamp is a refresh (or
more) late when it took longer than that floor plus one refresh: it missed
a refresh some window could have made. The refresh is the compositor's own,
the median interval between the frames its output showed.

Costs are per event (one move of the drag) and per refresh of the drag's
length, the median over rounds; CPU also as its range over rounds.
"""
import json
import statistics
import sys


def percentile(sorted_values, p):
    if not sorted_values:
        return float("nan")
    k = min(len(sorted_values) - 1, max(0, round(p / 100 * (len(sorted_values) - 1))))
    return sorted_values[k]


def refresh_us(rounds_by_window):
    """The compositor's refresh: the median gap between consecutive frames
    its output showed while a drag kept it busy (gaps over 50 ms are rests)."""
    gaps = []
    for rounds in rounds_by_window:
        for drag in rounds:
            frames = drag["frames"]
            gaps += [b - a for a, b in zip(frames, frames[1:]) if b - a < 50_000]
    return statistics.median(gaps) if gaps else 16_667


def stamps(rounds):
    shown, stalled, lost = [], 0, 0
    for drag in rounds:
        for latency, was_stalled in drag["latency"]:
            if latency < 0:
                lost += 1
            elif was_stalled:
                stalled += 1
            else:
                shown.append(latency)
    return sorted(shown), stalled, lost


def per_round(rounds, figure):
    return [figure(drag) for drag in rounds]


def main():
    data = json.load(open(sys.argv[1]))
    moves = data["moves"]
    print(f"Motion to screen through a compositor, {moves} moves a drag "
          f"(ms; late: share of stamps a refresh or more behind the fastest window)\n")
    for screen, by_spacing in data["samples"].items():
        t = refresh_us([rounds for windows in by_spacing.values() for rounds in windows.values()])
        rounds_n = max(len(r) for windows in by_spacing.values() for r in windows.values())
        print(f"### {screen}: refresh {t / 1000:.2f} ms (median frame interval), {rounds_n} rounds\n")
        print("| spacing | window | p50 | p95 | p99 | late | stalled/lost | flushes/refresh | "
              "switches/event client+comp+server | client bytes/event | CPU µs/event [range] | "
              "client CPU µs/event |")
        print("|---|---|---|---|---|---|---|---|---|---|---|---|")
        for spacing, windows in by_spacing.items():
            pooled = {name: stamps(rounds) for name, rounds in windows.items()}
            floor = min(percentile(shown, 1) for shown, _, _ in pooled.values() if shown)
            refreshes = moves * int(spacing) / t
            for name, rounds in windows.items():
                shown, stalled, lost = pooled[name]
                late = sum(1 for v in shown if v > floor + t) / len(shown) if shown else float("nan")
                med = lambda f: statistics.median(per_round(rounds, f))  # noqa: E731
                cpu = per_round(rounds, lambda d: (d["cost"]["client_ns"] + d["cost"]["compositor_ns"]
                                                   + d["cost"]["server_ns"]) / moves / 1000)
                switches = "+".join(f"{med(lambda d, r=role: d['cost'][r + '_switches'] / moves):.2f}"
                                    for role in ("client", "compositor", "server"))
                print(f"| {int(spacing) / 1000:g} ms | {name} | {percentile(shown, 50) / 1000:.1f} | "
                      f"{percentile(shown, 95) / 1000:.1f} | {percentile(shown, 99) / 1000:.1f} | "
                      f"{late:.0%} | {stalled}/{lost} | "
                      f"{med(lambda d: d['cost']['client_flushes'] / refreshes):.2f} | {switches} | "
                      f"{med(lambda d: d['cost']['client_bytes'] / moves):.0f} | "
                      f"{statistics.median(cpu):.0f} [{min(cpu):.0f}–{max(cpu):.0f}] | "
                      f"{med(lambda d: d['cost']['client_ns'] / moves / 1000):.0f} |")
        print()
        check_delay(by_spacing, t)
        against(by_spacing, t, moves)


def check_delay(by_spacing, t):
    """The window known to be 16 ms late must come out about that much (one
    refresh) behind the same window painting at once."""
    for spacing, windows in by_spacing.items():
        if "bare_16ms_late" not in windows or "bare_paint" not in windows:
            continue
        late = percentile(stamps(windows["bare_16ms_late"])[0], 50)
        prompt = percentile(stamps(windows["bare_paint"])[0], 50)
        print(f"Check at {int(spacing) / 1000:g} ms: the 16 ms late window's p50 is {(late - prompt) / 1000:.1f} ms "
              f"({(late - prompt) / t:.2f} refreshes) behind bare_paint's.")
    print()


def cpu_of(drag, moves):
    return (drag["cost"]["client_ns"] + drag["cost"]["compositor_ns"] + drag["cost"]["server_ns"]) / moves


def against(by_spacing, t, moves):
    """The program against the other windows of the same run: latency
    percentiles against the every-motion build (pooled stamps), and CPU per
    event as a ratio taken round by round (each round's drags ran one after
    another), so its spread says what difference is real."""
    others = ("every_motion", "bare_paint", "before")
    print("| spacing | p50 / p95 / p99 against every_motion | late: program, every_motion | "
          + " | ".join(f"CPU against {o}, median [range of rounds]" for o in others) + " |")
    print("|---|---|---|" + "---|" * len(others))
    for spacing, windows in by_spacing.items():
        if "program" not in windows or "every_motion" not in windows:
            continue
        pooled = {name: stamps(rounds)[0] for name, rounds in windows.items()}
        floor = min(percentile(shown, 1) for shown in pooled.values() if shown)
        late = {name: sum(1 for v in pooled[name] if v > floor + t) / len(pooled[name])
                for name in ("program", "every_motion")}
        lat = " / ".join(f"{percentile(pooled['program'], p) / percentile(pooled['every_motion'], p):.3f}"
                         for p in (50, 95, 99))
        cells = []
        for other in others:
            if other not in windows:
                cells.append("—")
                continue
            ratios = [cpu_of(a, moves) / cpu_of(b, moves) for a, b in zip(windows["program"], windows[other])]
            cells.append(f"{statistics.median(ratios):.2f} [{min(ratios):.2f}–{max(ratios):.2f}]")
        print(f"| {int(spacing) / 1000:g} ms | {lat} | {late['program']:.1%}, {late['every_motion']:.1%} | "
              + " | ".join(cells) + " |")
    print()


if __name__ == "__main__":
    main()
