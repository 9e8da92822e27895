#!/usr/bin/env python3
"""Draws the engine's icons as 32 x 32 RGBA PNG files into resources/icons/.

The PNG files are committed; this script is kept to show how they were made
and to redraw them after a change (the build never runs it). Only the
standard library is used.

    tools/make_icons.py [output folder]     (default: resources/icons)

Files: "<id>.png" for the icon families and dialog icons the engine asks for
by number, and "HV Resources/<name>.png" for the icons it loads by name
(Inputs, Audio, Online).
"""
import os
import struct
import sys
import zlib

SIZE = 32

BLACK = (0, 0, 0, 255)
WHITE = (255, 255, 255, 255)
DARK = (40, 40, 48, 255)
GREY = (150, 150, 160, 255)
LIGHT = (210, 210, 220, 255)
BLUE = (40, 100, 210, 255)
SKY = (120, 180, 240, 255)
GREEN = (60, 160, 70, 255)
YELLOW = (250, 200, 30, 255)
RED = (210, 50, 40, 255)
ORANGE = (240, 130, 30, 255)


class Canvas:
    def __init__(self):
        self.px = [[(0, 0, 0, 0)] * SIZE for _ in range(SIZE)]

    def set(self, x, y, c):
        if 0 <= x < SIZE and 0 <= y < SIZE:
            self.px[y][x] = c

    def rect(self, x0, y0, x1, y1, c):
        for y in range(y0, y1):
            for x in range(x0, x1):
                self.set(x, y, c)

    def frame(self, x0, y0, x1, y1, c):
        for x in range(x0, x1):
            self.set(x, y0, c)
            self.set(x, y1 - 1, c)
        for y in range(y0, y1):
            self.set(x0, y, c)
            self.set(x1 - 1, y, c)

    def disc(self, cx, cy, r, c, ring=None):
        for y in range(SIZE):
            for x in range(SIZE):
                d = (x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2
                if d <= r * r:
                    edge = ring is not None and d > (r - 1.2) ** 2
                    self.set(x, y, ring if edge else c)

    def polygon(self, points, c, outline=None):
        for y in range(SIZE):
            for x in range(SIZE):
                if inside(points, x + 0.5, y + 0.5):
                    self.set(x, y, c)
        if outline:
            for i, a in enumerate(points):
                self.line(a, points[(i + 1) % len(points)], outline)

    def line(self, a, b, c):
        (x0, y0), (x1, y1) = a, b
        n = int(max(abs(x1 - x0), abs(y1 - y0)) * 2) + 1
        for i in range(n + 1):
            t = i / n
            self.set(int(x0 + (x1 - x0) * t), int(y0 + (y1 - y0) * t), c)

    def png(self):
        raw = b"".join(b"\0" + b"".join(struct.pack("4B", *p) for p in row) for row in self.px)

        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

        header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)
        return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) +
                chunk(b"IEND", b""))


def inside(points, x, y):
    result = False
    j = len(points) - 1
    for i in range(len(points)):
        (xi, yi), (xj, yj) = points[i], points[j]
        if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
            result = not result
        j = i
    return result


def note():
    # A speech balloon with an "i".
    c = Canvas()
    c.disc(16, 14, 13, WHITE, BLACK)
    c.polygon([(8, 22), (5, 31), (15, 26)], WHITE, BLACK)
    c.rect(15, 6, 18, 9, BLUE)
    c.rect(15, 11, 18, 22, BLUE)
    return c


def caution():
    # A yellow triangle with an exclamation mark.
    c = Canvas()
    c.polygon([(16, 1), (31, 30), (1, 30)], YELLOW, BLACK)
    c.rect(15, 10, 18, 22, BLACK)
    c.rect(15, 24, 18, 27, BLACK)
    return c


def locked():
    # A padlock: preferences that cannot be saved.
    c = Canvas()
    c.disc(16, 12, 8, (0, 0, 0, 0), DARK)
    c.disc(16, 12, 7, (0, 0, 0, 0), DARK)
    c.rect(6, 14, 26, 30, ORANGE)
    c.frame(6, 14, 26, 30, BLACK)
    c.rect(15, 19, 18, 26, BLACK)
    return c


def gamepad():
    c = Canvas()
    c.polygon([(3, 12), (29, 12), (31, 26), (24, 27), (20, 22), (12, 22), (8, 27), (1, 26)], GREY, BLACK)
    c.rect(7, 15, 14, 17, DARK)
    c.rect(9, 13, 12, 20, DARK)
    c.disc(22, 15, 1.8, RED)
    c.disc(26, 18, 1.8, GREEN)
    c.disc(18, 18, 1.8, BLUE)
    c.disc(22, 20.5, 1.8, YELLOW)
    return c


def speaker():
    c = Canvas()
    c.rect(3, 12, 9, 21, DARK)
    c.polygon([(8, 12), (17, 4), (17, 28), (8, 20)], GREY, BLACK)
    for r in (6, 10):
        for y in range(SIZE):
            for x in range(19, SIZE):
                d = ((x + 0.5 - 16) ** 2 + (y + 0.5 - 16) ** 2) ** 0.5
                if r + 3 <= d <= r + 5 and abs(y + 0.5 - 16) < (x + 0.5 - 16) * 1.2:
                    c.set(x, y, BLUE)
    return c


def feedback():
    # A gamepad shaking: small pad and vibration marks.
    c = gamepad()
    for x in (1, 30):
        c.line((x, 2), (x + (1 if x == 1 else -1), 6), RED)
        c.line((x + (1 if x == 1 else -1), 6), (x, 10), RED)
    c.line((6, 3), (7, 8), RED)
    c.line((25, 3), (24, 8), RED)
    return c


def keyboard():
    c = Canvas()
    c.rect(1, 9, 31, 25, LIGHT)
    c.frame(1, 9, 31, 25, BLACK)
    for row, y in enumerate((11, 15, 19)):
        for x in range(3 + row, 28, 4):
            c.rect(x, y, x + 3, y + 3, DARK)
    c.rect(9, 22, 23, 24, DARK)
    return c


def globe():
    c = Canvas()
    c.disc(16, 16, 14, SKY, BLACK)
    c.polygon([(8, 7), (15, 6), (16, 12), (11, 16), (12, 22), (7, 19), (5, 12)], GREEN)
    c.polygon([(19, 14), (26, 12), (28, 18), (23, 26), (19, 21)], GREEN)
    c.line((2, 16), (30, 16), DARK)
    c.line((16, 2), (16, 30), DARK)
    return c


def download():
    # A globe with a download arrow: a link to follow.
    c = globe()
    c.polygon([(19, 16), (25, 16), (25, 22), (29, 22), (22, 30), (15, 22), (19, 22)], ORANGE, BLACK)
    return c


ICONS = {
    "1": note,
    "2": caution,
    "2015": gamepad,
    "2016": locked,
    "2017": speaker,
    "2018": download,
    "2019": feedback,
    "2023": keyboard,
    "2024": globe,
    "HV Resources/Inputs": gamepad,
    "HV Resources/Audio": speaker,
    "HV Resources/Online": globe,
}


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "resources", "icons")
    for name, draw in ICONS.items():
        path = os.path.join(out, name + ".png")
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(draw().png())


if __name__ == "__main__":
    main()
