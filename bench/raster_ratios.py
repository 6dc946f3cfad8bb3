#!/usr/bin/env python3
"""Medians and ratios from bench_raster's JSON output (--benchmark_out)."""
import json
import sys

runs = json.load(open(sys.argv[1]))["benchmarks"]
median = {r["run_name"]: r["real_time"] for r in runs if r.get("aggregate_name") == "median"}
unit = next(r["time_unit"] for r in runs if r.get("aggregate_name") == "median")

print(f"medians ({unit}):")
for name, t in median.items():
    print(f"  {name:32} {t:10.1f}")

print("stamp cost, 7680x4320 image / 452x266 image (flat is 1.0):")
for shape in ("DiscStamp", "BoxStamp", "SegmentStamp"):
    small = median[f"BM_{shape}/452/266"]
    large = median[f"BM_{shape}/7680/4320"]
    print(f"  {shape:14} {large / small:6.2f}")

print("same disc: QPainter aliased drawEllipse / span disc, span disc / filling precomputed spans:")
for twips in (10, 50, 100, 200):
    span = median[f"BM_SpanDisc/{twips}"]
    qp = median[f"BM_QPainterDisc/{twips}"]
    fill = median[f"BM_PrecomputedSpans/{twips}"]
    print(f"  radius {twips:3} twips ({twips / 15:5.2f} px) {qp / span:6.2f}x {span / fill:6.2f}x")
