#!/usr/bin/env python3
"""Runs scripts/example as a user would and checks what it prints: every
box, nothing on stderr, exit status 0, and the example block of README.md,
where a line "..." stands for lines left out, line for line in its output.
Usage: test_example.py SOURCE_DIR"""
import os
import subprocess
import sys

source_dir = os.path.abspath(sys.argv[1])


def readme_block():
    with open(os.path.join(source_dir, "README.md"), encoding="utf-8") as f:
        text = f.read()
    at = text.index("`scripts/example` prints this")
    start = text.index("```\n", at) + 4
    return text[start:text.index("```\n", start)].split("\n")[:-1]


def pieces(lines):
    """The runs of |lines| between the "..." lines, and whether the block ends
    with one (the output goes on after the last run)."""
    runs, run = [], []
    for line in lines:
        if line == "...":
            runs.append(run)
            run = []
        else:
            run.append(line)
    runs.append(run)
    return runs


def matches(runs, output):
    """Whether the runs stand in |output| in order, each as whole lines in a
    row, the first at its start and the last at its end (an empty first or
    last run: anything may come before or after)."""
    at = 0
    for n, run in enumerate(runs):
        if n == 0:
            if output[:len(run)] != run:
                return "the output does not begin with %r" % run
            at = len(run)
            continue
        if n == len(runs) - 1 and run:
            if output[len(output) - len(run):] != run or len(output) - len(run) < at:
                return "the output does not end with %r" % run
            continue
        found = next((i for i in range(at, len(output) - len(run) + 1)
                      if output[i:i + len(run)] == run), None)
        if found is None:
            return "no %r after line %d of the output" % (run, at + 1)
        at = found + len(run)
    return None


def main():
    done = subprocess.run([os.path.join(source_dir, "scripts", "example")], cwd=source_dir,
                          capture_output=True, stdin=subprocess.DEVNULL)
    failures = []
    if done.returncode != 0:
        failures.append("scripts/example exited with %d" % done.returncode)
    if done.stderr:
        failures.append("scripts/example wrote on stderr:\n" + done.stderr.decode("utf-8", "replace"))
    output = done.stdout.decode("utf-8").split("\n")
    if output and output[-1] == "":
        output.pop()
    wrong = matches(pieces(readme_block()), output)
    if wrong:
        failures.append("README.md's example is not what scripts/example prints: " + wrong)
    for failure in failures:
        print("FAIL: " + failure, file=sys.stderr)
    if failures:
        print("scripts/example printed:\n" + done.stdout.decode("utf-8", "replace"), file=sys.stderr)
        sys.exit(1)
    print("README.md's example: %d lines, each as scripts/example prints it" % len(readme_block()))


if __name__ == "__main__":
    main()
