"""Crate, projectiles, HUD pictures, weapon icons, the controls panel and the placeholder."""
import math
import os

import cairo

from common import canvas, hexrgb, lit_fill, outline, rng, rounded_rect, save_surface, shade
from fonts import FAMILY

WOOD = hexrgb("#b0834a")
WOOD_DARK = hexrgb("#6e4c26")
METAL = hexrgb("#6d6a62")
AMBER = (1.0, 0.8, 0.35)
OFF_WHITE = (0.96, 0.94, 0.88)


def missing():
    """Magenta and black checks with a white cross: impossible to mistake for real art."""
    surf, cr = canvas(64, 64)
    for i in range(8):
        for j in range(8):
            cr.set_source_rgb(1, 0, 1) if (i + j) % 2 == 0 else cr.set_source_rgb(0, 0, 0)
            cr.rectangle(i * 8, j * 8, 8, 8)
            cr.fill()
    for w, c in ((7, (0, 0, 0)), (3, (1, 1, 1))):
        cr.move_to(6, 6)
        cr.line_to(58, 58)
        cr.move_to(58, 6)
        cr.line_to(6, 58)
        cr.set_source_rgb(*c)
        cr.set_line_width(w)
        cr.stroke()
    return surf


def write_missing(out):
    save_surface(missing(), os.path.join(out, "Missing.png"))


def box():
    surf, cr = canvas(64, 64)
    r = rng("box")
    rounded_rect(cr, 3, 3, 58, 58, 3)
    lit_fill(cr, WOOD, 3, 3, 61, 61, 0.2, -0.3)
    outline(cr, shade(WOOD_DARK, -0.3), 1.2)
    # planks with grain between the frame boards
    for i in range(4):
        y = 10 + i * 11.2
        cr.rectangle(10, y, 44, 10.4)
        lit_fill(cr, shade(WOOD, r.uniform(-0.08, 0.08)), 10, y, 54, y + 10, 0.12, -0.15)
        cr.new_path()
        for _ in range(3):
            gy = y + r.uniform(2, 8.5)
            cr.move_to(10, gy)
            cr.curve_to(24, gy + r.uniform(-1, 1), 40, gy + r.uniform(-1, 1), 54, gy)
            cr.set_source_rgba(*WOOD_DARK, 0.35)
            cr.set_line_width(0.6)
            cr.stroke()
        cr.rectangle(10, y + 10.4, 44, 0.8)
        cr.set_source_rgba(*shade(WOOD_DARK, -0.4), 0.9)
        cr.fill()
    # frame boards and a diagonal brace
    for x, y, w, h in ((3, 3, 58, 7), (3, 54, 58, 7), (3, 3, 7, 58), (54, 3, 7, 58)):
        cr.rectangle(x, y, w, h)
        lit_fill(cr, shade(WOOD, -0.05), x, y, x + w, y + h, 0.25, -0.25)
        outline(cr, WOOD_DARK, 0.7, 0.7)
    cr.move_to(10, 16)
    cr.line_to(16, 10)
    cr.line_to(54, 48)
    cr.line_to(48, 54)
    cr.close_path()
    lit_fill(cr, shade(WOOD, 0.02), 10, 10, 54, 54, 0.25, -0.25)
    outline(cr, WOOD_DARK, 0.7, 0.7)
    # metal corner brackets with rivets
    for cx, cy, sx, sy in ((3, 3, 1, 1), (61, 3, -1, 1), (3, 61, 1, -1), (61, 61, -1, -1)):
        cr.move_to(cx, cy)
        cr.line_to(cx + 12 * sx, cy)
        cr.line_to(cx + 12 * sx, cy + 4 * sy)
        cr.line_to(cx + 4 * sx, cy + 4 * sy)
        cr.line_to(cx + 4 * sx, cy + 12 * sy)
        cr.line_to(cx, cy + 12 * sy)
        cr.close_path()
        lit_fill(cr, METAL, cx, cy, cx + 12 * sx, cy + 12 * sy, 0.35, -0.3)
        outline(cr, shade(METAL, -0.6), 0.6)
        cr.arc(cx + 2 * sx, cy + 2 * sy, 0.9, 0, 2 * math.pi)
        cr.set_source_rgba(*shade(METAL, 0.5), 1)
        cr.fill()
    # a stencilled supply star in the middle
    _star(cr, 32, 32, 9, 3.8)
    cr.set_source_rgba(0.18, 0.14, 0.08, 0.55)
    cr.fill()
    return surf


def _star(cr, cx, cy, ro, ri):
    for i in range(10):
        a = -math.pi / 2 + i * math.pi / 5
        rr = ro if i % 2 == 0 else ri
        (cr.move_to if i == 0 else cr.line_to)(cx + math.cos(a) * rr, cy + math.sin(a) * rr)
    cr.close_path()


def _rocket(cr, body, nose, fins, stripe=None, glow=True):
    """A rocket in a 10 x 24 box pointing up (-y); the caller sets the transform."""
    if glow:
        g = cairo.RadialGradient(5, 22, 0, 5, 22, 4)
        g.add_color_stop_rgba(0, 1, 0.95, 0.7, 1)
        g.add_color_stop_rgba(0.5, 1, 0.6, 0.15, 0.6)
        g.add_color_stop_rgba(1, 1, 0.4, 0.1, 0)
        cr.set_source(g)
        cr.arc(5, 22, 4, 0, 2 * math.pi)
        cr.fill()
    # fins
    cr.move_to(2.5, 14)
    cr.line_to(0.3, 19.5)
    cr.line_to(9.7, 19.5)
    cr.line_to(7.5, 14)
    cr.close_path()
    lit_fill(cr, fins, 0, 14, 10, 20, 0.3, -0.3)
    cr.new_path()
    # body
    rounded_rect(cr, 3, 6, 4, 14, 1)
    lit_fill(cr, body, 3, 0, 7, 0, 0.4, -0.35)
    cr.new_path()
    if stripe:
        cr.rectangle(3, 10, 4, 2)
        cr.set_source_rgba(*stripe, 1)
        cr.fill()
    # nose cone
    cr.move_to(3, 6.5)
    cr.curve_to(3, 3, 4.2, 1, 5, 0.5)
    cr.curve_to(5.8, 1, 7, 3, 7, 6.5)
    cr.close_path()
    lit_fill(cr, nose, 3, 0, 7, 0, 0.4, -0.35)
    cr.new_path()


def missile(homing):
    surf, cr = canvas(10, 24)
    if homing:
        _rocket(cr, hexrgb("#c8362b"), hexrgb("#d8e4ea"), hexrgb("#7a1d16"), hexrgb("#f2efe6"))
    else:
        _rocket(cr, hexrgb("#e9e4d4"), hexrgb("#4f5a2c"), hexrgb("#4f5a2c"))
    return surf


def target():
    surf, cr = canvas(64, 64)
    red = (1.0, 0.22, 0.15)
    for width, rgba in ((5.0, (0, 0, 0, 0.6)), (2.6, red + (1,))):
        cr.set_line_width(width)
        cr.set_source_rgba(*rgba)
        cr.arc(32, 32, 19, 0, 2 * math.pi)
        cr.stroke()
        for a in range(4):
            ang = a * math.pi / 2
            cr.move_to(32 + math.cos(ang) * 11, 32 + math.sin(ang) * 11)
            cr.line_to(32 + math.cos(ang) * 29, 32 + math.sin(ang) * 29)
        cr.set_line_cap(cairo.LINE_CAP_ROUND)
        cr.stroke()
    cr.arc(32, 32, 3, 0, 2 * math.pi)
    cr.set_source_rgba(0, 0, 0, 0.6)
    cr.fill()
    cr.arc(32, 32, 1.8, 0, 2 * math.pi)
    cr.set_source_rgba(*red, 1)
    cr.fill()
    return surf


def weapon_frame():
    surf, cr = canvas(64, 64)
    rounded_rect(cr, 2, 2, 60, 60, 9)
    g = cairo.LinearGradient(2, 2, 62, 62)
    g.add_color_stop_rgba(0, 0.16, 0.17, 0.12, 0.72)
    g.add_color_stop_rgba(1, 0.06, 0.06, 0.05, 0.78)
    cr.set_source(g)
    cr.fill_preserve()
    g = cairo.LinearGradient(2, 2, 62, 62)
    g.add_color_stop_rgba(0, 0.93, 0.84, 0.6, 1)
    g.add_color_stop_rgba(0.5, 0.62, 0.55, 0.36, 1)
    g.add_color_stop_rgba(1, 0.3, 0.26, 0.16, 1)
    cr.set_source(g)
    cr.set_line_width(3)
    cr.stroke()
    rounded_rect(cr, 5.5, 5.5, 53, 53, 6.5)
    cr.set_source_rgba(0, 0, 0, 0.5)
    cr.set_line_width(1)
    cr.stroke()
    return surf


def times_sign():
    surf, cr = canvas(64, 64)
    for width, rgba in ((9, (0, 0, 0, 0.85)), (5, (1, 1, 1, 1))):
        cr.move_to(22, 22)
        cr.line_to(42, 42)
        cr.move_to(42, 22)
        cr.line_to(22, 42)
        cr.set_line_cap(cairo.LINE_CAP_ROUND)
        cr.set_line_width(width)
        cr.set_source_rgba(*rgba)
        cr.stroke()
    return surf


def _glow_line(cr, pts, layers):
    for width, rgba in layers:
        cr.move_to(*pts[0])
        for p in pts[1:]:
            cr.line_to(*p)
        cr.set_line_width(width)
        cr.set_line_cap(cairo.LINE_CAP_ROUND)
        cr.set_line_join(cairo.LINE_JOIN_ROUND)
        cr.set_source_rgba(*rgba)
        cr.stroke()


def _icon_rocket(cr, homing):
    cr.save()
    cr.translate(32, 32)
    cr.rotate(math.radians(45))
    cr.scale(1.9, 1.9)
    cr.translate(-5, -12)
    if homing:
        _rocket(cr, hexrgb("#c8362b"), hexrgb("#d8e4ea"), hexrgb("#7a1d16"), hexrgb("#f2efe6"))
    else:
        _rocket(cr, hexrgb("#e9e4d4"), hexrgb("#4f5a2c"), hexrgb("#4f5a2c"))
    cr.restore()


def icon(name):
    surf, cr = canvas(64, 64)
    if name == "Missile":
        _icon_rocket(cr, False)
    elif name == "HomingMissile":
        _icon_rocket(cr, True)
        cr.arc(44, 20, 8, 0, 2 * math.pi)
        cr.set_line_width(2)
        cr.set_source_rgba(1, 0.3, 0.2, 1)
        cr.stroke()
        for a in range(4):
            ang = a * math.pi / 2
            cr.move_to(44 + math.cos(ang) * 5, 20 + math.sin(ang) * 5)
            cr.line_to(44 + math.cos(ang) * 11, 20 + math.sin(ang) * 11)
        cr.stroke()
    elif name == "Flamethrower":
        # nozzle at the lower left, a tongue of fire toward the upper right
        for (cx, cy, rad, c0, c1) in ((36, 28, 15, (1, 0.55, 0.1, 0.95), (0.8, 0.15, 0.05, 0)),
                                      (33, 31, 10, (1, 0.85, 0.35, 1), (1, 0.5, 0.1, 0)),
                                      (29, 35, 5, (1, 1, 0.85, 1), (1, 0.85, 0.4, 0))):
            g = cairo.RadialGradient(cx, cy, 0, cx, cy, rad)
            g.add_color_stop_rgba(0, *c0)
            g.add_color_stop_rgba(0.6, *c0)
            g.add_color_stop_rgba(1, *c1)
            cr.set_source(g)
            cr.arc(cx, cy, rad, 0, 2 * math.pi)
            cr.fill()
        cr.save()
        cr.translate(20, 44)
        cr.rotate(math.radians(-45))
        rounded_rect(cr, -12, -3.5, 16, 7, 2)
        lit_fill(cr, hexrgb("#5a5a55"), -12, -3.5, -12, 3.5, 0.4, -0.35)
        outline(cr, (0.1, 0.1, 0.1), 1)
        rounded_rect(cr, 3, -4.5, 4, 9, 1)
        lit_fill(cr, hexrgb("#3b3b38"), 3, -4.5, 3, 4.5, 0.4, -0.3)
        cr.new_path()
        cr.restore()
    elif name == "ZapGun":
        bolt = [(38, 10), (22, 33), (32, 33), (24, 54), (44, 27), (33, 27), (42, 10)]
        cr.move_to(*bolt[0])
        for p in bolt[1:]:
            cr.line_to(*p)
        cr.close_path()
        cr.set_line_join(cairo.LINE_JOIN_ROUND)
        cr.set_source_rgba(0.3, 0.6, 1, 0.45)
        cr.set_line_width(6)
        cr.stroke_preserve()
        g = cairo.LinearGradient(22, 10, 44, 54)
        g.add_color_stop_rgba(0, 0.85, 1, 1, 1)
        g.add_color_stop_rgba(1, 0.35, 0.75, 1, 1)
        cr.set_source(g)
        cr.fill_preserve()
        cr.set_source_rgba(0.05, 0.15, 0.35, 1)
        cr.set_line_width(1.2)
        cr.stroke()
    elif name == "LaserGun":
        _glow_line(cr, [(22, 42), (52, 12)],
                   [(9, (1, 0.15, 0.1, 0.3)), (5, (1, 0.3, 0.2, 0.8)), (2, (1, 0.95, 0.9, 1))])
        cr.save()
        cr.translate(20, 44)
        cr.rotate(math.radians(-45))
        rounded_rect(cr, -10, -5, 14, 10, 3)
        lit_fill(cr, hexrgb("#6c7078"), -10, -5, -10, 5, 0.45, -0.35)
        outline(cr, (0.1, 0.1, 0.12), 1)
        cr.arc(4, 0, 3, 0, 2 * math.pi)
        cr.set_source_rgba(1, 0.35, 0.25, 1)
        cr.fill()
        cr.restore()
    elif name == "NuclearMissile":
        cr.arc(32, 32, 19, 0, 2 * math.pi)
        lit_fill(cr, hexrgb("#f3c81b"), 13, 13, 51, 51, 0.3, -0.25)
        outline(cr, (0.1, 0.08, 0.02), 2)
        cr.set_source_rgba(0.1, 0.08, 0.02, 1)
        for k in range(3):
            a0 = math.radians(-90 + 120 * k - 30)
            a1 = math.radians(-90 + 120 * k + 30)
            cr.move_to(32 + math.cos(a0) * 5.5, 32 + math.sin(a0) * 5.5)
            cr.arc(32, 32, 16, a0, a1)
            cr.arc_negative(32, 32, 5.5, a1, a0)
            cr.close_path()
            cr.fill()
        cr.arc(32, 32, 3.2, 0, 2 * math.pi)
        cr.fill()
    return surf


# Boost has a line of its own: beside driving it made the picture so wide that it
# met the Game Over title.
CONTROLS = [
    (("W A S D", "drive"),),
    (("Shift", "boost"),),
    (("Left button", "machine gun"),),
    (("Right button", "weapon"),),
    (("Wheel, Ctrl/Alt, 1-6", "choose"),),
    (("Esc", "quit"),),
]


def controls(font_path):
    # The size and letters screens/controls_hint.h and .cpp draw a picture for other keys at.
    w, h = 236, 146
    surf, cr = canvas(w, h)
    rounded_rect(cr, 1.5, 1.5, w - 3, h - 3, 8)
    cr.set_source_rgba(0.07, 0.06, 0.04, 0.66)
    cr.fill_preserve()
    cr.set_source_rgba(0.85, 0.72, 0.45, 0.9)
    cr.set_line_width(1.5)
    cr.stroke()
    if not os.path.exists(font_path):
        raise SystemExit("datagen: the game font must be written before Controls.png")
    cr.select_font_face(FAMILY, cairo.FONT_SLANT_NORMAL, cairo.FONT_WEIGHT_BOLD)
    cr.set_font_size(17.5)
    fo = cairo.FontOptions()
    fo.set_antialias(cairo.ANTIALIAS_GRAY)
    fo.set_hint_style(cairo.HINT_STYLE_SLIGHT)
    cr.set_font_options(fo)
    y = 25
    for line in CONTROLS:
        x = 11
        for key, what in line:
            for text, colour in ((key, AMBER), ("  " + what, OFF_WHITE)):
                cr.move_to(x + 1, y + 1)
                cr.set_source_rgba(0, 0, 0, 0.8)
                cr.show_text(text)
                cr.move_to(x, y)
                cr.set_source_rgb(*colour)
                cr.show_text(text)
                x += cr.text_extents(text).x_advance
            x += 16
        y += 22
    return surf


def write(gfx, font_path):
    save_surface(box(), os.path.join(gfx, "Box.png"))
    save_surface(missile(False), os.path.join(gfx, "Missile.png"))
    save_surface(missile(True), os.path.join(gfx, "HomingMissile.png"))
    save_surface(target(), os.path.join(gfx, "Target.png"))
    save_surface(weapon_frame(), os.path.join(gfx, "Weapon.png"))
    save_surface(times_sign(), os.path.join(gfx, "X.png"))
    save_surface(controls(font_path), os.path.join(gfx, "Controls.png"))
    for name in ("Missile", "HomingMissile", "Flamethrower", "ZapGun", "LaserGun",
                 "NuclearMissile"):
        save_surface(icon(name), os.path.join(gfx, "Weapons", name + ".png"))
