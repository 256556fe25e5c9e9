"""Audio helpers: normalise, fade and encode numpy signals as 44.1 kHz Ogg Vorbis."""
import os
import subprocess
import tempfile
import wave

import numpy as np

RATE = 44100


def t_axis(seconds):
    return np.arange(int(round(seconds * RATE))) / RATE


def fade(x, fade_in=0.003, fade_out=0.01):
    x = np.array(x, np.float64)
    n_in, n_out = int(fade_in * RATE), int(fade_out * RATE)
    if n_in:
        x[:n_in] *= np.sin(np.linspace(0, np.pi / 2, n_in)) ** 2
    if n_out:
        x[-n_out:] *= np.cos(np.linspace(0, np.pi / 2, n_out)) ** 2
    return x


def normalise(x, peak_db=-1.0):
    peak = np.max(np.abs(x))
    if peak == 0:
        return x
    return x * (10 ** (peak_db / 20) / peak)


def write_wav(x, path):
    x = np.asarray(x)
    if x.ndim == 1:
        x = x[:, None]
    pcm = (np.clip(x, -1, 1) * 32767).round().astype("<i2")
    with wave.open(path, "wb") as w:
        w.setnchannels(x.shape[1])
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(pcm.tobytes())


def write_ogg(x, path, quality=5, peak_db=-1.0, fades=True):
    """Peak-normalises, fades the ends and encodes. Vorbis can overshoot the PCM peak a
    little, so the target leaves headroom."""
    os.makedirs(os.path.dirname(path), exist_ok=True)
    if fades:
        x = fade(x) if np.asarray(x).ndim == 1 else np.stack([fade(c) for c in np.asarray(x).T], 1)
    x = normalise(x, peak_db)
    with tempfile.TemporaryDirectory() as tmp:
        wav = os.path.join(tmp, "in.wav")
        write_wav(x, wav)
        subprocess.run(["oggenc", "-Q", "-q", str(quality), "-o", path, wav], check=True)
