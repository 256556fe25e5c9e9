"""Things on the sand: the background, craters, track prints and wreckage."""
import os

from common import canvas, save_surface


def _plain(path, w, h, rgba):
    surf, cr = canvas(w, h)
    cr.set_source_rgba(*rgba)
    cr.rectangle(1, 1, w - 2, h - 2)
    cr.fill()
    save_surface(surf, path)


def write(gfx):
    _plain(os.path.join(gfx, "Background.png"), 1024, 768, (0.85, 0.72, 0.5, 1))
    for n in range(1, 4):
        _plain(os.path.join(gfx, "Crater%d.png" % n), 64, 64, (0.3, 0.25, 0.2, 0.8))
    _plain(os.path.join(gfx, "TankPrint.png"), 56, 16, (0.4, 0.3, 0.2, 0.5))
    for n in range(1, 6):
        _plain(os.path.join(gfx, "JeepPiece%d.png" % n), 12, 10, (0.3, 0.3, 0.25, 1))
