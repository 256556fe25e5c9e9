"""Audio helpers: normalise, fade and encode numpy signals as 44.1 kHz Ogg Vorbis."""
import os
import re
import subprocess
import tempfile
import wave
import zlib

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


def decoded_peak(path):
    """Peak of the file as a player decodes it (Vorbis shifts peaks a little)."""
    res = subprocess.run(["sox", path, "-n", "stat"], capture_output=True, text=True, check=True)
    hi = float(re.search(r"Maximum amplitude:\s*(\S+)", res.stderr).group(1))
    lo = float(re.search(r"Minimum amplitude:\s*(\S+)", res.stderr).group(1))
    return max(hi, -lo)


def write_ogg(x, path, quality=5, peak_db=-1.0, fades=True):
    # A fixed stream serial (oggenc picks a random one) keeps the files reproducible.
    serial = str(zlib.crc32(os.path.basename(path).encode()) & 0x7FFFFFFF)
    """Fades the ends, then encodes with the decoded peak brought to peak_db (re-encoding
    with a corrected gain, since lossy coding moves the peak)."""
    os.makedirs(os.path.dirname(path), exist_ok=True)
    x = np.asarray(x, np.float64)
    if fades:
        x = fade(x) if x.ndim == 1 else np.stack([fade(c) for c in x.T], 1)
    target = 10 ** (peak_db / 20)
    x = normalise(x, peak_db)
    with tempfile.TemporaryDirectory() as tmp:
        wav = os.path.join(tmp, "in.wav")
        for _ in range(4):
            write_wav(x, wav)
            subprocess.run(["oggenc", "-Q", "-q", str(quality), "-s", serial, "-o", path, wav],
                           check=True)
            peak = decoded_peak(path)
            if abs(20 * np.log10(peak / target)) < 0.25:
                break
            # never push the PCM itself into clipping to chase a lossy peak
            x = x * min(target / peak, 0.98 / np.max(np.abs(x)))


def stft_filter(x, gain, n=1024, hop=256):
    """Time-varying filter by overlap-add: gain(freqs, times) -> array (frames, bins) of
    linear gains, freqs in Hz (row vector), times in seconds (column vector)."""
    x = np.asarray(x, np.float64)
    pad = np.concatenate([np.zeros(n), x, np.zeros(n)])
    frames = (len(pad) - n) // hop + 1
    win = np.hanning(n + 1)[:-1]
    idx = np.arange(n)[None, :] + hop * np.arange(frames)[:, None]
    spectrum = np.fft.rfft(pad[idx] * win, axis=1)
    freqs = np.fft.rfftfreq(n, 1 / RATE)[None, :]
    times = ((hop * np.arange(frames) + n / 2 - n) / RATE)[:, None]
    out_frames = np.fft.irfft(spectrum * gain(freqs, times), n=n, axis=1) * win
    out = np.zeros(len(pad))
    norm = np.zeros(len(pad))
    for i in range(frames):
        out[i * hop:i * hop + n] += out_frames[i]
        norm[i * hop:i * hop + n] += win * win
    out /= np.maximum(norm, 1e-3)
    return out[n:n + len(x)]


def bandpass(centre, width):
    """Gain curve of a resonance: a Gaussian bump on a log-frequency axis."""
    def g(f, t):
        c = centre(t) if callable(centre) else centre
        return np.exp(-0.5 * (np.log2(np.maximum(f, 1) / c) / width) ** 2)
    return g


def lowpass(cutoff, order=2):
    def g(f, t):
        c = cutoff(t) if callable(cutoff) else cutoff
        return 1 / np.sqrt(1 + (f / c) ** (2 * order))
    return g


def highpass(cutoff, order=2):
    def g(f, t):
        c = cutoff(t) if callable(cutoff) else cutoff
        return 1 / np.sqrt(1 + (c / np.maximum(f, 1e-3)) ** (2 * order))
    return g


def env(t, attack, decay):
    """Linear attack then exponential decay with time constant `decay`."""
    a = np.clip(t / attack, 0, 1) if attack > 0 else np.ones_like(t)
    return a * np.exp(-np.maximum(t - attack, 0) / decay)


def sweep(t, f0, f1, tau):
    """Instantaneous frequency gliding exponentially from f0 toward f1."""
    return f1 + (f0 - f1) * np.exp(-t / tau)


def osc_phase(freq):
    """Phase (radians) of an oscillator following a frequency curve sampled at RATE."""
    return 2 * np.pi * np.cumsum(freq) / RATE
