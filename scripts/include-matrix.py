#!/usr/bin/env python3
"""Prints how many include lines each game/ folder has into each other one.

Rows are the including folder, columns the included one; a sub-folder of a
folder with sub-folders of its own counts as its own row and column
(game/match/console apart from game/match). Run from the top of the tree:
    scripts/include-matrix.py [game]
"""
import os
import re
import sys

root = sys.argv[1] if len(sys.argv) > 1 else "game"
include = re.compile(r'^\s*#\s*include\s*"([^"]+)"')

folders = sorted({d for d, _, files in os.walk(root)
                  if any(f.endswith((".h", ".cpp")) for f in files)})

def folder_of(path):
    return os.path.dirname(path)

counts = {}
for folder in folders:
    for name in os.listdir(folder):
        if not name.endswith((".h", ".cpp")):
            continue
        with open(os.path.join(folder, name), encoding="utf-8", errors="replace") as f:
            for line in f:
                m = include.match(line)
                if not m:
                    continue
                to = folder_of(m.group(1))
                if to in folders and to != folder:
                    counts[(folder, to)] = counts.get((folder, to), 0) + 1

short = [f[len(root) + 1:] or root for f in folders]
width = max(len(s) for s in short)
col = max(5, max(len(s) for s in short) // 2)
print(" " * width + "".join(f" {s[-col:]:>{col}}" for s in short))
for folder, name in zip(folders, short):
    row = "".join(f" {counts.get((folder, to), 0) or '.':>{col}}" for to in folders)
    print(f"{name:<{width}}{row}")
