#!/usr/bin/env python3
"""Finds horizontal bands of a colour in a screenshot (binary PPM on stdin).

usage: colour_bands.py COLOUR TOLERANCE MIN_RUN X0 X1 [Y0 Y1]
Prints one line "y0 y1" per band of consecutive rows that each hold a run of
at least MIN_RUN pixels between X0 and X1 whose channels all lie within
TOLERANCE of COLOUR (#rrggbb), top to bottom. Blended fills (a translucent
tint over a panel) differ by a unit or two between drivers, hence the
tolerance. With QZ_GAP set to a number, bands separated by at most that many
rows are merged (a tinted row whose text lines break the runs).
"""
import os
import re
import sys


def read_ppm(data):
    parts, i = [], 0
    while len(parts) < 4:
        while data[i:i + 1].isspace():
            i += 1
        if data[i:i + 1] == b"#":
            while data[i:i + 1] != b"\n":
                i += 1
            continue
        j = i
        while not data[j:j + 1].isspace():
            j += 1
        parts.append(data[i:j])
        i = j
    i += 1
    w, h = int(parts[1]), int(parts[2])
    return w, h, data[i:i + w * h * 3]


def main():
    colour = bytes.fromhex(sys.argv[1].lstrip("#"))
    tol, min_run = int(sys.argv[2]), int(sys.argv[3])
    x0, x1 = int(sys.argv[4]), int(sys.argv[5])
    w, h, px = read_ppm(sys.stdin.buffer.read())
    y0 = max(int(sys.argv[6]) if len(sys.argv) > 6 else 0, 0)
    y1 = min(int(sys.argv[7]) if len(sys.argv) > 7 else h, h)
    x0, x1 = max(x0, 0), min(x1, w)
    gap = int(os.environ.get("QZ_GAP", "0") or 0)
    # Each channel is mapped to 1 where it lies within the tolerance and 0
    # elsewhere; the three masks ANDed give the matching pixels of a row, and a
    # row counts when they hold a run of MIN_RUN ones (any row does for
    # MIN_RUN 0 or less). Whole rows at a time: a loop over the pixels takes
    # seconds on a full screenshot, and the window tests poll with this.
    tables = [bytes(1 if abs(v - c) <= tol else 0 for v in range(256)) for c in colour]
    long_run = re.compile(b"\x01{%d,}" % max(min_run, 1))
    found = []
    band = None
    for y in range(y0, y1):
        row = px[(y * w + x0) * 3:(y * w + max(x0, x1)) * 3]
        n = len(row) // 3
        mask = int.from_bytes(row[0::3].translate(tables[0]), "big")
        mask &= int.from_bytes(row[1::3].translate(tables[1]), "big")
        mask &= int.from_bytes(row[2::3].translate(tables[2]), "big")
        if min_run <= 0 or long_run.search(mask.to_bytes(n, "big")):
            band = (band[0], y) if band else (y, y)
        elif band:
            found.append(band)
            band = None
    if band:
        found.append(band)
    merged = []
    for b in found:
        if merged and b[0] - merged[-1][1] - 1 <= gap:
            merged[-1] = (merged[-1][0], b[1])
        else:
            merged.append(b)
    for b in merged:
        print(b[0], b[1])


if __name__ == "__main__":
    main()
