"""Light, fire, smoke and energy: explosions, flames, smoke, dust, beams and the nuclear cloud.

Everything here is soft and translucent: radial falloffs shaped by noise, so the game's
tint fades and scales blend them over the field.
"""
import math
import os

import numpy as np

from common import canvas, grid, rng, save_rgba, smoothstep, surface_to_rgba, value_noise, \
    write_animations

FIRE_RAMP = [  # heat -> colour
    (0.0, (0.22, 0.18, 0.16)),
    (0.25, (0.55, 0.16, 0.05)),
    (0.5, (0.95, 0.42, 0.08)),
    (0.75, (1.0, 0.78, 0.3)),
    (1.0, (1.0, 0.98, 0.85)),
]


def ramp(t, stops):
    t = np.clip(t, 0, 1)
    out = np.zeros(t.shape + (3,))
    for (t0, c0), (t1, c1) in zip(stops[:-1], stops[1:]):
        m = (t >= t0) & (t <= t1)
        f = ((t - t0) / (t1 - t0))[..., None]
        out = np.where(m[..., None], np.array(c0) * (1 - f) + np.array(c1) * f, out)
    return out


def _edge_fade(rad):
    """Zero alpha at and beyond the inscribed circle, so no square edge ever shows."""
    return smoothstep(0.97, 0.84, rad)


def _polar(size):
    xs, ys = grid(size, size)
    c = size / 2
    dx, dy = (xs - c) / c, (ys - c) / c
    return dx, dy, np.sqrt(dx * dx + dy * dy), np.arctan2(dy, dx)


def explosion(n):
    size = 96
    r = rng("explosion%d" % n)
    dx, dy, rad, ang = _polar(size)
    turb = value_noise(size, size, 22, r, octaves=4) - 0.5
    if n == 2:
        # several billows merged into one ragged fireball
        lobes = np.zeros_like(rad)
        for _ in range(6):
            a, d = r.uniform(0, 2 * math.pi), r.uniform(0.15, 0.4)
            cx, cy = math.cos(a) * d, math.sin(a) * d
            lobes = np.maximum(lobes, 1 - np.sqrt((dx - cx) ** 2 + (dy - cy) ** 2) / 0.55)
        body = np.maximum(lobes, 1 - rad / 0.6)
        dist = 1 - body
    else:
        dist = rad
    edge = dist + turb * 0.45
    shape = smoothstep(0.95, 0.45, edge)
    heat = smoothstep(0.85, 0.05, dist + turb * 0.6)
    if n == 3:
        # bright streaks of flying embers
        rays = np.clip(np.sin(ang * 13 + turb * 5), 0, 1) ** 8 * smoothstep(1.0, 0.4, rad)
        shape = np.maximum(shape, rays * 0.8)
        heat = np.maximum(heat, rays * 0.7)
    rgb = ramp(heat, FIRE_RAMP)
    alpha = shape * (0.45 + 0.55 * smoothstep(0.1, 0.6, heat)) * _edge_fade(rad)
    return np.dstack([rgb, alpha.clip(0, 1)])


def flame(n):
    size = 64
    r = rng("flame%d" % n)
    dx, dy, rad, ang = _polar(size)
    turb = value_noise(size, size, 14, r, octaves=3) - 0.5
    shape = smoothstep(0.95, 0.35, rad + turb * 0.55)
    heat = smoothstep(0.85, 0.0, rad + turb * 0.5) * [1.0, 0.9, 1.1][n - 1]
    rgb = ramp(0.35 + heat * 0.65, FIRE_RAMP)
    alpha = shape * (0.5 + 0.5 * heat) * _edge_fade(rad)
    return np.dstack([rgb, alpha.clip(0, 1)])




def smoke_frames(count=10):
    """A round puff of billows that spreads, thins and pales as it plays."""
    size = 128
    r = rng("smoke")
    dx, dy, rad, _ = _polar(size)
    noise_a = value_noise(size, size, 18, r, octaves=4) - 0.5
    noise_b = value_noise(size, size, 18, r, octaves=4) - 0.5
    ring = [(k * 2 * math.pi / 9 + r.uniform(-0.25, 0.25), r.uniform(0.8, 1.2)) for k in range(9)]
    frames = []
    for i in range(count):
        t = i / (count - 1)
        big = 0.36 + 0.2 * t
        dens = np.exp(-(rad / big) ** 2) * 1.2
        light = dens * (-(dx + dy) / big)
        for a, s in ring:
            cx, cy = math.cos(a) * big * 0.75, math.sin(a) * big * 0.75
            ddx, ddy = dx - cx, dy - cy
            rr = big * 0.42 * s
            g = np.exp(-(ddx * ddx + ddy * ddy) / (rr * rr)) * 0.8
            dens = dens + g
            light = light + g * (-(ddx + ddy) / rr)
        turb = noise_a * (1 - t) + noise_b * t
        dens = dens * (1 + turb * (1.1 + 0.5 * t))
        alpha = smoothstep(0.08, 1.0, dens) * (0.88 - 0.38 * t) * _edge_fade(rad)
        shade_v = (0.56 + 0.14 * np.clip(light / np.maximum(dens, 1e-3), -1, 1) + 0.12 * t
                   + turb * 0.22)
        grey = np.dstack([shade_v, shade_v * 0.98, shade_v * 0.95])
        frames.append(np.dstack([grey.clip(0, 1), alpha.clip(0, 1)]))
    return frames


def dust():
    size = 128
    r = rng("dust")
    dx, dy, rad, _ = _polar(size)
    turb = value_noise(size, size, 30, r, octaves=4) - 0.5
    dens = smoothstep(1.0, 0.1, rad + turb * 0.6)
    light = 0.82 - 0.08 * (dx + dy) + turb * 0.1
    rgb = np.dstack([0.95 * light, 0.82 * light, 0.6 * light])
    return np.dstack([rgb.clip(0, 1), (dens * 0.75 * _edge_fade(rad)).clip(0, 1)])


def muzzle_light():
    size = 64
    dx, dy, rad, ang = _polar(size)
    glow = np.exp(-(rad / 0.42) ** 2)
    core = np.exp(-(rad / 0.15) ** 2)
    alpha = np.clip(glow * 0.9 + core * 0.1, 0, 1) * smoothstep(1.0, 0.8, rad)
    rgb = np.dstack([np.ones_like(rad), 0.85 + 0.15 * core, 0.55 + 0.45 * core])
    return np.dstack([rgb, alpha])


def nuke_cloud():
    w, h = 512, 384
    r = rng("nukecloud")
    xs, ys = grid(w, h)
    dx, dy = (xs - w / 2) / (w / 2), (ys - h / 2) / (h / 2)
    rad = np.sqrt(dx * dx + dy * dy)
    billow = value_noise(w, h, 140, r, octaves=5, persistence=0.5)
    fine = value_noise(w, h, 30, r, octaves=3) - 0.5
    heat = smoothstep(1.3, 0.0, rad + (billow - 0.5) * 0.9) * 0.85 + fine * 0.1
    gy, gx = np.gradient(billow)
    lit = 1 + 14 * (gx + gy)
    rgb = ramp(heat, [(0.0, (0.25, 0.12, 0.08)), (0.35, (0.6, 0.22, 0.06)),
                      (0.6, (0.95, 0.5, 0.12)), (0.85, (1.0, 0.82, 0.45)),
                      (1.0, (1.0, 0.97, 0.88))]) * lit[..., None]
    alpha = 0.7 + 0.18 * smoothstep(1.2, 0.2, rad) + fine * 0.06
    return np.dstack([rgb.clip(0, 1), alpha.clip(0, 0.92)])


def laser():
    w, h = 256, 32
    xs, ys = grid(w, h)
    dy = np.abs(ys - h / 2)
    glow = np.exp(-(dy / 6.0) ** 2)
    core = np.exp(-(dy / 1.8) ** 2)
    ends = smoothstep(0, 6, xs) * smoothstep(w, w - 24, xs)
    pulse = 1 + 0.08 * np.sin(xs / w * 2 * math.pi * 6)
    alpha = np.clip(glow * 0.75 * pulse + core, 0, 1) * ends
    rgb = np.dstack([np.ones_like(xs), 0.15 + 0.85 * core, 0.12 + 0.85 * core])
    return np.dstack([rgb.clip(0, 1), alpha])


def _bolt_points(r, x0, y0, x1, y1, amp, depth):
    pts = [(x0, y0), (x1, y1)]
    for _ in range(depth):
        out = [pts[0]]
        for (ax, ay), (bx, by) in zip(pts[:-1], pts[1:]):
            out.append(((ax + bx) / 2 + r.uniform(-amp, amp) * 0.3,
                        (ay + by) / 2 + r.uniform(-amp, amp)))
            out.append((bx, by))
        pts = out
        amp *= 0.55
    return pts


def zap(n):
    w, h = 256, 32
    r = rng("zap%d" % n)
    surf, cr = canvas(w, h)
    main = _bolt_points(r, 0, h / 2, w, h / 2, 12, 6)
    main = [(x, min(max(y, 7), h - 7)) for x, y in main]
    branches = []
    for _ in range(2 + n):
        i = r.integers(4, len(main) - 12)
        bx, by = main[i]
        ex = bx + r.uniform(20, 50)
        ey = min(max(by + r.choice([-1, 1]) * r.uniform(6, 11), 6), h - 6)
        branches.append(_bolt_points(r, bx, by, ex, ey, 5, 3))
    for width, rgba in ((7, (0.25, 0.45, 1.0, 0.22)), (3.5, (0.45, 0.8, 1.0, 0.6)),
                        (1.3, (0.95, 1.0, 1.0, 1.0))):
        for pts, scale in [(main, 1.0)] + [(b, 0.6) for b in branches]:
            cr.move_to(*pts[0])
            for p in pts[1:]:
                cr.line_to(*p)
            cr.set_source_rgba(*rgba)
            cr.set_line_width(width * scale)
            cr.set_line_join(1)
            cr.set_line_cap(1)
            cr.stroke()
    return surface_to_rgba(surf)


def write(gfx):
    for n in range(1, 4):
        save_rgba(explosion(n), os.path.join(gfx, "Explosion%d.png" % n))
        save_rgba(flame(n), os.path.join(gfx, "Flame%d.png" % n))
        save_rgba(zap(n), os.path.join(gfx, "Zap%d.png" % n))
    save_rgba(laser(), os.path.join(gfx, "Laser.png"))
    save_rgba(muzzle_light(), os.path.join(gfx, "TankShootLight.png"))
    save_rgba(dust(), os.path.join(gfx, "Dust.png"))
    save_rgba(nuke_cloud(), os.path.join(gfx, "NukeCloud.png"))
    # one puff, played once; the game starts each puff on one of its first five frames
    write_animations(os.path.join(gfx, "Smoke"), [("Puff", 0.08, 0, 0, smoke_frames())])
