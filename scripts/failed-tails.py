#!/usr/bin/env python3
"""Prints, after a failed ctest run, each failed test's failures and the end of its output.

ctest prints a failed test's output where it ends, amid the others; a long run's log is then
cut in the middle by whatever shows it. This puts what says why at the very end."""
import re
import sys

log = open(sys.argv[1], encoding="utf-8", errors="replace").read()
for block in re.split(r"\n(?=\d+/\d+ Testing: )", log):
    head = re.match(r"\d+/\d+ Testing: (\S+)", block)
    if not head or "Test Passed." in block:
        continue
    out = block.split("Output:\n", 1)[-1].split("<end of output>", 1)[0]
    out = out.strip("-\n").splitlines()
    # gtest's own failure lines and a dying test's report, then the last lines it wrote.
    marks = [l for l in out if re.search(r"^\[  FAILED  \]|Failure$|fatal signal|^Expected|"
                                         r"^  Actual|Which is|^Value of", l)]
    print(f"==== {head.group(1)} failed; its failures:")
    print("\n".join(marks[:60]))
    print(f"==== the last lines of {head.group(1)}:")
    print("\n".join(out[-40:]))
