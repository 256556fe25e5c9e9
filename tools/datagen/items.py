"""Crate, projectiles, HUD pictures, weapon icons, the controls panel and the placeholder."""
import os

from common import canvas, save_surface


def write_missing(out):
    surf, cr = canvas(64, 64)
    for i in range(8):
        for j in range(8):
            cr.set_source_rgb(1, 0, 1) if (i + j) % 2 == 0 else cr.set_source_rgb(0, 0, 0)
            cr.rectangle(i * 8, j * 8, 8, 8)
            cr.fill()
    save_surface(surf, os.path.join(out, "Missing.png"))


def _plain(path, w, h, rgba):
    surf, cr = canvas(w, h)
    cr.set_source_rgba(*rgba)
    cr.rectangle(1, 1, w - 2, h - 2)
    cr.fill()
    save_surface(surf, path)


def write(gfx, font_path):
    _plain(os.path.join(gfx, "Box.png"), 64, 64, (0.6, 0.45, 0.25, 1))
    _plain(os.path.join(gfx, "Missile.png"), 8, 20, (0.8, 0.8, 0.8, 1))
    _plain(os.path.join(gfx, "HomingMissile.png"), 8, 20, (0.9, 0.3, 0.2, 1))
    _plain(os.path.join(gfx, "Target.png"), 64, 64, (1, 0, 0, 0.5))
    _plain(os.path.join(gfx, "Weapon.png"), 64, 64, (0.2, 0.2, 0.2, 0.7))
    _plain(os.path.join(gfx, "X.png"), 32, 32, (1, 1, 1, 1))
    _plain(os.path.join(gfx, "Controls.png"), 220, 90, (0, 0, 0, 0.5))
    for name in ("Missile", "HomingMissile", "Flamethrower", "ZapGun", "LaserGun",
                 "NuclearMissile"):
        _plain(os.path.join(gfx, "Weapons", name + ".png"), 64, 64, (0.8, 0.8, 0.2, 1))
