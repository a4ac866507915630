#!/usr/bin/env python3
"""Synthesises every sound of the game into content/sounds/ (Python 3 standard library; sox, when
installed, turns the music loop into OGG Vorbis). Deterministic: the same script writes the same WAV
files byte for byte (the OGG encoder picks a new stream serial number each time).

    python3 tools/sounds/make_sounds.py [--out content/sounds]

Every sound starts and ends at silence (short attack and release ramps), so nothing clicks; the
engine hum and the music are loops whose partials all fit the loop length a whole number of times.
"""
import argparse
import math
import os
import random
import shutil
import struct
import subprocess
import tempfile
import wave

RATE = 22050


def envelope(n, attack, release, rate=RATE):
    """Linear attack and a raised-cosine release, in samples of `n`."""
    a = max(1, int(attack * rate))
    r = max(1, int(release * rate))
    out = []
    for i in range(n):
        g = 1.0
        if i < a:
            g = i / a
        if i >= n - r:
            g *= 0.5 * (1 + math.cos(math.pi * (i - (n - r)) / r))
        out.append(g)
    return out


def normalise(samples, peak):
    top = max(1e-9, max(abs(s) for s in samples))
    return [s * peak / top for s in samples]


def write_wav(path, samples, rate=RATE):
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(b"".join(struct.pack("<h", int(max(-1.0, min(1.0, s)) * 32767)) for s in samples))


def lowpass(samples, cutoffs, rate=RATE):
    """One-pole low-pass whose cutoff (Hz) may change per sample."""
    out, y = [], 0.0
    for i, x in enumerate(samples):
        c = cutoffs[i] if isinstance(cutoffs, list) else cutoffs
        a = 1.0 - math.exp(-2.0 * math.pi * c / rate)
        y += a * (x - y)
        out.append(y)
    return out


def engine_hum():
    # 0.5 s loop: partials are multiples of 2 Hz. A 90 Hz motor with odd-heavy harmonics and a
    # 30 Hz firing throb; the engine bends its pitch with the wheel's speed.
    n = RATE // 2
    out = []
    for i in range(n):
        t = i / RATE
        throb = 0.75 + 0.25 * math.sin(2 * math.pi * 30 * t)
        s = (math.sin(2 * math.pi * 90 * t) + 0.55 * math.sin(2 * math.pi * 180 * t + 0.3)
             + 0.35 * math.sin(2 * math.pi * 270 * t + 1.1) + 0.18 * math.sin(2 * math.pi * 450 * t + 0.7)
             + 0.08 * math.sin(2 * math.pi * 630 * t))
        out.append(s * throb)
    return normalise(out, 0.6)


def whoosh():
    rng = random.Random(7)
    n = int(0.9 * RATE)
    noise = [rng.uniform(-1, 1) for _ in range(n)]
    # The cutoff sweeps down as time slows.
    cut = [2500 * math.exp(-3.0 * i / n) + 200 for i in range(n)]
    s = lowpass(lowpass(noise, cut), cut)
    env = [math.sin(math.pi * min(1.0, i / n)) ** 1.5 for i in range(n)]
    return normalise([a * b for a, b in zip(s, env)], 0.7)


def decaying_tone(freqs, length, decay, attack=0.002, release=0.01, peak=0.6):
    n = int(length * RATE)
    env = envelope(n, attack, release)
    out = []
    for i in range(n):
        t = i / RATE
        s = sum(amp * math.sin(2 * math.pi * f * t) for f, amp in freqs)
        out.append(s * math.exp(-t / decay) * env[i])
    return normalise(out, peak)


def buzz():
    n = int(0.38 * RATE)
    env = envelope(n, 0.005, 0.06)
    out = []
    for i in range(n):
        t = i / RATE
        # Two detuned bright waves (band-limited: a few odd harmonics) beating against each other.
        s = 0.0
        for f in (98.0, 104.0):
            s += sum(math.sin(2 * math.pi * f * k * t) / k for k in (1, 3, 5, 7, 9))
        out.append(s * env[i])
    return normalise(lowpass(out, 2200), 0.55)


def crash():
    rng = random.Random(3)
    n = int(1.0 * RATE)
    env = envelope(n, 0.002, 0.15)
    out = []
    y = 0.0
    for i in range(n):
        t = i / RATE
        noise = rng.uniform(-1, 1)
        y += 0.25 * (noise - y)  # darker noise for the scrape
        thump = math.sin(2 * math.pi * (70 - 30 * t) * t) * math.exp(-t / 0.12)
        metal = (math.sin(2 * math.pi * 523 * t) + 0.6 * math.sin(2 * math.pi * 1187 * t)
                 + 0.4 * math.sin(2 * math.pi * 1733 * t)) * math.exp(-t / 0.18) * 0.25
        out.append((0.9 * y * math.exp(-t / 0.3) + 1.2 * thump + metal) * env[i])
    return normalise(out, 0.8)


def win_sting():
    # C major arpeggio up to a held chord.
    notes = [(523.25, 0.0), (659.25, 0.11), (783.99, 0.22), (1046.5, 0.33)]
    length = 1.4
    n = int(length * RATE)
    out = [0.0] * n
    for f, start in notes:
        s0 = int(start * RATE)
        for i in range(s0, n):
            t = (i - s0) / RATE
            a = min(1.0, t / 0.004) * math.exp(-t / 0.45)
            out[i] += a * (math.sin(2 * math.pi * f * t) + 0.3 * math.sin(2 * math.pi * 2 * f * t) + 0.1 * math.sin(2 * math.pi * 3 * f * t))
    env = envelope(n, 0.001, 0.2)
    return normalise([a * b for a, b in zip(out, env)], 0.6)


def click():
    n = int(0.03 * RATE)
    env = envelope(n, 0.0005, 0.01)
    rng = random.Random(11)
    out = []
    for i in range(n):
        t = i / RATE
        out.append((math.sin(2 * math.pi * 1400 * t) + 0.3 * rng.uniform(-1, 1)) * math.exp(-t / 0.006) * env[i])
    return normalise(out, 0.5)


def music():
    """Eight seconds at 120 beats a minute (four bars), A minor - F - C - G, loopable."""
    rate = RATE
    beat = 0.5
    n = int(16 * beat * rate)
    out = [0.0] * n
    rng = random.Random(5)
    chords = [(220.0, 261.63, 329.63), (174.61, 220.0, 261.63), (130.81, 164.81, 196.0), (196.0, 246.94, 293.66)]
    roots = [110.0, 87.31, 65.41, 98.0]

    def add_note(start, length, f, amp, shape, decay):
        s0 = int(start * rate)
        m = int(length * rate)
        env = envelope(m, 0.005, min(0.05, length / 3))
        for i in range(m):
            if s0 + i >= n:
                break
            t = i / rate
            ph = 2 * math.pi * f * t
            if shape == "pad":
                v = math.sin(ph) + 0.25 * math.sin(2 * ph)
            else:
                v = math.sin(ph) + 0.5 * math.sin(2 * ph) + 0.2 * math.sin(3 * ph)
            out[s0 + i] += amp * v * env[i] * math.exp(-t / decay)

    for bar in range(4):
        t0 = bar * 4 * beat
        for f in chords[bar]:
            add_note(t0, 4 * beat - 0.02, f, 0.12, "pad", 3.0)
        for b in range(8):  # eighth-note bass
            add_note(t0 + b * beat / 2, beat / 2 - 0.02, roots[bar] * (2 if b % 4 == 3 else 1), 0.3, "bass", 0.25)
        arpeggio = chords[bar] + (chords[bar][0] * 2,)
        for b in range(8):
            add_note(t0 + b * beat / 2, beat / 2 - 0.03, arpeggio[b % 4] * 2, 0.06, "pad", 0.15)
    # Hats on the off-beats, a soft kick on the beats.
    for b in range(16):
        k0 = int(b * beat * rate)
        for i in range(int(0.15 * rate)):
            t = i / rate
            out[k0 + i] += 0.5 * math.sin(2 * math.pi * (55 + 80 * math.exp(-t / 0.03)) * t) * math.exp(-t / 0.07) * min(1.0, i / 20)
        h0 = int((b + 0.5) * beat * rate)
        y = 0.0
        for i in range(int(0.05 * rate)):
            x = rng.uniform(-1, 1)
            y = x - y * 0.0  # white
            out[h0 + i] += 0.05 * y * math.exp(-i / rate / 0.012) * min(1.0, i / 10)
    return normalise(out, 0.5)


SOUNDS = {
    "EngineHum": engine_hum,
    "Whoosh": whoosh,
    "Tick": lambda: decaying_tone([(1760, 1.0), (3520, 0.25)], 0.06, 0.015),
    "Hit": lambda: decaying_tone([(987.77, 1.0), (1479.98, 0.6), (1975.5, 0.3)], 0.35, 0.09),
    "Buzz": buzz,
    "Crash": crash,
    "Win": win_sting,
    "Click": click,
}


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=os.path.join(here, "..", "..", "content", "sounds"))
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)
    for name, make in SOUNDS.items():
        write_wav(os.path.join(args.out, name + ".wav"), make())
    tune = music()
    sox = shutil.which("sox")
    if sox:
        with tempfile.TemporaryDirectory() as tmp:
            wav = os.path.join(tmp, "Music.wav")
            write_wav(wav, tune)
            subprocess.run([sox, wav, "-C", "3", os.path.join(args.out, "Music.ogg")], check=True)
        stale = os.path.join(args.out, "Music.wav")
        if os.path.exists(stale):
            os.remove(stale)
    else:
        write_wav(os.path.join(args.out, "Music.wav"), tune)
    print("Sounds written to " + os.path.normpath(args.out))


if __name__ == "__main__":
    main()
