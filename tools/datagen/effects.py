"""Light, fire, smoke and energy: explosions, flames, smoke, dust, beams and the nuclear cloud."""
import os

import numpy as np

from common import canvas, save_surface, write_animations


def _plain(path, w, h, rgba):
    surf, cr = canvas(w, h)
    cr.set_source_rgba(*rgba)
    cr.rectangle(1, 1, w - 2, h - 2)
    cr.fill()
    save_surface(surf, path)


def _disc(size, rgba):
    out = np.zeros((size, size, 4))
    out[...] = rgba
    return out


def write(gfx):
    for n in range(1, 4):
        _plain(os.path.join(gfx, "Explosion%d.png" % n), 80, 80, (1, 0.6, 0.2, 0.8))
        _plain(os.path.join(gfx, "Flame%d.png" % n), 64, 64, (1, 0.5, 0.1, 0.8))
        _plain(os.path.join(gfx, "Zap%d.png" % n), 256, 32, (0.5, 0.7, 1, 0.8))
    _plain(os.path.join(gfx, "Laser.png"), 256, 32, (1, 0.2, 0.2, 0.8))
    _plain(os.path.join(gfx, "TankShootLight.png"), 64, 64, (1, 0.9, 0.6, 0.8))
    _plain(os.path.join(gfx, "Dust.png"), 128, 128, (0.8, 0.7, 0.5, 0.5))
    _plain(os.path.join(gfx, "NukeCloud.png"), 512, 384, (1, 0.8, 0.5, 0.8))
    write_animations(os.path.join(gfx, "Smoke"),
                     [("Puff", 0.08, 0, 0, [_disc(128, (0.5, 0.5, 0.5, 0.5 - i * 0.04))
                                            for i in range(10)])])
