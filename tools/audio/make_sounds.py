#!/usr/bin/env python3
"""Writes the game's music loop and sound effects to assets/audio/ as small WAV files.

Everything is synthesised from sine and triangle waves with simple envelopes, so the
output is the same bit for bit on every run and every machine (no randomness, no
floating-point formatting). Mono, 16-bit, 22050 Hz. Run it again after changing a sound:

    python3 tools/audio/make_sounds.py

Standard library only.
"""
import math
import os
import struct
import sys
import wave

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))
OUT = os.path.join(ROOT, "assets", "audio")
RATE = 22050


def note(semitones_from_a4):
    return 440.0 * 2.0 ** (semitones_from_a4 / 12.0)


def sine(f, t):
    return math.sin(2.0 * math.pi * f * t)


def triangle(f, t):
    phase = (f * t) % 1.0
    return 4.0 * abs(phase - 0.5) - 1.0


def envelope(t, length, attack, release):
    """Linear attack, flat, linear release: 0 outside [0, length]."""
    if t < 0 or t >= length:
        return 0.0
    if t < attack:
        return t / attack
    if t > length - release:
        return max(0.0, (length - t) / release)
    return 1.0


def render(seconds, voice):
    return [voice(i / RATE) for i in range(int(seconds * RATE))]


def write(name, samples, peak=0.8):
    """Normalises to `peak` of full scale and writes 16-bit mono."""
    top = max(abs(s) for s in samples) or 1.0
    frames = b"".join(struct.pack("<h", int(round(s / top * peak * 32767))) for s in samples)
    path = os.path.join(OUT, name)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(frames)
    return path


def tap(t):
    # A short wooden click: a high sine falling fast in pitch and level.
    return sine(1400.0 - 6000.0 * t, t) * math.exp(-t * 60.0)


def chime(freqs, step, decay):
    """Notes struck one after another, `step` seconds apart, each ringing out."""
    def voice(t):
        out = 0.0
        for k, f in enumerate(freqs):
            u = t - k * step
            if u >= 0:
                out += (sine(f, u) + 0.3 * sine(2 * f, u)) * math.exp(-u * decay)
        return out
    return voice


def fail(t):
    # Two low buzzes: the not-enough-nuron pop.
    out = 0.0
    for start in (0.0, 0.13):
        u = t - start
        out += triangle(note(-17), u) * envelope(u, 0.11, 0.005, 0.04)
    return out


# The music: a calm loop of four bars of two beats over a held chord; every note ends
# inside the loop, so it repeats without a click.
BEAT = 0.5
CHORDS = [(-9, -5, -2), (-14, -10, -5), (-12, -9, -5), (-7, -3, 0)]  # semitones from A4
ARPEGGIO = [0, 1, 2, 1]


def music(t):
    bar_length = BEAT * len(ARPEGGIO) / 2
    bar = int(t / bar_length) % len(CHORDS)
    within = t - int(t / bar_length) * bar_length
    chord = CHORDS[bar]
    pad = sum(sine(note(s - 12), t) for s in chord) * envelope(within, bar_length, 0.25, 0.25)
    step = BEAT / 2
    k = int(within / step)
    u = within - k * step
    lead = sine(note(chord[ARPEGGIO[k % len(ARPEGGIO)]] + 12), u) * math.exp(-u * 9.0) \
        * envelope(u, step, 0.004, 0.03)
    return 0.35 * pad + 0.6 * lead


SOUNDS = {
    "tap.wav": (0.08, tap),
    "line_connect.wav": (0.45, chime([note(3), note(7), note(10)], 0.06, 9.0)),
    "node_connect.wav": (0.18, chime([note(10)], 0.0, 22.0)),
    "connection_fail.wav": (0.26, fail),
    "music_loop.wav": (BEAT * len(ARPEGGIO) / 2 * len(CHORDS), music),
}


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, (seconds, voice) in SOUNDS.items():
        samples = render(seconds, voice)
        peak = 0.5 if name.startswith("music") else 0.8
        path = write(name, samples, peak)
        print(f"wrote {os.path.relpath(path, ROOT)}: {seconds:.2f} s, {os.path.getsize(path)} bytes")


if __name__ == "__main__":
    sys.exit(main())
