#!/usr/bin/env python3
"""Makes the code page 932 table again with scripts/sjis_table from this
system's CP932 and checks that common/sjis_table.cpp is what it writes, byte
for byte: the table in the tree is the script's, not edited by hand.
Usage: test_sjis_table.py SOURCE_DIR"""
import os
import subprocess
import sys
import tempfile

source_dir = os.path.abspath(sys.argv[1])
with tempfile.TemporaryDirectory() as work:
    made = os.path.join(work, "sjis_table.cpp")
    subprocess.run([sys.executable, os.path.join(source_dir, "scripts", "sjis_table"), made],
                   check=True)
    with open(made, "rb") as f:
        want = f.read()
with open(os.path.join(source_dir, "common", "sjis_table.cpp"), "rb") as f:
    got = f.read()
if got != want:
    got_lines, want_lines = got.split(b"\n"), want.split(b"\n")
    line = 0
    while line < min(len(got_lines), len(want_lines)) and got_lines[line] == want_lines[line]:
        line += 1
    sys.exit("common/sjis_table.cpp is not what scripts/sjis_table writes: line %d differs" % (line + 1))
print("common/sjis_table.cpp is what scripts/sjis_table writes")
