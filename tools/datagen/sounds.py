"""Sound effects, synthesised from noise, oscillators and formant filters.

Each effect is built from seeded noise so the files come out the same on every build.
"""
import os

import numpy as np

from audio import RATE, bandpass, env, highpass, lowpass, osc_phase, stft_filter, sweep, \
    t_axis, write_ogg
from common import rng


def _noise(name, seconds):
    return rng("sfx-" + name).standard_normal(len(t_axis(seconds)))


def mach_gun():
    t = t_axis(0.12)
    crack = stft_filter(_noise("machgun", 0.12), lowpass(4500)) * env(t, 0.0005, 0.014)
    thump = np.sin(osc_phase(sweep(t, 190, 55, 0.02))) * env(t, 0.001, 0.03)
    ring = np.sin(2 * np.pi * 1650 * t) * env(t, 0.0005, 0.02) * 0.15
    return crack * 0.9 + thump * 0.8 + ring


def shoot_rocket():
    t = t_axis(0.95)
    n = _noise("rocket", 0.95)
    whoosh = stft_filter(n, lambda f, tt: bandpass(lambda u: 2600 * np.exp(-u * 2.2) + 350, 0.9)
                         (f, tt)) * env(t, 0.04, 0.35)
    pop = stft_filter(_noise("rocketpop", 0.95), lowpass(1800)) * env(t, 0.001, 0.03)
    roar = stft_filter(_noise("rocketroar", 0.95), lowpass(300)) * env(t, 0.02, 0.25)
    return whoosh * 1.0 + pop * 0.8 + roar * 0.8


def homing():
    t = t_axis(0.62)
    out = np.zeros_like(t)
    for i, (start, freq, dur) in enumerate(((0.0, 1320, 0.07), (0.12, 1320, 0.07),
                                            (0.24, 1320, 0.07), (0.38, 1760, 0.2))):
        m = (t >= start) & (t < start + dur)
        tt = t[m] - start
        tone = np.sin(2 * np.pi * freq * tt) + 0.3 * np.sin(2 * np.pi * freq * 3 * tt) \
            + 0.12 * np.sin(2 * np.pi * freq * 5 * tt)
        e = np.clip(tt / 0.004, 0, 1) * np.clip((dur - tt) / 0.01, 0, 1)
        out[m] += tone * e
    return out


def flamethrower():
    t = t_axis(0.18)
    roar = stft_filter(_noise("flame", 0.18), lambda f, tt: lowpass(1400)(f, tt)
                       * (1 + 1.5 * bandpass(260, 0.6)(f, tt)))
    crackle = np.zeros_like(t)
    r = rng("sfx-flamecrackle")
    for pos in r.integers(0, len(t) - 200, 9):
        crackle[pos:pos + 60] += r.standard_normal(60) * np.exp(-np.arange(60) / 12)
    crackle = stft_filter(crackle, highpass(2000))
    shape = np.clip(t / 0.025, 0, 1) * np.clip((0.18 - t) / 0.07, 0, 1)
    return (roar + crackle * 0.6) * shape


def zap():
    t = t_axis(0.5)
    r = rng("sfx-zap")
    f = 110 * (1 + 0.04 * np.cumsum(r.standard_normal(len(t))) / np.sqrt(RATE) * 20)
    buzz = np.sign(np.sin(osc_phase(f))) * 0.5 + np.sin(osc_phase(f * 2.01)) * 0.3
    buzz = stft_filter(buzz, lowpass(3000)) * env(t, 0.005, 0.18)
    dive = np.sin(osc_phase(sweep(t, 3200, 180, 0.09))) * env(t, 0.002, 0.12)
    sparks = np.zeros_like(t)
    for pos in r.integers(0, int(len(t) * 0.7), 40):
        ln = int(r.integers(20, 120))
        sparks[pos:pos + ln] += r.standard_normal(ln) * r.uniform(0.3, 1)
    sparks = stft_filter(sparks, bandpass(5000, 0.8)) * env(t, 0.002, 0.2)
    return buzz * 0.7 + dive * 0.6 + sparks * 0.9


def alarm():
    t = t_axis(1.8)
    cycle = 0.9
    u = (t % cycle) / cycle
    f = 520 + 420 * np.where(u < 0.5, u * 2, 2 - u * 2) ** 0.8
    ph = osc_phase(f)
    tone = np.sin(ph) + 0.45 * np.sin(3 * ph) + 0.2 * np.sin(5 * ph) + 0.1 * np.sin(7 * ph)
    tone *= 1 + 0.1 * np.sin(2 * np.pi * 11 * t)
    return tone * np.clip(t / 0.05, 0, 1) * np.clip((1.8 - t) / 0.2, 0, 1)


def _boom(name, seconds, body_cut, body_tau, sub_f, sub_tau, crackle_tau, crackle_amt,
          second=None):
    t = t_axis(seconds)
    body = stft_filter(_noise(name, seconds),
                       lowpass(lambda u: body_cut * np.exp(-u * 2.0) + 120, 2)) \
        * env(t, 0.004, body_tau)
    sub = np.sin(osc_phase(sweep(t, sub_f * 2.2, sub_f, 0.08))) * env(t, 0.003, sub_tau)
    r = rng("sfx-" + name + "crackle")
    crackle = np.zeros_like(t)
    for _ in range(120):
        pos = int(r.exponential(crackle_tau) * RATE)
        if pos < len(t) - 400:
            ln = int(r.integers(30, 300))
            crackle[pos:pos + ln] += r.standard_normal(ln) * np.exp(-np.arange(ln) / (ln / 4)) \
                * r.uniform(0.2, 1)
    crackle = stft_filter(crackle, bandpass(1800, 1.2))
    out = body * 1.0 + sub * 0.9 + crackle * crackle_amt
    if second is not None:
        delay, gain = second
        d = int(delay * RATE)
        out[d:] += out[:len(out) - d] * gain
    return out


def explosion(n):
    if n == 1:
        return _boom("explosion1", 2.3, 1500, 0.35, 52, 0.45, 0.35, 0.4)
    if n == 2:
        return _boom("explosion2", 1.9, 4200, 0.18, 70, 0.25, 0.25, 0.8)
    return _boom("explosion3", 2.7, 900, 0.5, 42, 0.6, 0.6, 0.35, second=(0.21, 0.55))


def nuke():
    t = t_axis(4.8)
    blast = _boom("nuke", 4.8, 2200, 0.4, 34, 1.4, 1.2, 0.35)
    rumble = stft_filter(_noise("nukerumble", 4.8), lowpass(140, 3))
    wobble = 1 + 0.35 * np.sin(2 * np.pi * 0.9 * t) * np.sin(2 * np.pi * 2.7 * t + 1)
    rumble *= env(t, 0.25, 1.6) * wobble
    return blast * 0.8 + rumble * 2.2


VOWELS = {  # first three formants (Hz)
    "a": (800, 1200, 2600), "e": (520, 1850, 2550), "i": (300, 2300, 3000),
    "o": (520, 880, 2450), "u": (340, 800, 2300), "ae": (700, 1700, 2500),
}

# pitch (start, peak, end), peak time, vowels passed through, length, breathiness, vibrato
SOLDIERS = [
    ((260, 520, 330), 0.18, ["a", "a", "o"], 0.75, 0.15, 7.0),      # "Aaaah!"
    ((180, 300, 140), 0.08, ["u", "a", "a"], 0.5, 0.25, 0.0),       # "Uagh"
    ((330, 650, 420), 0.25, ["i", "e", "a"], 0.85, 0.12, 9.0),      # "Yeeaaah!"
    ((220, 240, 110), 0.05, ["o", "u"], 0.45, 0.35, 0.0),           # "Ooof"
    ((300, 470, 230), 0.12, ["ae", "a", "o", "u"], 0.7, 0.2, 5.5),  # "Whaaoow"
]


def soldier(n):
    (f0, fp, f1), tp, vowels, length, breath, vib = SOLDIERS[n - 1]
    t = t_axis(length)
    r = rng("sfx-soldier%d" % n)
    pitch = np.where(t < tp, f0 + (fp - f0) * np.sin(np.clip(t / tp, 0, 1) * np.pi / 2),
                     f1 + (fp - f1) * np.exp(-(t - tp) / (length * 0.45)))
    jitter = 1 + 0.012 * np.cumsum(r.standard_normal(len(t))) / np.sqrt(len(t)) * 3
    pitch = pitch * jitter * (1 + 0.02 * np.sin(2 * np.pi * vib * t))
    ph = osc_phase(pitch)
    # glottal source: a bright pulse train (sum of harmonics with a -12 dB/octave slope)
    src = np.zeros_like(t)
    for k in range(1, 40):
        amp = 1.0 / k ** 1.1
        src += amp * np.sin(k * ph) * (k * pitch < RATE / 2 - 2000)
    src += r.standard_normal(len(t)) * breath * 2
    segs = np.linspace(0, length, len(vowels))

    def formants(f, tt):
        tt = np.clip(tt, 0, length)
        g = np.zeros(np.broadcast(f, tt).shape)
        for i in range(3):
            fc = np.interp(tt[:, 0], segs, [VOWELS[v][i] for v in vowels])[:, None]
            bw = [0.18, 0.14, 0.12][i]
            g = g + [1.0, 0.7, 0.35][i] * np.exp(-0.5 * (np.log2(np.maximum(f, 1) / fc) / bw) ** 2)
        return g + 0.02

    voice = stft_filter(src, formants)
    shape = np.clip(t / 0.03, 0, 1) * np.clip((length - t) / (length * 0.35), 0, 1) ** 1.5
    # a scream strains: add a little hard-edged distortion toward the peak
    voice = np.tanh(voice / np.max(np.abs(voice)) * 2.2)
    return voice * shape


def collect():
    t = t_axis(0.6)
    out = np.zeros_like(t)
    for i, f in enumerate((1046.5, 1318.5, 1568.0, 2093.0)):
        start = i * 0.055
        m = t >= start
        tt = t[m] - start
        bell = (np.sin(2 * np.pi * f * tt) + 0.35 * np.sin(2 * np.pi * f * 2.76 * tt)
                * np.exp(-tt / 0.05) + 0.2 * np.sin(2 * np.pi * f * 4.0 * tt))
        out[m] += bell * env(tt, 0.002, 0.16 + 0.05 * i) * (0.8 + 0.1 * i)
    return out


def crate_drop():
    t = t_axis(1.0)
    f = 1900 - 1150 * (t / 1.0) ** 1.3
    f = f * (1 + 0.012 * np.sin(2 * np.pi * 6 * t))
    whistle = np.sin(osc_phase(f)) + 0.1 * np.sin(2 * osc_phase(f))
    air = stft_filter(_noise("cratedrop", 1.0), bandpass(lambda u: 1900 - 1150 * np.clip(u, 0, 1)
                                                         ** 1.3, 0.35))
    shape = np.clip(t / 0.3, 0, 1) ** 2 * (0.4 + 0.6 * t) * np.clip((1.0 - t) / 0.05, 0, 1)
    return (whistle * 0.7 + air * 0.5) * shape


def crate_impact():
    t = t_axis(0.45)
    thud = np.sin(osc_phase(sweep(t, 140, 48, 0.03))) * env(t, 0.001, 0.09)
    knock = stft_filter(_noise("crateknock", 0.45), bandpass(520, 0.5)) * env(t, 0.0005, 0.035)
    rattle = stft_filter(_noise("craterattle", 0.45), bandpass(2500, 0.8)) * env(t, 0.02, 0.1)
    return thud * 1.0 + knock * 0.7 + rattle * 0.15


def hit():
    """A bullet on the tank's armour: a short bright clank over a dull knock, far
    from the booms and the guns' cracks."""
    t = t_axis(0.24)
    partials = ((740, 1.0, 0.055), (1210, 0.7, 0.04), (1890, 0.5, 0.03), (2960, 0.3, 0.02))
    ring = sum(a * np.sin(2 * np.pi * f * t) * env(t, 0.0006, tau) for f, a, tau in partials)
    knock = np.sin(osc_phase(sweep(t, 280, 130, 0.02))) * env(t, 0.001, 0.025)
    tick = stft_filter(_noise("hit", 0.24), highpass(3500)) * env(t, 0.0004, 0.006)
    return ring * 0.6 + knock * 0.7 + tick * 0.4


def missing_beep():
    t = t_axis(0.2)
    return np.sin(2 * np.pi * 880 * t)


def write_missing(out):
    write_ogg(missing_beep(), os.path.join(out, "Missing.ogg"))


EFFECTS = {
    "MachGun": mach_gun, "ShootRocket": shoot_rocket, "Homing": homing,
    "FlamethrowerLoop": flamethrower, "Zap": zap, "Alarm": alarm, "Nuke": nuke,
    "Explosion1": lambda: explosion(1), "Explosion2": lambda: explosion(2),
    "Explosion3": lambda: explosion(3),
    "Soldier1": lambda: soldier(1), "Soldier2": lambda: soldier(2),
    "Soldier3": lambda: soldier(3), "Soldier4": lambda: soldier(4),
    "Soldier5": lambda: soldier(5),
    "Collect": collect, "CrateDrop": crate_drop, "CrateImpact": crate_impact, "Hit": hit,
}


# Steady tones sound far louder than a boom of the same peak; they sit lower.
# The clank comes with the hits, many a round: it sits under the explosions.
PEAK_DB = {"Alarm": -5.0, "Homing": -4.0, "CrateDrop": -2.5, "Soldier1": -2.0, "Soldier2": -2.0,
           "Soldier3": -2.0, "Soldier4": -2.0, "Soldier5": -2.0, "Hit": -4.5}


def write(out):
    for name, make in EFFECTS.items():
        write_ogg(make(), os.path.join(out, name + ".ogg"), peak_db=PEAK_DB.get(name, -1.0))
