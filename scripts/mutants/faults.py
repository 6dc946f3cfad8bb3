#!/usr/bin/env python3
"""Reads the planted faults of tests/mutants/*.faults and plants one.

  faults.py list FILTER...     one line per selected fault, tab-separated:
                               id, room, file, tests, fault, equivalent
  faults.py check ID           how often the fault's find-text occurs in
                               its file (1 means it can be planted)
  faults.py plant ID           replaces the one occurrence in the file

A FILTER is a fault's id or a room; none selects every fault. The table's
format is described at the top of tests/mutants/README.md.
"""
import glob
import os
import sys

TABLE_GLOB = "tests/mutants/*.faults"
KEYS = ("id", "room", "file", "fault", "find", "replace", "tests", "equivalent")
REQUIRED = ("id", "room", "file", "fault", "find", "replace", "tests")
REPEATABLE = ("find", "replace")


def fail(message):
    sys.stderr.write(f"faults.py: {message}\n")
    sys.exit(2)


def read_tables():
    faults = []
    for path in sorted(glob.glob(TABLE_GLOB)):
        with open(path, encoding="utf-8", newline="") as table:
            entry = {}
            for number, line in enumerate(table, 1):
                line = line.rstrip("\n")
                where = f"{path}:{number}"
                if not line.strip():
                    if entry:
                        faults.append(finish(entry, where))
                        entry = {}
                    continue
                if line.startswith("#"):
                    continue
                key, colon, value = line.partition(":")
                if not colon or key not in KEYS:
                    fail(f"{where}: expected 'key: value' with a key of {', '.join(KEYS)}")
                # One space after the colon belongs to the format; anything
                # after it, leading spaces included, is the value.
                value = value[1:] if value.startswith(" ") else value
                if key in REPEATABLE:
                    entry.setdefault(key, []).append(value)
                elif key in entry:
                    fail(f"{where}: '{key}' given twice")
                else:
                    entry[key] = value
            if entry:
                faults.append(finish(entry, f"{path}:end"))
    seen = set()
    for f in faults:
        if f["id"] in seen:
            fail(f"fault id '{f['id']}' is used twice")
        seen.add(f["id"])
    return faults


def finish(entry, where):
    for key in REQUIRED:
        if key not in entry:
            fail(f"{where}: the entry above lacks '{key}'")
    entry["find"] = "\n".join(entry["find"])
    entry["replace"] = "\n".join(entry["replace"])
    if entry["find"] == entry["replace"]:
        fail(f"{where}: '{entry['id']}' replaces its text with itself")
    entry.setdefault("equivalent", "")
    return entry


def selected(faults, filters):
    if not filters:
        return faults
    chosen = [f for f in faults if f["id"] in filters or f["room"] in filters]
    unknown = set(filters) - {f["id"] for f in faults} - {f["room"] for f in faults}
    if unknown:
        fail("no fault or room named " + ", ".join(sorted(unknown)))
    return chosen


def by_id(faults, fault_id):
    for f in faults:
        if f["id"] == fault_id:
            return f
    fail(f"no fault '{fault_id}'")


def occurrences(fault):
    if not os.path.isfile(fault["file"]):
        return 0
    with open(fault["file"], encoding="utf-8", newline="") as source:
        return source.read().count(fault["find"])


def main():
    if len(sys.argv) < 2:
        fail(__doc__)
    command, args = sys.argv[1], sys.argv[2:]
    faults = read_tables()
    if command == "list":
        for f in selected(faults, args):
            print("\t".join(f[k] for k in ("id", "room", "file", "tests", "fault", "equivalent")))
    elif command == "check":
        print(occurrences(by_id(faults, args[0])))
    elif command == "plant":
        fault = by_id(faults, args[0])
        if occurrences(fault) != 1:
            fail(f"'{fault['id']}': its find-text does not occur exactly once in {fault['file']}")
        with open(fault["file"], encoding="utf-8", newline="") as source:
            text = source.read()
        with open(fault["file"], "w", encoding="utf-8", newline="") as source:
            source.write(text.replace(fault["find"], fault["replace"], 1))
    else:
        fail(f"unknown command '{command}'")


if __name__ == "__main__":
    main()
