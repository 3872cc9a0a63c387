#!/usr/bin/env python3
"""Draws the theme's pictures: 32-bit BMP files with an alpha channel, at the
sizes the window files place them, several pictures of one size side by
side where an image has frames (movies) or looks (tick boxes, buttons).

    make_pictures.py OUTDIR    writes every picture into OUTDIR (unchanged
                               files are left alone)
    make_pictures.py --list    prints the file names, one a line

Shapes are drawn by their distance to each pixel's centre, so their edges
are smooth; inside a shape the colour is exactly the one named, which is
the colour the window files give the image.
"""
import math
import os
import struct
import sys


class Canvas:
    def __init__(self, width, height):
        self.width = width
        self.height = height
        self.px = [[0.0, 0.0, 0.0, 0.0] for _ in range(width * height)]

    def paint(self, colour, distance, box, opacity=1.0):
        """Blends colour over every pixel of box by the coverage that
        distance(x, y) (negative inside) gives its centre."""
        x0, y0, x1, y1 = box
        x0 = max(0, int(math.floor(x0)) - 1)
        y0 = max(0, int(math.floor(y0)) - 1)
        x1 = min(self.width, int(math.ceil(x1)) + 1)
        y1 = min(self.height, int(math.ceil(y1)) + 1)
        r, g, b = colour
        for y in range(y0, y1):
            for x in range(x0, x1):
                cover = 0.5 - distance(x + 0.5, y + 0.5)
                if cover <= 0.0:
                    continue
                a = min(1.0, cover) * opacity
                p = self.px[y * self.width + x]
                out = a + p[3] * (1.0 - a)
                if out <= 0.0:
                    continue
                keep = p[3] * (1.0 - a)
                p[0] = (r * a + p[0] * keep) / out
                p[1] = (g * a + p[1] * keep) / out
                p[2] = (b * a + p[2] * keep) / out
                p[3] = out

    # ---- shapes -----------------------------------------------------------

    def circle(self, colour, cx, cy, radius, opacity=1.0):
        self.paint(colour, lambda x, y: math.hypot(x - cx, y - cy) - radius,
                   (cx - radius, cy - radius, cx + radius, cy + radius), opacity)

    def ring(self, colour, cx, cy, radius, width, opacity=1.0):
        half = width / 2.0
        self.paint(colour, lambda x, y: abs(math.hypot(x - cx, y - cy) - radius) - half,
                   (cx - radius - half, cy - radius - half, cx + radius + half, cy + radius + half), opacity)

    def box(self, colour, left, top, right, bottom, radius=0.0, opacity=1.0):
        cx, cy = (left + right) / 2.0, (top + bottom) / 2.0
        hw, hh = (right - left) / 2.0, (bottom - top) / 2.0
        radius = min(radius, hw, hh)

        def distance(x, y):
            qx = abs(x - cx) - (hw - radius)
            qy = abs(y - cy) - (hh - radius)
            outside = math.hypot(max(qx, 0.0), max(qy, 0.0))
            return outside + min(max(qx, qy), 0.0) - radius

        self.paint(colour, distance, (left, top, right, bottom), opacity)

    def frame(self, colour, left, top, right, bottom, radius, width, opacity=1.0):
        """A rounded rectangle's outline, width pixels wide inside its edge."""
        half = width / 2.0
        cx, cy = (left + right) / 2.0, (top + bottom) / 2.0
        hw, hh = (right - left) / 2.0 - half, (bottom - top) / 2.0 - half
        radius = max(0.0, min(radius - half, hw, hh))

        def distance(x, y):
            qx = abs(x - cx) - (hw - radius)
            qy = abs(y - cy) - (hh - radius)
            d = math.hypot(max(qx, 0.0), max(qy, 0.0)) + min(max(qx, qy), 0.0) - radius
            return abs(d) - half

        self.paint(colour, distance, (left, top, right, bottom), opacity)

    def line(self, colour, points, width, opacity=1.0):
        """A polyline with round ends and joints."""
        half = width / 2.0
        segments = list(zip(points, points[1:]))

        def distance(x, y):
            best = 1e9
            for (ax, ay), (bx, by) in segments:
                dx, dy = bx - ax, by - ay
                length = dx * dx + dy * dy
                t = 0.0 if length == 0 else max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / length))
                best = min(best, math.hypot(x - ax - t * dx, y - ay - t * dy))
            return best - half

        xs = [p[0] for p in points]
        ys = [p[1] for p in points]
        self.paint(colour, distance, (min(xs) - half, min(ys) - half, max(xs) + half, max(ys) + half), opacity)

    def polygon(self, colour, points, opacity=1.0):
        edges = list(zip(points, points[1:] + points[:1]))

        def distance(x, y):
            best = 1e9
            inside = False
            for (ax, ay), (bx, by) in edges:
                dx, dy = bx - ax, by - ay
                length = dx * dx + dy * dy
                t = 0.0 if length == 0 else max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / length))
                best = min(best, math.hypot(x - ax - t * dx, y - ay - t * dy))
                if (ay > y) != (by > y) and x < ax + (y - ay) * dx / dy:
                    inside = not inside
            return -best if inside else best

        xs = [p[0] for p in points]
        ys = [p[1] for p in points]
        self.paint(colour, distance, (min(xs), min(ys), max(xs), max(ys)), opacity)

    def arc(self, colour, cx, cy, radius, width, start, sweep, opacity=1.0):
        """An arc of a circle from angle start (radians, clockwise from the
        right) over sweep, with round ends."""
        half = width / 2.0
        ends = [(cx + radius * math.cos(a), cy + radius * math.sin(a)) for a in (start, start + sweep)]

        def distance(x, y):
            angle = (math.atan2(y - cy, x - cx) - start) % (2 * math.pi)
            if angle <= sweep:
                return abs(math.hypot(x - cx, y - cy) - radius) - half
            return min(math.hypot(x - ex, y - ey) for ex, ey in ends) - half

        self.paint(colour, distance, (cx - radius - half, cy - radius - half, cx + radius + half, cy + radius + half),
                   opacity)

    def bmp(self):
        """A top-down 32-bit BMP (BGRA, alpha not premultiplied)."""
        pixels = bytearray()
        for r, g, b, a in self.px:
            pixels += bytes((int(round(b)), int(round(g)), int(round(r)), int(round(a * 255))))
        header = struct.pack("<IiiHHIIiiII", 40, self.width, -self.height, 1, 32, 0, len(pixels), 2835, 2835, 0, 0)
        offset = 14 + len(header)
        return struct.pack("<2sIHHI", b"BM", offset + len(pixels), 0, 0, offset) + header + pixels


def strip(pictures):
    """Puts pictures of one size side by side in one canvas."""
    width, height = pictures[0].width, pictures[0].height
    out = Canvas(width * len(pictures), height)
    for i, picture in enumerate(pictures):
        for y in range(height):
            row = y * out.width + i * width
            out.px[row:row + width] = picture.px[y * width:(y + 1) * width]
    return out


def shade(colour, factor):
    """Darker (factor < 1) or towards white (factor > 1)."""
    if factor <= 1.0:
        return tuple(int(round(c * factor)) for c in colour)
    return tuple(int(round(c + (255 - c) * (factor - 1.0))) for c in colour)


WHITE = (255, 255, 255)

# ---- the pictures ------------------------------------------------------------


def trash_can(colour, full):
    """The page's trash can, 186 x 186: lid and handle, a tapering body with
    three ribs; the full one has papers over its rim."""
    c = Canvas(186, 186)
    dark = shade(colour, 0.78)
    light = shade(colour, 1.25)
    if full:
        paper = (250, 250, 246)
        edge = (168, 168, 160)
        c.polygon(edge, [(40, 44), (50, 4), (84, 14), (78, 46)])
        c.polygon(paper, [(44, 42), (53, 9), (80, 17), (75, 42)])
        c.line(edge, [(56, 18), (74, 23)], 2)
        c.line(edge, [(54, 27), (72, 32)], 2)
        c.circle(edge, 100, 24, 21)
        c.circle(paper, 100, 24, 18.5)
        c.line(edge, [(88, 18), (104, 28), (94, 34), (110, 38)], 2)
        c.polygon(edge, [(116, 46), (124, 8), (156, 18), (150, 46)])
        c.polygon(paper, [(120, 42), (127, 13), (152, 21), (146, 42)])
    c.frame(dark, 70, 14, 116, 36, 8, 6)
    c.box(dark, 24, 30, 162, 48, 6)
    c.polygon(colour, [(34, 50), (152, 50), (140, 170), (46, 170)])
    c.box(colour, 46, 160, 140, 174, 6)
    for top, bottom in ((62, 66), (93, 93), (124, 120)):
        c.line(light, [(top, 64), (bottom, 156)], 7)
    return c


def clean_movie_frame(i, frames):
    """The can's movie, 32 x 32: an arrow going round on a disc."""
    c = Canvas(32, 32)
    c.circle((140, 170, 200), 16, 16, 15.5)
    start = 2 * math.pi * i / frames
    sweep = 1.4 * math.pi
    c.arc(WHITE, 16, 16, 8.5, 2.2, start, sweep)
    tip = start + sweep
    tx, ty = 16 + 8.5 * math.cos(tip), 16 + 8.5 * math.sin(tip)
    # The arrowhead points along the way round.
    ax, ay = math.cos(tip + math.pi / 2), math.sin(tip + math.pi / 2)
    nx, ny = math.cos(tip), math.sin(tip)
    c.polygon(WHITE, [(tx + 4 * ax, ty + 4 * ay), (tx + 3.5 * nx, ty + 3.5 * ny), (tx - 3.5 * nx, ty - 3.5 * ny)])
    return c


def tick(c, colour, points, width, share=1.0):
    """A tick mark along points, the first share of its length drawn."""
    lengths = [math.hypot(b[0] - a[0], b[1] - a[1]) for a, b in zip(points, points[1:])]
    left = sum(lengths) * share
    drawn = [points[0]]
    for (a, b), length in zip(zip(points, points[1:]), lengths):
        if left <= 0:
            break
        t = min(1.0, left / length)
        drawn.append((a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t))
        left -= length
    if len(drawn) > 1:
        c.line(colour, drawn, width)


def end_movie_frame(i, frames):
    """The end of the clean, 94 x 94: a disc opens, then a tick is drawn."""
    c = Canvas(94, 94)
    half = frames // 2
    grow = min(1.0, (i + 1) / float(half))
    c.circle((160, 190, 220), 47, 47, 8 + 38 * grow)
    if i >= half:
        share = (i - half + 1) / float(frames - half)
        tick(c, WHITE, [(27, 48), (41, 62), (67, 34)], 9, share)
    return c


def title_picture(size, colour):
    """The page's title picture: a white trash can on a rounded square."""
    c = Canvas(size, size)
    s = size / 64.0
    c.box(colour, 0, 0, size, size, 12 * s)
    c.frame(WHITE, 26 * s, 12 * s, 38 * s, 20 * s, 3 * s, 2.5 * s)
    c.box(WHITE, 14 * s, 18 * s, 50 * s, 24 * s, 2 * s)
    c.polygon(WHITE, [(18 * s, 26 * s), (46 * s, 26 * s), (43 * s, 52 * s), (21 * s, 52 * s)])
    for x in (26, 32, 38):
        c.line(colour, [(x * s, 31 * s), (x * s, 47 * s)], 2.2 * s)
    return c


def title_movie_frame(i, frames, size, colour):
    """Scanning: a magnifying glass going round over the rounded square."""
    c = Canvas(size, size)
    s = size / 64.0
    c.box(colour, 0, 0, size, size, 12 * s)
    a = 2 * math.pi * i / frames
    cx, cy = 28 * s + 8 * s * math.cos(a), 28 * s + 8 * s * math.sin(a)
    c.line(WHITE, [(cx + 10 * s, cy + 10 * s), (cx + 20 * s, cy + 20 * s)], 6 * s)
    c.ring(WHITE, cx, cy, 11 * s, 4.5 * s)
    c.circle(WHITE, cx, cy, 9 * s, 0.35)
    return c


def mini_title(colour):
    """The reminder's title picture, 24 x 24: a tick on a shield."""
    c = Canvas(24, 24)
    c.polygon(colour, [(12, 1), (22, 5), (21, 14), (12, 23), (3, 14), (2, 5)])
    tick(c, WHITE, [(7, 12), (10.5, 15.5), (17, 8)], 2.6)
    return c


def mini_title_movie_frame(i, frames, colour):
    """The reminder at work, 24 x 24: a white mark going round on a disc."""
    c = Canvas(24, 24)
    c.circle(colour, 12, 12, 11.5)
    c.arc(WHITE, 12, 12, 6.5, 2.6, 2 * math.pi * i / frames, 0.7 * math.pi)
    return c


def program_icon(size):
    """A program without an icon of its own: a window, its title strip and
    two lines of content."""
    c = Canvas(size, size)
    colour = (180, 196, 214)
    s = size / 48.0
    c.box(colour, 1, 1, size - 1, size - 1, 6 * s)
    c.box(shade(colour, 0.72), 1, 1, size - 1, 9 * s, 3 * s)
    c.box(shade(colour, 0.72), 1, 6 * s, size - 1, 9 * s)
    if size >= 24:
        c.box(shade(colour, 1.55), 10 * s, 18 * s, 20 * s, 28 * s, 2 * s)
        c.box(shade(colour, 1.55), 24 * s, 20 * s, 38 * s, 23 * s, 1.5 * s)
    return c


def tick_boxes(size, colour):
    """A tick box's looks: off, on, and both under the pointer."""
    looks = []
    for on, hover in ((False, False), (True, False), (False, True), (True, True)):
        c = Canvas(size, size)
        radius = size / 5.0
        if on:
            c.box(shade(colour, 1.18) if hover else colour, 0, 0, size, size, radius)
            tick(c, WHITE, [(size * 0.24, size * 0.52), (size * 0.43, size * 0.71), (size * 0.77, size * 0.3)],
                 max(1.6, size / 7.0))
        else:
            c.box(WHITE, 0, 0, size, size, radius)
            c.frame((120, 150, 190) if hover else (150, 150, 150), 0, 0, size, size, radius, 1.2)
        looks.append(c)
    return strip(looks)


def bar(colour):
    """A row's category bar, 6 x 18."""
    c = Canvas(6, 18)
    c.box(colour, 0, 0, 6, 18, 2)
    return c


def result_picture():
    """The result view's picture, 160 x 160: a tick on a green disc."""
    c = Canvas(160, 160)
    c.circle((76, 176, 80), 80, 80, 77)
    tick(c, WHITE, [(46, 82), (70, 106), (116, 58)], 14)
    return c


def return_button(colour):
    """The result view's return button, 100 x 30: normal, under the pointer,
    pressed, disabled."""
    looks = []
    for fill in (colour, shade(colour, 1.2), shade(colour, 0.8), (200, 204, 210)):
        c = Canvas(100, 30)
        c.box(fill, 0, 0, 100, 30, 5)
        looks.append(c)
    return strip(looks)


PICTURES = {
    "lajitong.bmp": lambda: trash_can((120, 150, 180), False),
    "lajitong_full.bmp": lambda: trash_can((96, 126, 156), True),
    "clean_movie.bmp": lambda: strip([clean_movie_frame(i, 8) for i in range(8)]),
    "clean_end_movie.bmp": lambda: strip([end_movie_frame(i, 10) for i in range(10)]),
    "title.bmp": lambda: title_picture(64, (70, 150, 220)),
    "title_movie.bmp": lambda: strip([title_movie_frame(i, 17, 64, (90, 170, 240)) for i in range(17)]),
    "mini_title.bmp": lambda: mini_title((64, 160, 64)),
    "mini_title_movie.bmp": lambda: strip([mini_title_movie_frame(i, 17, (255, 170, 0)) for i in range(17)]),
    "program_48.bmp": lambda: program_icon(48),
    "program_32.bmp": lambda: program_icon(32),
    "program_16.bmp": lambda: program_icon(16),
    "checkbox_16.bmp": lambda: tick_boxes(16, (60, 60, 60)),
    "checkbox_14.bmp": lambda: tick_boxes(14, (60, 60, 60)),
    "checkbox_grey_16.bmp": lambda: tick_boxes(16, (90, 90, 90)),
    "checkbox_green_12.bmp": lambda: tick_boxes(12, (90, 160, 90)),
    "bar_red.bmp": lambda: bar((248, 0, 0)),
    "bar_orange.bmp": lambda: bar((255, 102, 0)),
    "bar_blue.bmp": lambda: bar((0, 102, 204)),
    "bar_green.bmp": lambda: bar((0, 153, 51)),
    "result.bmp": result_picture,
    "return_button.bmp": lambda: return_button((70, 150, 220)),
}


def main(argv):
    if len(argv) == 2 and argv[1] == "--list":
        print("\n".join(sorted(PICTURES)))
        return 0
    if len(argv) != 2:
        sys.stderr.write(__doc__)
        return 2
    out = argv[1]
    os.makedirs(out, exist_ok=True)
    for name in sorted(PICTURES):
        data = PICTURES[name]().bmp()
        path = os.path.join(out, name)
        try:
            with open(path, "rb") as f:
                if f.read() == data:
                    continue
        except OSError:
            pass
        with open(path + ".tmp", "wb") as f:
            f.write(data)
        os.replace(path + ".tmp", path)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
