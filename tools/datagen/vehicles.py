"""The tank's hull and turret and the jeep, drawn from above as animation sets.

The tank points up (-y) in its bitmaps, the jeep down (+y). Light comes from the upper
left; the game draws the drop shadows itself, so none is baked in here.
"""
import math
import os

from common import canvas, hexrgb, lit_fill, outline, rounded_rect, shade, surface_to_rgba, \
    write_animations

OLIVE = hexrgb("#5d6b32")
OLIVE_DARK = hexrgb("#3c4620")
TRACK = hexrgb("#3a3631")
STEEL = hexrgb("#2a2824")
KHAKI = hexrgb("#e0cc98")
TYRE = hexrgb("#24221f")

HULL_W, HULL_H = 56, 68
TRACK_PERIOD = 8          # pixels between track links
TRACK_FRAMES = 8          # one pixel of tread travel per frame


def _track(cr, x, y, w, h, phase):
    """One track seen from above; its top run moves toward -y as phase grows."""
    rounded_rect(cr, x, y, w, h, 3.5)
    lit_fill(cr, TRACK, x, y, x + w, y + h, 0.15, -0.35)
    outline(cr, STEEL, 1.0)
    cr.save()
    rounded_rect(cr, x + 1, y + 1, w - 2, h - 2, 3)
    cr.clip()
    off = -phase % TRACK_PERIOD
    yy = y - TRACK_PERIOD + off
    while yy < y + h + TRACK_PERIOD:
        # a link: raised grouser bar with a lit upper edge
        cr.rectangle(x + 1, yy, w - 2, 3)
        cr.set_source_rgba(*shade(TRACK, -0.55), 1)
        cr.fill()
        cr.rectangle(x + 1, yy, w - 2, 1)
        cr.set_source_rgba(*shade(TRACK, 0.35), 1)
        cr.fill()
        yy += TRACK_PERIOD
    # centre guide horns
    cr.rectangle(x + w / 2 - 1, y, 2, h)
    cr.set_source_rgba(*shade(TRACK, 0.2), 0.6)
    cr.fill()
    cr.restore()


def hull_frame(phase):
    surf, cr = canvas(HULL_W, HULL_H)
    draw_hull(cr, phase)
    return surface_to_rgba(surf)


def draw_hull(cr, phase):
    """The hull on its HULL_W x HULL_H grid, into any context (the icon draws it too)."""
    _track(cr, 3, 3, 12, 62, phase)
    _track(cr, 41, 3, 12, 62, phase)
    # fenders over the inner edge of the tracks
    for fx in (12, 39):
        cr.rectangle(fx, 8, 5, 52)
        lit_fill(cr, OLIVE_DARK, fx, 8, fx + 5, 60, 0.2, -0.2)
        cr.new_path()
    # hull body with a sloped glacis at the front (top)
    cr.move_to(16, 11)
    cr.line_to(20, 6)
    cr.line_to(36, 6)
    cr.line_to(40, 11)
    cr.line_to(40, 61)
    cr.line_to(16, 61)
    cr.close_path()
    lit_fill(cr, OLIVE, 16, 6, 40, 61, 0.25, -0.3)
    outline(cr, OLIVE_DARK, 1.0)
    # glacis plate catches the light
    cr.move_to(17, 12)
    cr.line_to(20.5, 7)
    cr.line_to(35.5, 7)
    cr.line_to(39, 12)
    cr.close_path()
    cr.set_source_rgba(*shade(OLIVE, 0.25), 1)
    cr.fill()
    # headlights
    for hx in (19, 37):
        cr.arc(hx, 13.5, 1.5, 0, 2 * math.pi)
        cr.set_source_rgba(0.95, 0.92, 0.75, 1)
        cr.fill()
    # engine deck: grille slats at the rear (bottom)
    for i in range(4):
        cr.rectangle(20, 50 + i * 2.5, 16, 1.2)
        cr.set_source_rgba(*shade(OLIVE, -0.5), 0.9)
        cr.fill()
    # exhausts
    for ex in (18.5, 37.5):
        cr.arc(ex, 59, 1.6, 0, 2 * math.pi)
        cr.set_source_rgba(*STEEL, 1)
        cr.fill()
    # a stowed tow cable on the left fender, a jerrycan on the right
    cr.set_source_rgba(*shade(OLIVE_DARK, -0.3), 1)
    cr.set_line_width(1)
    cr.move_to(14.5, 20)
    cr.line_to(14.5, 44)
    cr.stroke()
    rounded_rect(cr, 38.5, 44, 3.5, 6, 0.8)
    lit_fill(cr, hexrgb("#6e6a3a"), 38.5, 44, 42, 50)
    cr.new_path()


TOP_W, TOP_H = 32, 64
PIVOT = (16, 46)


def turret_frame(recoil):
    """The turret about its ring at PIVOT, barrel pulled back by `recoil` pixels."""
    surf, cr = canvas(TOP_W, TOP_H)
    draw_turret(cr, recoil)
    return surface_to_rgba(surf)


def draw_turret(cr, recoil):
    """The turret on its TOP_W x TOP_H grid, into any context."""
    px, py = PIVOT
    # barrel (drawn first: the mantlet covers its root)
    top = 5 + recoil
    rounded_rect(cr, px - 2.5, top + 4, 5, py - top - 12, 1.5)
    lit_fill(cr, OLIVE, px - 2.5, 0, px + 2.5, 0, 0.3, -0.35)
    outline(cr, OLIVE_DARK, 0.8)
    # muzzle brake
    rounded_rect(cr, px - 3.5, top, 7, 6, 1.5)
    lit_fill(cr, OLIVE_DARK, px - 3.5, top, px + 3.5, top + 6, 0.3, -0.3)
    outline(cr, STEEL, 0.8)
    cr.rectangle(px - 1.2, top, 2.4, 1.2)
    cr.set_source_rgba(0.08, 0.08, 0.07, 1)
    cr.fill()
    # turret body: a rounded, slightly wedge-nosed casting over the ring
    cr.move_to(px - 9, py - 11)
    cr.curve_to(px - 4, py - 14, px + 4, py - 14, px + 9, py - 11)
    cr.curve_to(px + 14, py - 6, px + 14, py + 8, px + 10, py + 12)
    cr.curve_to(px + 5, py + 15, px - 5, py + 15, px - 10, py + 12)
    cr.curve_to(px - 14, py + 8, px - 14, py - 6, px - 9, py - 11)
    cr.close_path()
    lit_fill(cr, OLIVE, px - 12, py - 13, px + 12, py + 14, 0.3, -0.3)
    outline(cr, OLIVE_DARK, 1.0)
    # mantlet where the barrel enters
    rounded_rect(cr, px - 5, py - 15, 10, 6, 2)
    lit_fill(cr, OLIVE_DARK, px - 5, py - 15, px + 5, py - 9, 0.35, -0.2)
    outline(cr, STEEL, 0.7, 0.6)
    # commander's hatch and a periscope block
    cr.arc(px + 4, py + 3, 4, 0, 2 * math.pi)
    lit_fill(cr, OLIVE_DARK, px, py - 1, px + 8, py + 7, 0.35, -0.3)
    outline(cr, STEEL, 0.8, 0.7)
    cr.arc(px + 4, py + 3, 1.2, 0, 2 * math.pi)
    cr.set_source_rgba(*shade(OLIVE, 0.4), 1)
    cr.fill()
    rounded_rect(cr, px - 7, py - 2, 4, 5, 1)
    cr.set_source_rgba(0.15, 0.2, 0.22, 1)
    cr.fill()
    # bustle rack at the rear
    rounded_rect(cr, px - 7, py + 10, 14, 3.5, 1.2)
    cr.set_source_rgba(*shade(OLIVE_DARK, -0.25), 1)
    cr.fill()


# Drawn on a 34 x 52 grid and scaled down: a jeep of scale 1 is about 26 units wide,
# matching its bullet radius of 15 and ramming radius of 40.
JEEP_W, JEEP_H = 28, 42
JEEP_DRAW_SCALE = 0.8
WHEEL_FRAMES = 4


def _wheel(cr, x, y, phase):
    rounded_rect(cr, x, y, 6, 11, 2.5)
    lit_fill(cr, TYRE, x, y, x + 6, y + 11, 0.2, -0.3)
    cr.new_path()
    cr.save()
    rounded_rect(cr, x, y, 6, 11, 2.5)
    cr.clip()
    # tread blocks roll toward +y (the jeep's front) on the visible top of the tyre
    for k in range(-1, 5):
        yy = y + k * 3 + phase * 0.75
        cr.rectangle(x, yy, 6, 1)
        cr.set_source_rgba(*shade(TYRE, 0.35), 1)
        cr.fill()
    cr.restore()


def jeep_frame(phase):
    """Jeep seen from above, nose pointing down (+y)."""
    surf, cr = canvas(JEEP_W, JEEP_H)
    cr.translate(0.4, 0.2)
    cr.scale(JEEP_DRAW_SCALE, JEEP_DRAW_SCALE)
    for wx in (2, 26):
        for wy in (8, 34):
            _wheel(cr, wx, wy, phase)
    # body tub
    rounded_rect(cr, 6, 3, 22, 46, 4)
    lit_fill(cr, KHAKI, 6, 3, 28, 49, 0.2, -0.28)
    outline(cr, shade(KHAKI, -0.6), 1.0)
    # wheel arches / fenders
    for fx in (4.5, 25.5):
        rounded_rect(cr, fx, 32, 4, 14, 1.5)
        lit_fill(cr, shade(KHAKI, -0.08), fx, 32, fx + 4, 46, 0.2, -0.25)
        outline(cr, shade(KHAKI, -0.6), 0.7, 0.7)
    # bonnet at the front with a centre crease and grille
    rounded_rect(cr, 8, 32, 18, 15, 2.5)
    lit_fill(cr, shade(KHAKI, 0.05), 8, 32, 26, 47, 0.25, -0.2)
    cr.new_path()
    cr.move_to(17, 33)
    cr.line_to(17, 46)
    cr.set_source_rgba(*shade(KHAKI, -0.35), 0.6)
    cr.set_line_width(0.8)
    cr.stroke()
    for gx in range(10, 25, 3):
        cr.rectangle(gx, 47, 1.5, 1.5)
        cr.set_source_rgba(*shade(KHAKI, -0.6), 1)
        cr.fill()
    # headlights
    for hx in (9.5, 24.5):
        cr.arc(hx, 46.5, 1.5, 0, 2 * math.pi)
        cr.set_source_rgba(1, 0.97, 0.8, 1)
        cr.fill()
    # windscreen frame and glass
    rounded_rect(cr, 7.5, 28, 19, 4, 1)
    g_rgb = hexrgb("#5b7482")
    lit_fill(cr, g_rgb, 7.5, 28, 26.5, 32, 0.45, -0.2)
    outline(cr, shade(KHAKI, -0.65), 0.8)
    # open cabin: two seats
    for sx in (9, 19):
        rounded_rect(cr, sx, 19, 6, 7, 1.5)
        lit_fill(cr, hexrgb("#5a4a35"), sx, 19, sx + 6, 26, 0.25, -0.3)
        cr.new_path()
    # rear bed with a spare wheel on the tail
    rounded_rect(cr, 9, 6, 16, 11, 1.5)
    cr.set_source_rgba(*shade(KHAKI, -0.22), 1)
    cr.fill()
    cr.arc(17, 4.5, 3.2, 0, 2 * math.pi)
    lit_fill(cr, TYRE, 14, 1.5, 20, 7.5, 0.25, -0.2)
    cr.new_path()
    cr.arc(17, 4.5, 1.3, 0, 2 * math.pi)
    cr.set_source_rgba(*shade(KHAKI, -0.3), 1)
    cr.fill()
    # pintle-mounted machine gun, barrel forward
    cr.arc(17, 12, 2.6, 0, 2 * math.pi)
    lit_fill(cr, STEEL, 14.5, 9.5, 19.5, 14.5, 0.4, -0.2)
    cr.new_path()
    rounded_rect(cr, 16.2, 12, 1.6, 16, 0.6)
    cr.set_source_rgba(*shade(STEEL, 0.2), 1)
    cr.fill()
    return surface_to_rgba(surf)


RECOIL = [0, 5, 4, 3, 2, 1, 0]


def write(gfx):
    write_animations(os.path.join(gfx, "TankBase"),
                     [("Drive", 0.2, 1, 0, [hull_frame(p) for p in range(TRACK_FRAMES)])])
    write_animations(os.path.join(gfx, "TankTop"),
                     [("Idle", 0.1, 1, 0, [turret_frame(0)]),
                      ("Shoot", 0.4, 0, 0, [turret_frame(r) for r in RECOIL])])
    write_animations(os.path.join(gfx, "Jeep"),
                     [("Drive", 0.4, 1, 0, [jeep_frame(p) for p in range(WHEEL_FRAMES)])])
