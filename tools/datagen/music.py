"""The game's tune: a driving A-minor arcade track at 140 BPM, synthesised note by note.

The track is an exact number of bars and is rendered circularly: note tails, echoes and
reverb that run past the end are folded back onto the start, so it loops without a seam.
"""
import math
import os

import numpy as np

from audio import RATE, write_ogg
from common import rng

BPM = 140
STEP = RATE * 60 // BPM // 4          # one sixteenth note: 4725 samples at 140 BPM
BAR = STEP * 16                       # 75600 samples
TAIL = RATE * 3                       # room for ringing notes before they are folded back

NOTE_INDEX = {"C": 0, "C#": 1, "D": 2, "D#": 3, "E": 4, "F": 5, "F#": 6, "G": 7, "G#": 8,
              "A": 9, "A#": 10, "B": 11}

CHORDS = {  # root midi note (octave 2) and chord tones in semitones
    "Am": (45, (0, 3, 7)), "F": (41, (0, 4, 7)), "C": (48, (0, 4, 7)), "G": (43, (0, 4, 7)),
    "E": (40, (0, 4, 7)), "Em": (40, (0, 3, 7)), "Dm": (50, (0, 3, 7)),
}

PROG_A = ["Am", "F", "C", "G", "Am", "F", "G", "E"]
PROG_B = ["F", "G", "Am", "Am", "F", "G", "E", "E"]
PROG_C = ["Dm", "Am", "Dm", "E", "Dm", "Am", "E", "E"]

MELODY_A = [
    "A4:3 C5:3 E5:2 A5:4 G5:2 E5:2", "F5:3 E5:3 C5:2 A4:6 r:2",
    "G4:3 C5:3 E5:2 G5:4 F5:2 E5:2", "D5:6 B4:2 G4:6 r:2",
    "A4:3 C5:3 E5:2 A5:4 B5:2 C6:2", "A5:3 G5:3 F5:2 C5:6 r:2",
    "B4:2 D5:2 G5:4 F5:2 E5:2 D5:4", "E5:4 G#5:4 B5:6 r:2",
]
MELODY_B = [
    "C6:2 A5:2 F5:2 A5:2 C6:4 D6:2 C6:2", "B5:2 G5:2 D5:2 G5:2 B5:4 C6:2 B5:2",
    "A5:6 E5:2 A5:4 C6:4", "B5:4 A5:4 G5:4 E5:4",
    "F5:2 A5:2 C6:4 F6:4 E6:2 D6:2", "D6:2 B5:2 G5:4 D6:4 C6:2 B5:2",
    "G#5:4 B5:4 E6:6 D6:2", "B5:4 G#5:4 E5:8",
]
MELODY_C = [
    "D5:6 F5:2 A5:8", "G5:2 F5:2 E5:4 C5:8", "D5:6 F5:2 A5:4 D6:4", "C6:2 B5:2 G#5:4 E5:8",
    "F5:6 A5:2 D6:8", "C6:2 B5:2 A5:4 E5:8", "G#5:4 A5:4 B5:4 D6:4", "E6:12 r:4",
]

# (name, chords, melody or None, melody octave shift, drum style, arp, pad)
SECTIONS = [
    ("intro", ["Am", "Am", "F", "G"], None, 0, "intro", False, True),
    ("a", PROG_A, MELODY_A, 0, "drive", False, False),
    ("b", PROG_B, MELODY_B, 0, "drive", True, True),
    ("break", ["F", "G", "Am", "E"], None, 0, "half", True, True),
    ("a2", PROG_A, MELODY_A, 12, "drive", True, False),
    ("c", PROG_C, MELODY_C, 0, "drive", False, True),
    ("outro", PROG_A, MELODY_A[:6] + ["r:16", "r:16"], -12, "drive", True, True),
]


def midi(name):
    pitch, octave = name[:-1], int(name[-1])
    return 12 * (octave + 1) + NOTE_INDEX[pitch]


def hz(m):
    return 440.0 * 2 ** ((m - 69) / 12)


def parse_bar(text):
    """'A4:3 r:2 ...' -> list of (start step, length in steps, midi or None)."""
    notes, pos = [], 0
    for tok in text.split():
        name, length = tok.split(":")
        length = int(length)
        notes.append((pos, length, None if name == "r" else midi(name)))
        pos += length
    assert pos == 16, text
    return notes


# ---- instruments: each returns a mono note including its release tail ----

def _additive(freq_curve, n_samples, harmonics, amp_of_k):
    phase = 2 * np.pi * np.cumsum(freq_curve) / RATE
    out = np.zeros(n_samples)
    f0 = float(np.mean(freq_curve))
    for k in harmonics:
        if k * f0 > 16000:
            break
        a = amp_of_k(k)
        if np.isscalar(a) and a == 0:
            continue
        out += a * np.sin(k * phase)
    return out


def lead(m, length):
    f = hz(m)
    n = length + int(0.15 * RATE)
    t = np.arange(n) / RATE
    vib = 1 + 0.005 * np.sin(2 * np.pi * 5.5 * t) * np.clip((t - 0.12) / 0.1, 0, 1)
    sq = _additive(f * vib, n, range(1, 40, 2), lambda k: math.exp(-k * f / 7000) / k)
    saw = _additive(f * vib * 1.004, n, range(1, 30), lambda k: math.exp(-k * f / 5000) / k)
    e = np.minimum(t / 0.006, 1) * (0.7 + 0.3 * np.exp(-t / 0.15))
    e *= np.clip(1 - (np.arange(n) - length) / (0.15 * RATE), 0, 1)
    return (sq * 0.6 + saw * 0.4) * e


def bass(m, length):
    f = hz(m)
    n = length + int(0.03 * RATE)
    t = np.arange(n) / RATE
    cutoff = 250 + 1600 * np.exp(-t / 0.05)
    out = np.zeros(n)
    phase = 2 * np.pi * f * t
    for k in range(1, 40):
        if k * f > 6000:
            break
        out += np.sin(k * phase) / k * np.exp(-k * f / cutoff)
    out += 0.6 * np.sin(phase)
    e = np.minimum(t / 0.003, 1) * np.clip(1 - (np.arange(n) - length) / (0.03 * RATE), 0, 1)
    return out * e * (0.75 + 0.25 * np.exp(-t / 0.1))


def pluck(m, length):
    f = hz(m)
    n = int(0.3 * RATE)
    t = np.arange(n) / RATE
    out = _additive(np.full(n, f), n, range(1, 20, 2), lambda k: math.exp(-k * f / 5000) / k)
    return out * np.minimum(t / 0.002, 1) * np.exp(-t / 0.07)


def pad(m, length, detune):
    f = hz(m)
    n = length + int(0.6 * RATE)
    t = np.arange(n) / RATE
    out = np.zeros(n)
    for cents in (-9 + detune, 0, 8 - detune):
        out += _additive(np.full(n, f * 2 ** (cents / 1200)), n, range(1, 24),
                         lambda k: math.exp(-k * f / 1100) / k)
    e = np.minimum(t / 0.35, 1) * np.clip(1 - (np.arange(n) - length) / (0.6 * RATE), 0, 1)
    return out * e / 3


def kick():
    n = int(0.35 * RATE)
    t = np.arange(n) / RATE
    f = 45 + 110 * np.exp(-t / 0.03)
    body = np.sin(2 * np.pi * np.cumsum(f) / RATE) * np.exp(-t / 0.16)
    click = np.exp(-t / 0.002) * 0.5 * np.minimum(t / 0.0007, 1)
    return np.tanh((body + click) * 1.5)


def _soften(noise):
    """Takes the harshest top octave off white noise."""
    return np.convolve(noise, [0.25, 0.5, 0.25], mode="same")


def snare(r):
    n = int(0.25 * RATE)
    t = np.arange(n) / RATE
    noise = _soften(np.diff(r.standard_normal(n + 1))) * 0.8 * np.exp(-t / 0.07)
    tone = np.sin(2 * np.pi * 185 * t) * np.exp(-t / 0.04)
    return noise + tone * 0.8


def hat(r, open_hat=False):
    n = int((0.25 if open_hat else 0.06) * RATE)
    t = np.arange(n) / RATE
    noise = np.diff(r.standard_normal(n + 2), 2) * 0.35
    return noise * np.exp(-t / (0.09 if open_hat else 0.015))


def crash(r):
    n = int(1.6 * RATE)
    t = np.arange(n) / RATE
    return _soften(np.diff(r.standard_normal(n + 1))) * 0.4 * np.exp(-t / 0.5)


# ---- arrangement ----

class Mix:
    def __init__(self, total):
        self.total = total
        self.buses = {}

    def add(self, bus, start, sig, gain=1.0):
        b = self.buses.setdefault(bus, np.zeros(self.total + TAIL))
        end = min(start + len(sig), len(b))
        b[start:end] += sig[:end - start] * gain

    def folded(self, bus):
        """The bus with everything past the loop end wrapped onto its start."""
        b = self.buses.get(bus, np.zeros(self.total + TAIL))
        out = b[:self.total].copy()
        out[:TAIL] += b[self.total:]
        return out


def drums(mx, bar0, style, r, fill, first):
    base = bar0 * BAR
    if first:
        mx.add("drums", base, crash(r), 0.18)
    for s in range(16):
        pos = base + s * STEP
        if style == "half":
            if s == 0:
                mx.add("drums", pos, kick(), 1.0)
            if s == 8:
                mx.add("drums", pos, snare(r), 0.8)
            if s % 4 == 0:
                mx.add("hats", pos, hat(r), 0.5)
            continue
        if style == "intro":
            if s % 4 == 0 and (s in (0, 8) or fill != "sparse"):
                mx.add("drums", pos, kick(), 1.0)
            if s % 2 == 0:
                mx.add("hats", pos, hat(r), 0.4 + 0.25 * (s % 4 == 2))
        else:
            if s % 4 == 0 or s == 14:
                mx.add("drums", pos, kick(), 1.0 if s % 4 == 0 else 0.6)
            if s in (4, 12):
                mx.add("drums", pos, snare(r), 0.85)
            if s in (6, 14):
                mx.add("hats", pos, hat(r, True), 0.35)
            else:
                mx.add("hats", pos, hat(r), 0.25 + 0.2 * (s % 2 == 0))
        if fill == "fill" and s >= 12:
            mx.add("drums", pos, snare(r), 0.35 + 0.12 * (s - 12))


def arrange():
    r = rng("music")
    bars = sum(len(s[1]) for s in SECTIONS)
    mx = Mix(bars * BAR)
    bar = 0
    for name, chords, melody, shift, style, arp, use_pad in SECTIONS:
        for i, chord in enumerate(chords):
            root, tones = CHORDS[chord]
            base = bar * BAR
            last = i == len(chords) - 1
            fill = "fill" if last else ("sparse" if name == "intro" and i < 2 else "")
            drums(mx, bar, style, r, fill, i == 0)
            # bass: driving eighths with an octave jump on the offbeat of beats 2 and 4
            for e in range(8):
                if style == "half" and e % 2 == 1:
                    continue
                m = root + (12 if e in (3, 7) else 0)
                mx.add("bass", base + e * 2 * STEP, bass(m, 2 * STEP - 300), 0.55)
            if use_pad:
                for k, tone in enumerate(tones):
                    m = root + 12 + tone + (12 if k == 0 else 0)
                    mx.add("pad", base, pad(m, BAR, k), 0.12)
            if arp:
                seq = [0, 1, 2, 3, 2, 1, 2, 3]
                notes = [root + 24 + t for t in tones] + [root + 36]
                for s in range(16):
                    mx.add("arp", base + s * STEP, pluck(notes[seq[s % 8]], STEP), 0.16)
            if melody:
                for start, length, m in parse_bar(melody[i]):
                    if m is not None:
                        mx.add("lead", base + start * STEP, lead(m + shift, length * STEP - 400),
                               0.3)
            bar += 1
    return mx


def _echo(x, delay, feedback, taps):
    out = np.zeros_like(x)
    g = 1.0
    for k in range(1, taps + 1):
        g *= feedback
        out += np.roll(x, delay * k) * g
    return out


def _reverb(x):
    """A handful of circular comb taps; circular so the loop point stays seamless."""
    out = np.zeros_like(x)
    for d, g in ((1117, 0.5), (1601, 0.42), (2203, 0.36), (2909, 0.3), (3637, 0.25),
                 (4801, 0.2), (6101, 0.15), (7919, 0.1)):
        out += np.roll(x, d) * g
    return out


def render():
    mx = arrange()
    lead_b, arp_b, pad_b = mx.folded("lead"), mx.folded("arp"), mx.folded("pad")
    drums_b, hats_b, bass_b = mx.folded("drums"), mx.folded("hats"), mx.folded("bass")
    echo_l = _echo(lead_b, 3 * STEP, 0.35, 3)
    echo_r = _echo(lead_b, 6 * STEP, 0.3, 2)
    verb = _reverb(lead_b * 0.5 + pad_b + arp_b * 0.5 + drums_b * 0.15)
    lead_b *= 2.6
    left = (drums_b + bass_b * 0.85 + lead_b * 0.95 + echo_l * 1.2 + arp_b * 2.0 + hats_b * 0.25
            + pad_b * 1.8 + verb * 0.3)
    right = (drums_b + bass_b * 0.85 + lead_b * 1.0 + echo_r * 1.2 + arp_b * 1.2 + hats_b * 0.35
             + pad_b * 1.5 + np.roll(verb, 331) * 0.3)
    stereo = np.stack([left, right], 1)
    stereo /= np.max(np.abs(stereo))
    return np.tanh(stereo * 1.3) / np.tanh(1.3)


def write(out):
    # no fades: the file must join its own start
    write_ogg(render(), os.path.join(out, "Track1.ogg"), quality=5, fades=False)
