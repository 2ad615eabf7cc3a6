#!/usr/bin/env python3
"""file-commands.py IN OUT [--no-pch]: a compile database with one entry per source file.

A unity build compiles a target's files in batches, so CMake's database names the generated
batch files (Unity/unity_N_cxx.cxx); tools that look at one file (clang-tidy, an editor) need
the files themselves. Each batch's entry is copied for every file it includes. --no-pch drops
the precompiled header (GCC's, which clang cannot read). Prints the files, one a line.
"""
import json
import re
import sys

src, out = sys.argv[1], sys.argv[2]
no_pch = "--no-pch" in sys.argv[3:]
include = re.compile(r'^#include "(.+)"$', re.M)
files = []
entries = []
for e in json.load(open(src)):
    command = e["command"]
    if no_pch:
        command = re.sub(r" -Winvalid-pch| -include \S*cmake_pch\.hxx", "", command)
    batch = e["file"]
    members = [batch]
    if re.search(r"/Unity/unity_\d+_cxx\.cxx$", batch):
        members = include.findall(open(batch).read())
    for f in members:
        entries.append(dict(e, command=command.replace(batch, f), file=f))
        files.append(f)
json.dump(entries, open(out, "w"), indent=0)
print("\n".join(sorted(set(files))))
