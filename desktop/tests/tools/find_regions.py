#!/usr/bin/env python3
"""Finds regions of one colour in a screenshot (binary PPM on stdin).

usage: find_regions.py COLOUR MIN_RUN [Y0 Y1]
Prints one line "x0 y0 x1 y1" per rectangle made of horizontal runs of at
least MIN_RUN pixels of exactly COLOUR (#rrggbb) on consecutive rows with the
same start and end, top to bottom, left to right. With MODE "first-row", only
the top row of the first pixel of that colour is printed as "x y".
"""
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


def main():
    colour = bytes.fromhex(sys.argv[1].lstrip("#"))
    min_run = int(sys.argv[2])
    w, h, px = read_ppm(sys.stdin.buffer.read())
    y0 = int(sys.argv[3]) if len(sys.argv) > 3 else 0
    y1 = int(sys.argv[4]) if len(sys.argv) > 4 else h
    if min_run == 0:
        # The first pixel of the colour, top to bottom.
        for y in range(max(y0, 0), min(y1, h)):
            row = px[y * w * 3:(y + 1) * w * 3]
            for x in range(w):
                if row[x * 3:x * 3 + 3] == colour:
                    print(x, y)
                    return
        return
    open_rects = {}
    done = []
    for y in range(max(y0, 0), min(y1, h)):
        row = px[y * w * 3:(y + 1) * w * 3]
        runs = []
        x = 0
        while x < w:
            if row[x * 3:x * 3 + 3] == colour:
                s = x
                while x < w and row[x * 3:x * 3 + 3] == colour:
                    x += 1
                if x - s >= min_run:
                    runs.append((s, x - 1))
            else:
                x += 1
        now = {}
        for r in runs:
            if r in open_rects:
                now[r] = open_rects.pop(r)
            else:
                now[r] = y
        for r, start in open_rects.items():
            done.append((r[0], start, r[1], y - 1))
        open_rects = now
    for r, start in open_rects.items():
        done.append((r[0], start, r[1], min(y1, h) - 1))
    for x0, ya, x1, yb in sorted(done, key=lambda t: (t[1], t[0])):
        print(x0, ya, x1, yb)


main()
