#!/usr/bin/env python3
"""Writes the application icon: the game's tank from above, firing, on a rounded tile of
its desert sand, as vornheld-<size>.png for each desktop size.

Every size is drawn from the vectors at its own resolution: a shrunken large icon turns
the tank's outline to mush at 48 pixels, so the small sizes also get a bolder rim and
silhouette line, and the sand's fine ripples fade out where they would only be noise.
"""
import argparse
import math
import os
import sys

import cairo
import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from common import canvas, grid, rgba_to_surface, rng, rounded_rect, save_rgba, \
    shade, smoothstep, surface_to_rgba, value_noise  # noqa: E402
from ground import SAND, SAND_PALE, SAND_RED  # noqa: E402
from vehicles import HULL_H, HULL_W, PIVOT, draw_hull, draw_turret  # noqa: E402

SIZES = (48, 64, 128, 256)
GRID = 256.0                  # the icon is laid out on a 256-unit square
TILE_INSET = 8
TILE_RADIUS = 52
TURRET_SCALE = 1.2            # as the game draws the turret over the hull
RIM = shade(tuple(SAND), -0.55)


def _sand(size):
    """The tile's sand: the game's colours, gentle patches and wind ripples lit from the
    upper left, ripples fading away at small sizes where they would be pixel noise."""
    r = rng("icon-sand")
    xs, ys = grid(size, size)
    u = GRID / size
    patches = value_noise(size, size, 90 / u, r, octaves=3)
    warp = value_noise(size, size, 60 / u, r, octaves=2)
    a = math.radians(62)
    phase = (xs * math.cos(a) + ys * math.sin(a)) * u / 13.0 * 2 * math.pi + warp * 9
    saw = (phase / (2 * math.pi)) % 1.0
    ripple = np.where(saw < 0.75, saw / 0.75, (1 - saw) / 0.25)
    ripple_amp = 0.07 * smoothstep(56, 160, size)
    mix = smoothstep(0.35, 0.8, patches)[..., None]
    colour = SAND * (1 - mix) + (SAND_RED * 0.55 + SAND * 0.45) * mix
    # sunlit from the upper left across the whole tile
    light = 1.08 - 0.16 * (xs + ys) / (2 * size) + (ripple - 0.5) * ripple_amp
    pale = smoothstep(0.6, 0.9, value_noise(size, size, 70 / u, r, octaves=2))[..., None] * 0.3
    colour = colour * (1 - pale) + SAND_PALE * pale
    rgb = colour * light[..., None]
    return np.dstack([rgb.clip(0, 1), np.ones((size, size))])


def _silhouette_line(cr, pattern, width, rgba):
    """A solid line round everything the pattern covers: its alpha stamped in a ring."""
    cr.set_source_rgba(*rgba)
    steps = 16
    for i in range(steps):
        ang = 2 * math.pi * i / steps
        m = cairo.Matrix(x0=-math.cos(ang) * width, y0=-math.sin(ang) * width)
        pattern.set_matrix(m)
        cr.mask(pattern)
    pattern.set_matrix(cairo.Matrix())


def _shadow(cr, pattern, dx, dy, alpha):
    cr.set_source_rgba(0.25, 0.17, 0.08, alpha)
    pattern.set_matrix(cairo.Matrix(x0=-dx, y0=-dy))
    cr.mask(pattern)
    pattern.set_matrix(cairo.Matrix())


def _flash(cr, x, y, heading, grow):
    """A muzzle flash at (x, y) firing along heading, `grow` times its full-size length."""
    cr.save()
    cr.translate(x, y)
    cr.scale(grow, grow)
    glow = cairo.RadialGradient(0, 0, 0, 0, 0, 42)
    glow.add_color_stop_rgba(0, 1, 0.95, 0.7, 0.95)
    glow.add_color_stop_rgba(0.35, 1, 0.72, 0.25, 0.6)
    glow.add_color_stop_rgba(1, 1, 0.55, 0.1, 0)
    cr.set_source(glow)
    cr.arc(0, 0, 42, 0, 2 * math.pi)
    cr.fill()
    # a star of flame tongues, the longest straight ahead; a hot white one inside
    cr.rotate(heading)
    tongues = [(0, 44), (0.55, 24), (-0.55, 24), (1.25, 15), (-1.25, 15)]
    for outer, inner, width in (((1.0, 0.62, 0.2), (1.0, 0.85, 0.4), 1.0),
                                ((1.0, 0.97, 0.8), (1.0, 1.0, 1.0), 0.55)):
        base = 8 * width
        for ang, length in tongues:
            cr.move_to(0, 0)
            cr.line_to(math.cos(ang - 0.4) * base, math.sin(ang - 0.4) * base)
            cr.line_to(math.cos(ang) * length * width, math.sin(ang) * length * width)
            cr.line_to(math.cos(ang + 0.4) * base, math.sin(ang + 0.4) * base)
            cr.close_path()
        cr.arc(0, 0, 9 * width, 0, 2 * math.pi)
        g = cairo.RadialGradient(0, 0, 0, 0, 0, 40 * width)
        g.add_color_stop_rgb(0, *inner)
        g.add_color_stop_rgb(1, *outer)
        cr.set_source(g)
        cr.fill()
    cr.restore()


def icon(size):
    """Float RGBA array of the icon at size x size pixels."""
    k = GRID / size                       # icon units per pixel
    surf, cr = canvas(size, size)
    cr.scale(size / GRID, size / GRID)
    tile = (TILE_INSET, TILE_INSET, GRID - 2 * TILE_INSET, GRID - 2 * TILE_INSET)

    # the sand tile, everything after it clipped to its rounded square
    sand = rgba_to_surface(_sand(size))
    cr.save()
    rounded_rect(cr, *tile, TILE_RADIUS)
    cr.clip()
    cr.save()
    cr.scale(k, k)
    cr.set_source_surface(sand, 0, 0)
    cr.paint()
    cr.restore()

    # the tank heads for the upper right; its turret swung a little further round
    heading = math.radians(40)            # clockwise from up
    aim = math.radians(52)
    tank_scale = 2.0
    # the tank's middle, from hull rear to muzzle flash, sits in the tile's middle
    ahead = 24
    cx, cy = 128 - math.sin(heading) * ahead, 128 + math.cos(heading) * ahead
    recoil = 2

    # track prints behind it, where it came from
    cr.save()
    cr.translate(cx, cy)
    cr.rotate(heading)
    cr.scale(tank_scale, tank_scale)
    for tx in (-19, 19):
        cr.rectangle(tx - 5.5, 20, 11, 90)
        trail = cairo.LinearGradient(0, 20, 0, 110)
        trail.add_color_stop_rgba(0, 0.4, 0.28, 0.15, 0.38)
        trail.add_color_stop_rgba(1, 0.4, 0.28, 0.15, 0.0)
        cr.set_source(trail)
        cr.fill()
        if size >= 128:
            for yy in range(22, 110, 8):
                cr.rectangle(tx - 6, yy, 12, 2.6)
                cr.set_source_rgba(0.36, 0.25, 0.13, 0.45 * (1 - (yy - 20) / 95))
                cr.fill()
    cr.restore()

    # hull and turret drawn once into a group: it also gives the shadow and the line round
    # (a group keeps the transformation it was drawn with: pop_group restores it)
    cr.push_group()
    cr.translate(cx, cy)
    cr.rotate(heading)
    cr.scale(tank_scale, tank_scale)
    cr.translate(-HULL_W / 2, -HULL_H / 2)
    draw_hull(cr, 0)
    hull = cr.pop_group()

    cr.push_group()
    cr.translate(cx, cy)
    cr.rotate(aim)
    cr.scale(tank_scale * TURRET_SCALE, tank_scale * TURRET_SCALE)
    cr.translate(-PIVOT[0], -PIVOT[1])
    draw_turret(cr, recoil)
    turret = cr.pop_group()

    cr.save()
    cr.identity_matrix()
    line = max(1.0, size / 96.0)           # pixels: bold where the icon is small
    _shadow(cr, hull, 4 * size / 128, 5 * size / 128, 0.35)
    _silhouette_line(cr, hull, line, (0.13, 0.12, 0.07, 0.9))
    cr.set_source(hull)
    cr.paint()
    _shadow(cr, turret, 6 * size / 128, 7 * size / 128, 0.3)
    _silhouette_line(cr, turret, line, (0.13, 0.12, 0.07, 0.9))
    cr.set_source(turret)
    cr.paint()
    cr.restore()

    # the flash just past the muzzle brake
    reach = (PIVOT[1] - 5 - recoil + 3) * TURRET_SCALE * tank_scale
    fx = cx + math.sin(aim) * reach
    fy = cy - math.cos(aim) * reach
    # at the small sizes a true-scale flash is a speck: it grows there
    _flash(cr, fx, fy, aim - math.pi / 2, 1.0 + 0.3 * smoothstep(128, 48, size))
    cr.restore()

    # the tile's rim: a dark edge that holds it apart from any desktop, a lit inner line
    rim = max(2.0 * k, 4.0)
    rounded_rect(cr, TILE_INSET + rim / 2, TILE_INSET + rim / 2, GRID - 2 * TILE_INSET - rim,
                 GRID - 2 * TILE_INSET - rim, TILE_RADIUS - rim / 2)
    cr.set_source_rgba(*RIM, 1)
    cr.set_line_width(rim)
    cr.stroke()
    inner = max(1.0 * k, 2.0)
    rounded_rect(cr, TILE_INSET + rim + inner / 2, TILE_INSET + rim + inner / 2,
                 GRID - 2 * TILE_INSET - 2 * rim - inner, GRID - 2 * TILE_INSET - 2 * rim - inner,
                 TILE_RADIUS - rim - inner / 2)
    cr.set_source_rgba(1, 0.95, 0.82, 0.35)
    cr.set_line_width(inner)
    cr.stroke()
    return surface_to_rgba(surf)


def write(out):
    for size in SIZES:
        save_rgba(icon(size), os.path.join(out, "vornheld-%d.png" % size))


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--out", help="the folder to write the icons into")
    ap.add_argument("--sizes", action="store_true",
                    help="print the sizes drawn, for the build's install rules, and stop")
    args = ap.parse_args()
    if args.sizes:
        print(";".join(str(s) for s in SIZES))
        return
    if not args.out:
        ap.error("--out is required")
    os.makedirs(args.out, exist_ok=True)
    write(args.out)


if __name__ == "__main__":
    main()
