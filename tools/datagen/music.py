"""The game's tune."""
import os

import numpy as np

from audio import t_axis, write_ogg


def write(out):
    t = t_axis(64.0)
    x = 0.3 * np.sin(2 * np.pi * 110 * t) * (0.5 + 0.5 * np.sin(2 * np.pi * 2 * t))
    write_ogg(x, os.path.join(out, "Track1.ogg"))
