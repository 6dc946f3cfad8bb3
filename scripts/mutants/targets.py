#!/usr/bin/env python3
"""The build targets some ctest tests need, so that a planted fault rebuilds
only what its tests run.

  targets.py BUILD_DIR TEST...   prints the targets, one a line

A test needs the targets whose programs its command names (the test
program itself, or the program a script is handed). A test whose program
is not built yet is named after it (tst_abouticon_x2). A test that
names none (it reads the whole build folder, as the packaging tests do)
needs `all`.
"""
import json
import os
import subprocess
import sys


def known_targets(build):
    out = subprocess.run(["cmake", "--build", build, "--target", "help"], capture_output=True, text=True,
                         check=True).stdout
    # Makefile and Ninja both list "... name" or "name: phony" lines.
    names = set()
    for line in out.splitlines():
        line = line.strip()
        if line.startswith("... "):
            names.add(line[4:].split()[0])
        elif line.endswith(": phony"):
            names.add(line[: -len(": phony")])
    return names


def main():
    build, wanted = os.path.abspath(sys.argv[1]), set(sys.argv[2:])
    tests = json.loads(subprocess.run(["ctest", "--test-dir", build, "--show-only=json-v1"], capture_output=True,
                                      text=True, check=True).stdout)["tests"]
    targets = known_targets(build)
    needed = set()
    for test in tests:
        if test["name"] not in wanted:
            continue
        wanted.discard(test["name"])
        named = {os.path.basename(arg) for arg in test.get("command", [])
                 if arg.startswith(build + "/") and os.path.basename(arg) in targets
                 and os.path.isfile(arg) and os.access(arg, os.X_OK)}
        # A program not built yet is missing from the command: the test is
        # then named after its program, or after it and a variant.
        prefixed = {t for t in targets if test["name"] == t or test["name"].startswith(t + "_")}
        needed |= named or set(sorted(prefixed, key=len)[-1:]) or {"all"}
    if wanted:
        sys.stderr.write("targets.py: no ctest test named " + ", ".join(sorted(wanted)) + "\n")
        sys.exit(2)
    print("\n".join(["all"] if "all" in needed else sorted(needed)))


if __name__ == "__main__":
    main()
