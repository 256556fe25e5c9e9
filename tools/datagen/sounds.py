"""Sound effects, synthesised from noise and oscillators."""
import os

import numpy as np

from audio import t_axis, write_ogg

EFFECTS = {
    "MachGun": 0.1, "ShootRocket": 0.8, "Homing": 0.6, "FlamethrowerLoop": 0.15, "Zap": 0.5,
    "Alarm": 1.5, "Nuke": 4.0, "Explosion1": 2.0, "Explosion2": 2.0, "Explosion3": 2.0,
    "Soldier1": 0.6, "Soldier2": 0.6, "Soldier3": 0.6, "Soldier4": 0.6, "Soldier5": 0.6,
    "Collect": 0.4, "CrateDrop": 1.0, "CrateImpact": 0.4,
}


def write_missing(out):
    t = t_axis(0.2)
    write_ogg(0.5 * np.sin(2 * np.pi * 880 * t), os.path.join(out, "Missing.ogg"))


def write(out):
    for i, (name, length) in enumerate(EFFECTS.items()):
        t = t_axis(length)
        write_ogg(np.sin(2 * np.pi * (200 + 50 * i) * t) * np.exp(-3 * t),
                  os.path.join(out, name + ".ogg"))
