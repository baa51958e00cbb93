#!/usr/bin/env python3
"""Finds regions of one colour in a screenshot (binary PPM on stdin).

usage: find_regions.py COLOUR MIN_RUN [Y0 Y1]
Prints one line "x0 y0 x1 y1" per rectangle made of horizontal runs of at
least MIN_RUN pixels of exactly COLOUR (#rrggbb) on consecutive rows with the
same start and end, top to bottom, left to right. With MIN_RUN 0, only the
first pixel of that colour (top to bottom, left to right) is printed as "x y".
"find_regions.py fields BORDER FILL Y0 Y1" prints the text fields: a run of
at least 120 pixels of BORDER with FILL on the whole row below it.
With QZ_BOXES set, rectangles that overlap in x and touch in y are merged
into their bounding boxes (boxes under 8 pixels high are dropped).
"""
import os
import re
import sys


def read_ppm(data):
    parts = []
    i = 0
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


def aligned_runs(row, colour, min_run):
    """(first, last) pixel of every run of at least min_run pixels."""
    out = []
    pattern = re.compile(b"(?:" + re.escape(colour) + b"){%d,}" % max(min_run, 1))
    for m in pattern.finditer(row):
        s, e = m.start(), m.end()
        if s % 3:
            s += 3 - s % 3
        n = (e - s) // 3
        if n >= max(min_run, 1):
            out.append((s // 3, s // 3 + n - 1))
    return out


def fields(argv, w, h, px):
    """Text fields: a top outline of BORDER over a row of FILL."""
    border = bytes.fromhex(argv[2].lstrip("#"))
    fill = bytes.fromhex(argv[3].lstrip("#"))
    y0, y1 = max(int(argv[4]), 0), min(int(argv[5]), h - 1)
    out = []
    for y in range(y0, y1):
        for a, b in aligned_runs(px[y * w * 3:(y + 1) * w * 3], border, 120):
            below = px[(y + 1) * w * 3:(y + 2) * w * 3]
            inner = below[(a + 4) * 3:(b - 3) * 3]
            if inner and all(inner[i:i + 3] == fill for i in range(0, len(inner), 3)):
                out.append((a, y, b, y + 22))
    for a, y, b, yb in out:
        print(a, y, b, yb)


def main():
    if sys.argv[1] == "fields":
        w, h, px = read_ppm(sys.stdin.buffer.read())
        fields(sys.argv, w, h, px)
        return
    colour = bytes.fromhex(sys.argv[1].lstrip("#"))
    min_run = int(sys.argv[2])
    w, h, px = read_ppm(sys.stdin.buffer.read())
    y0 = max(int(sys.argv[3]) if len(sys.argv) > 3 else 0, 0)
    y1 = min(int(sys.argv[4]) if len(sys.argv) > 4 else h, h)
    if min_run == 0:
        # The first pixel of the colour, top to bottom.
        for y in range(y0, y1):
            runs = aligned_runs(px[y * w * 3:(y + 1) * w * 3], colour, 1)
            if runs:
                print(runs[0][0], y)
                return
        return
    open_rects = {}
    done = []
    for y in range(y0, y1):
        now = {}
        for r in aligned_runs(px[y * w * 3:(y + 1) * w * 3], colour, min_run):
            now[r] = open_rects.pop(r) if r in open_rects else y
        for r, start in open_rects.items():
            done.append((r[0], start, r[1], y - 1))
        open_rects = now
    for r, start in open_rects.items():
        done.append((r[0], start, r[1], y1 - 1))
    if os.environ.get("QZ_BOXES"):
        done = merge_boxes(done)
    for x0, ya, x1, yb in sorted(done, key=lambda t: (t[1], t[0])):
        print(x0, ya, x1, yb)


def merge_boxes(rects):
    """Bounding boxes of rectangles that overlap in x and touch in y."""
    boxes = []
    for r in sorted(rects, key=lambda t: t[1]):
        for i, b in enumerate(boxes):
            if r[0] <= b[2] and b[0] <= r[2] and r[1] <= b[3] + 1:
                boxes[i] = (min(b[0], r[0]), b[1], max(b[2], r[2]), max(b[3], r[3]))
                break
        else:
            boxes.append(r)
    return [b for b in boxes if b[3] - b[1] >= 8]


main()
