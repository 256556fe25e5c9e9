"""Shared helpers for the data generator: surfaces, seeded noise, file writing."""
import math
import os
import zlib

import cairo
import numpy as np
from PIL import Image


def rng(name):
    """A generator seeded from a name, so every asset has its own stable noise."""
    return np.random.default_rng(zlib.crc32(name.encode()))


def canvas(w, h):
    surf = cairo.ImageSurface(cairo.FORMAT_ARGB32, w, h)
    cr = cairo.Context(surf)
    cr.set_antialias(cairo.ANTIALIAS_BEST)
    return surf, cr


def surface_to_rgba(surf):
    """Cairo ARGB32 (premultiplied BGRA) -> float RGBA array, straight alpha."""
    surf.flush()
    h, w, stride = surf.get_height(), surf.get_width(), surf.get_stride()
    buf = np.frombuffer(surf.get_data(), np.uint8).reshape(h, stride // 4, 4)[:, :w, :]
    b, g, r, a = [buf[..., i].astype(np.float64) / 255.0 for i in range(4)]
    safe = np.where(a > 0, a, 1.0)
    return np.dstack([r / safe, g / safe, b / safe, a]).clip(0, 1)


def rgba_to_surface(arr):
    h, w = arr.shape[:2]
    a = arr[..., 3:4].clip(0, 1)
    pre = np.concatenate([arr[..., :3].clip(0, 1) * a, a], axis=2)
    bgra = (pre[..., [2, 1, 0, 3]] * 255 + 0.5).astype(np.uint8)
    surf = cairo.ImageSurface(cairo.FORMAT_ARGB32, w, h)
    stride = surf.get_stride()
    data = np.zeros((h, stride // 4, 4), np.uint8)
    data[:, :w, :] = bgra
    surf.get_data()[:] = data.tobytes()
    surf.mark_dirty()
    return surf


def save_rgba(arr, path):
    """Writes a float RGBA array as an 8-bit PNG; fully transparent pixels get colour 0."""
    os.makedirs(os.path.dirname(path), exist_ok=True)
    arr = np.asarray(arr, np.float64).clip(0, 1)
    out = (arr * 255 + 0.5).astype(np.uint8)
    out[out[..., 3] == 0] = 0
    Image.fromarray(out, "RGBA").save(path, optimize=False, compress_level=9)


def save_surface(surf, path):
    save_rgba(surface_to_rgba(surf), path)


def grid(w, h):
    """Pixel-centre coordinates."""
    ys, xs = np.mgrid[0:h, 0:w].astype(np.float64)
    return xs + 0.5, ys + 0.5


def value_noise(w, h, cell, r, octaves=4, persistence=0.5, wrap=False):
    """Smooth noise in [0, 1]: bilinear-interpolated random lattices summed over octaves."""
    total = np.zeros((h, w))
    amp, norm = 1.0, 0.0
    for o in range(octaves):
        c = max(cell / (2 ** o), 1.0)
        gw, gh = int(math.ceil(w / c)) + 2, int(math.ceil(h / c)) + 2
        if wrap:
            gw, gh = max(int(round(w / c)), 1), max(int(round(h / c)), 1)
        lattice = r.random((gh, gw))
        xs, ys = grid(w, h)
        if wrap:
            fx, fy = xs / w * gw, ys / h * gh
        else:
            fx, fy = xs / c, ys / c
        x0, y0 = np.floor(fx).astype(int), np.floor(fy).astype(int)
        tx, ty = fx - x0, fy - y0
        tx, ty = tx * tx * (3 - 2 * tx), ty * ty * (3 - 2 * ty)
        if wrap:
            x1, y1 = (x0 + 1) % gw, (y0 + 1) % gh
            x0, y0 = x0 % gw, y0 % gh
        else:
            x1, y1 = x0 + 1, y0 + 1
        v = (lattice[y0, x0] * (1 - tx) * (1 - ty) + lattice[y0, x1] * tx * (1 - ty)
             + lattice[y1, x0] * (1 - tx) * ty + lattice[y1, x1] * tx * ty)
        total += v * amp
        norm += amp
        amp *= persistence
    return total / norm


def smoothstep(e0, e1, x):
    t = np.clip((x - e0) / (e1 - e0), 0, 1)
    return t * t * (3 - 2 * t)


def hexrgb(s):
    s = s.lstrip("#")
    return tuple(int(s[i:i + 2], 16) / 255.0 for i in (0, 2, 4))


def write_animations(directory, animations):
    """animations: list of (name, speed, loop, bounce, frames); frames are float RGBA arrays.

    Frame files are zero-padded so name order is playing order; every field of a line
    is followed by a space, as the game's reader only counts a field that a space ends.
    """
    os.makedirs(directory, exist_ok=True)
    lines = []
    for name, speed, loop, bounce, frames in animations:
        sub = os.path.join(directory, name)
        os.makedirs(sub, exist_ok=True)
        for f in os.listdir(sub):
            os.remove(os.path.join(sub, f))
        for i, frame in enumerate(frames):
            save_rgba(frame, os.path.join(sub, "%02d.png" % i))
        lines.append("%s %s %d %d \n" % (name, repr(float(speed)), int(loop), int(bounce)))
    with open(os.path.join(directory, "animations.txt"), "w", newline="\n") as f:
        f.writelines(lines)


def rounded_rect(cr, x, y, w, h, r):
    r = min(r, w / 2, h / 2)
    cr.new_sub_path()
    cr.arc(x + w - r, y + r, r, -math.pi / 2, 0)
    cr.arc(x + w - r, y + h - r, r, 0, math.pi / 2)
    cr.arc(x + r, y + h - r, r, math.pi / 2, math.pi)
    cr.arc(x + r, y + r, r, math.pi, 3 * math.pi / 2)
    cr.close_path()


def shade(rgb, k):
    """k > 0 lightens toward white, k < 0 darkens toward black."""
    if k >= 0:
        return tuple(c + (1 - c) * k for c in rgb)
    return tuple(c * (1 + k) for c in rgb)


def lit_fill(cr, rgb, x0, y0, x1, y1, light=0.22, dark=-0.3, alpha=1.0):
    """Fills the current path with a gradient lit from the upper left (x0, y0) toward the
    lower right (x1, y1), keeping the path."""
    g = cairo.LinearGradient(x0, y0, x1, y1)
    g.add_color_stop_rgba(0, *shade(rgb, light), alpha)
    g.add_color_stop_rgba(0.5, *rgb, alpha)
    g.add_color_stop_rgba(1, *shade(rgb, dark), alpha)
    cr.set_source(g)
    cr.fill_preserve()


def outline(cr, rgb, width=1.0, alpha=0.85):
    cr.set_source_rgba(*rgb, alpha)
    cr.set_line_width(width)
    cr.stroke()
