#!/usr/bin/env python3
"""Draws the window icon (256 x 256 RGBA PNG): a dark rounded square with a
pink ring and tail (a "Q") around a rising polyline with its optimum marked."""
import math, struct, sys, zlib

N = 256
BG = (0x12, 0x11, 0x17)
ACCENT = (0xff, 0x5c, 0x93)
LIGHT = (0xe8, 0xe6, 0xef)


def seg_dist(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(px - ax - t * dx, py - ay - t * dy)


def coverage(px, py):
    """(alpha of the square, colour) at a point."""
    r = 44.0
    qx = max(abs(px - 128) - (128 - 8 - r), 0.0)
    qy = max(abs(py - 128) - (128 - 8 - r), 0.0)
    if math.hypot(qx, qy) > r:
        return None
    # ring of the Q
    d = abs(math.hypot(px - 124, py - 122) - 72)
    if d < 13:
        return ACCENT
    if seg_dist(px, py, 168, 166, 214, 212) < 13:
        return ACCENT
    # polyline rising to an optimum inside the ring
    pts = [(74, 160), (104, 132), (128, 146), (164, 92)]
    for a, b in zip(pts, pts[1:]):
        if seg_dist(px, py, *a, *b) < 6:
            return LIGHT
    if math.hypot(px - 164, py - 92) < 12:
        return ACCENT
    return BG


def main(path):
    rows = []
    S = 4
    for y in range(N):
        row = bytearray([0])
        for x in range(N):
            acc = [0.0, 0.0, 0.0]
            hits = 0
            for sy in range(S):
                for sx in range(S):
                    c = coverage(x + (sx + 0.5) / S, y + (sy + 0.5) / S)
                    if c is not None:
                        hits += 1
                        for i in range(3):
                            acc[i] += c[i]
            if hits:
                row += bytes([round(acc[0] / hits), round(acc[1] / hits), round(acc[2] / hits),
                              round(255 * hits / (S * S))])
            else:
                row += bytes(4)
        rows.append(bytes(row))

    def chunk(tag, data):
        return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data) & 0xffffffff)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", N, N, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(b"".join(rows), 9)) + chunk(b"IEND", b"")
    open(path, "wb").write(png)


main(sys.argv[1] if len(sys.argv) > 1 else "quelmo-256.png")
