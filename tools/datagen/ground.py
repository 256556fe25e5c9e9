"""Things on the sand: the desert background, craters, track prints and wreckage."""
import math
import os

import cairo
import numpy as np

from common import canvas, grid, hexrgb, lit_fill, outline, rng, rgba_to_surface, save_rgba, \
    shade, smoothstep, surface_to_rgba, value_noise

SAND = np.array(hexrgb("#d8b67c"))
SAND_RED = np.array(hexrgb("#cf9f66"))
SAND_PALE = np.array(hexrgb("#e6caa0"))
LIGHT = np.array([-1.0, -1.0]) / math.sqrt(2)   # toward the light: the upper left


def _lighting(height, strength):
    """Brightness factor of a height field lit from the upper left."""
    gy, gx = np.gradient(height)
    return 1.0 + strength * (-(gx * LIGHT[0] + gy * LIGHT[1]))


def _rock(cr, r, cx, cy, size, colour):
    """An irregular lit pebble with its shadow falling to the lower right."""
    n = 7
    angles = np.sort(r.uniform(0, 2 * math.pi, n))
    radii = size * r.uniform(0.7, 1.0, n)
    pts = [(cx + math.cos(a) * rr, cy + math.sin(a) * rr * 0.8) for a, rr in zip(angles, radii)]

    def path(dx, dy):
        cr.move_to(pts[0][0] + dx, pts[0][1] + dy)
        for i in range(1, n + 1):
            p0, p1 = pts[i - 1], pts[i % n]
            mx, my = (p0[0] + p1[0]) / 2, (p0[1] + p1[1]) / 2
            cr.curve_to(p0[0] + dx, p0[1] + dy, p0[0] + dx, p0[1] + dy, mx + dx, my + dy)
        cr.close_path()

    path(size * 0.35, size * 0.35)
    cr.set_source_rgba(0.35, 0.25, 0.12, 0.35)
    cr.fill()
    path(0, 0)
    lit_fill(cr, colour, cx - size, cy - size, cx + size, cy + size, 0.3, -0.35)
    outline(cr, shade(colour, -0.5), 0.6, 0.5)


def background():
    w, h = 1024, 768
    r = rng("background")
    xs, ys = grid(w, h)
    dunes = value_noise(w, h, 360, r, octaves=3)
    patches = value_noise(w, h, 200, r, octaves=3)
    warp = value_noise(w, h, 120, r, octaves=2)
    ripple_amp = smoothstep(0.35, 0.7, value_noise(w, h, 160, r, octaves=2))
    # wind ripples: long crests, asymmetric profile, bent by the warp noise
    a = math.radians(62)
    phase = (xs * math.cos(a) + ys * math.sin(a)) / 15.0 * 2 * math.pi + warp * 14
    saw = (phase / (2 * math.pi)) % 1.0
    ripple = np.where(saw < 0.75, saw / 0.75, (1 - saw) / 0.25)
    height = dunes * 260 + ripple * 1.1 * ripple_amp
    light = _lighting(height, 0.09)
    mix = smoothstep(0.3, 0.8, patches)[..., None]
    colour = SAND * (1 - mix) + SAND_RED * mix * 0.55 + SAND * mix * 0.45
    pale = smoothstep(0.55, 0.85, value_noise(w, h, 90, r, octaves=3))[..., None] * 0.25
    colour = colour * (1 - pale) + SAND_PALE * pale
    grain = r.normal(0, 0.018, (h, w))[..., None]
    rgb = colour * light[..., None] * (1 + grain)
    arr = np.dstack([rgb.clip(0, 1), np.ones((h, w))])

    # pebbles and a few rocks drawn over the sand with cairo
    surf = rgba_to_surface(arr)
    cr = cairo.Context(surf)
    cr.set_antialias(cairo.ANTIALIAS_BEST)
    rock_cols = [hexrgb("#a08868"), hexrgb("#8d7a62"), hexrgb("#b59a72"), hexrgb("#7d6b55")]
    for _ in range(90):
        _rock(cr, r, r.uniform(0, w), r.uniform(0, h), r.uniform(1.2, 2.6),
              rock_cols[r.integers(len(rock_cols))])
    for _ in range(14):
        cx, cy = r.uniform(20, w - 20), r.uniform(20, h - 20)
        _rock(cr, r, cx, cy, r.uniform(5, 9), rock_cols[r.integers(len(rock_cols))])
        for _ in range(r.integers(1, 4)):
            _rock(cr, r, cx + r.uniform(-14, 14), cy + r.uniform(-12, 12), r.uniform(1.5, 3.5),
                  rock_cols[r.integers(len(rock_cols))])
    # dry scrub: tiny clusters of dull twigs
    for _ in range(10):
        cx, cy = r.uniform(30, w - 30), r.uniform(30, h - 30)
        for _ in range(9):
            ang = r.uniform(0, 2 * math.pi)
            ln = r.uniform(3, 7)
            cr.move_to(cx + 1.5, cy + 1.5)
            cr.line_to(cx + 1.5 + math.cos(ang) * ln, cy + 1.5 + math.sin(ang) * ln)
            cr.set_source_rgba(0.4, 0.3, 0.15, 0.25)
            cr.set_line_width(1.2)
            cr.stroke()
            cr.move_to(cx, cy)
            cr.line_to(cx + math.cos(ang) * ln, cy + math.sin(ang) * ln)
            cr.set_source_rgba(*hexrgb("#7a6a3c"), 0.9)
            cr.set_line_width(0.9)
            cr.stroke()
    return surface_to_rgba(surf)


def crater(n):
    size = 64
    r = rng("crater%d" % n)
    xs, ys = grid(size, size)
    c = size / 2
    stretch = [1.0, 1.12, 0.94][n - 1]
    dx, dy = (xs - c) / (c * stretch), (ys - c) / c
    ang = np.arctan2(dy, dx)
    edge = value_noise(size, size, 10, r, octaves=3) - 0.5
    rad = np.sqrt(dx * dx + dy * dy) * (1 + 0.18 * edge)
    bowl = -np.exp(-(rad / 0.42) ** 2) * 9
    rim = np.exp(-((rad - 0.62) / 0.14) ** 2) * 3
    height = bowl + rim
    light = _lighting(height, 0.35)
    streaks = 0.5 + 0.5 * np.sin(ang * [5, 7, 6][n - 1] + edge * 9)
    soot = np.clip(1.15 - rad * 1.2, 0, 1) * (0.75 + 0.25 * streaks)
    soot = np.maximum(soot, smoothstep(0.95, 0.4, rad) * streaks * 0.3)
    base = np.array(hexrgb("#a88a60"))
    burnt = np.array(hexrgb("#2e2620"))
    s = soot[..., None].clip(0, 1)
    rgb = (base * (1 - s) + burnt * s) * light[..., None]
    rgb *= 1 + r.normal(0, 0.04, (size, size))[..., None]
    # the noisy rim may reach past the bitmap edge; fade it out before the square edge
    true_rad = np.sqrt(((xs - c) / c) ** 2 + ((ys - c) / c) ** 2)
    alpha = smoothstep(1.0, 0.72, rad) * 0.95 * smoothstep(0.97, 0.86, true_rad)
    return np.dstack([rgb.clip(0, 1), alpha])


def track_print():
    surf, cr = canvas(56, 16)
    for x in (3, 41):
        cr.rectangle(x + 1, 0, 10, 16)
        cr.set_source_rgba(0.42, 0.32, 0.2, 0.22)
        cr.fill()
        for yy in (1, 9):
            cr.rectangle(x, yy, 12, 3.2)
            cr.set_source_rgba(0.36, 0.26, 0.15, 0.5)
            cr.fill()
            cr.rectangle(x, yy + 3.2, 12, 1)
            cr.set_source_rgba(0.95, 0.85, 0.65, 0.25)
            cr.fill()
    return surface_to_rgba(surf)


KHAKI = hexrgb("#d2bd89")
CHAR = hexrgb("#3a342d")


def jeep_piece(n):
    surf, cr = canvas(16, 16)
    if n == 1:      # a wheel
        cr.arc(8, 8, 5.5, 0, 2 * math.pi)
        lit_fill(cr, hexrgb("#2a2724"), 3, 3, 13, 13, 0.25, -0.3)
        cr.new_path()
        cr.arc(8, 8, 2.4, 0, 2 * math.pi)
        lit_fill(cr, shade(KHAKI, -0.2), 6, 6, 10, 10, 0.3, -0.3)
        cr.new_path()
    elif n == 2:    # a bent body panel with a scorched edge
        cr.move_to(2, 4)
        cr.line_to(13, 2)
        cr.line_to(14, 9)
        cr.line_to(9, 13)
        cr.line_to(3, 11)
        cr.close_path()
        lit_fill(cr, KHAKI, 2, 2, 14, 13, 0.25, -0.35)
        outline(cr, shade(KHAKI, -0.6), 0.8)
        cr.move_to(14, 9)
        cr.line_to(9, 13)
        cr.line_to(3, 11)
        cr.set_source_rgba(*CHAR, 0.9)
        cr.set_line_width(2)
        cr.stroke()
    elif n == 3:    # charred chunk
        cr.move_to(3, 6)
        cr.line_to(8, 2)
        cr.line_to(13, 5)
        cr.line_to(12, 12)
        cr.line_to(6, 13)
        cr.line_to(2, 10)
        cr.close_path()
        lit_fill(cr, hexrgb("#4a4239"), 2, 2, 13, 13, 0.3, -0.35)
        outline(cr, hexrgb("#1c1915"), 0.8)
        cr.arc(8, 8, 1.5, 0, 2 * math.pi)
        cr.set_source_rgba(0.95, 0.45, 0.1, 0.8)
        cr.fill()
    elif n == 4:    # a torn seat
        cr.move_to(4, 3)
        cr.line_to(12, 3)
        cr.line_to(12.5, 12)
        cr.line_to(9, 13.5)
        cr.line_to(3.5, 12)
        cr.close_path()
        lit_fill(cr, hexrgb("#5f4c36"), 3, 3, 12, 13, 0.3, -0.35)
        outline(cr, hexrgb("#2b2118"), 0.8)
        cr.move_to(5, 7)
        cr.line_to(11, 7.5)
        cr.set_source_rgba(0.2, 0.15, 0.1, 0.8)
        cr.set_line_width(0.8)
        cr.stroke()
    else:           # the twisted gun barrel
        cr.move_to(2, 11)
        cr.line_to(8, 8)
        cr.line_to(14, 4)
        cr.set_line_cap(1)
        cr.set_source_rgba(*hexrgb("#2c2a27"), 1)
        cr.set_line_width(2.6)
        cr.stroke()
        cr.move_to(2, 10.4)
        cr.line_to(8, 7.4)
        cr.line_to(13.6, 3.6)
        cr.set_source_rgba(0.55, 0.53, 0.5, 0.8)
        cr.set_line_width(0.7)
        cr.stroke()
    return surface_to_rgba(surf)


def write(gfx):
    save_rgba(background(), os.path.join(gfx, "Background.png"))
    for n in range(1, 4):
        save_rgba(crater(n), os.path.join(gfx, "Crater%d.png" % n))
    save_rgba(track_print(), os.path.join(gfx, "TankPrint.png"))
    for n in range(1, 6):
        save_rgba(jeep_piece(n), os.path.join(gfx, "JeepPiece%d.png" % n))
