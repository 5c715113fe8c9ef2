#!/usr/bin/env python3
"""Writes the program's five short wave sounds (16-bit mono PCM, 22050 Hz) to resources/sounds/."""
import math
import pathlib
import struct
import wave

RATE = 22050
OUT = pathlib.Path(__file__).resolve().parent.parent / "resources" / "sounds"


def tone(notes, volume=0.45, attack=0.008, decay=6.0):
    """Notes are (frequency, start, length) in seconds; each gets a soft attack and an exponential decay."""
    end = max(start + length for _, start, length in notes)
    samples = [0.0] * int(end * RATE)
    for frequency, start, length in notes:
        first = int(start * RATE)
        for i in range(int(length * RATE)):
            t = i / RATE
            envelope = min(1.0, t / attack) * math.exp(-decay * t / length)
            # A little of the octave makes the tone rounder than a bare sine.
            value = math.sin(2 * math.pi * frequency * t) + 0.25 * math.sin(4 * math.pi * frequency * t)
            samples[first + i] += volume * envelope * value / 1.25
    return samples


def click():
    """A short woody tick: a fast-decaying low tone."""
    return tone([(1800, 0.0, 0.035), (900, 0.0, 0.06)], volume=0.4, attack=0.001, decay=5.0) + [0.0] * int(0.05 * RATE)


def knock():
    """Two soft knocks on wood."""
    one = [(220, 0.0, 0.09), (440, 0.0, 0.05)]
    two = [(f, start + 0.16, length) for f, start, length in one]
    return tone(one + two, volume=0.5, attack=0.002, decay=5.0)


SOUNDS = {
    "START": lambda: tone([(523.25, 0.0, 0.2), (659.25, 0.12, 0.2), (783.99, 0.24, 0.34)]),
    "CLICK": click,
    "OPEN": lambda: tone([(587.33, 0.0, 0.14), (880.0, 0.08, 0.2)], volume=0.35),
    "KLOPF": knock,
    "CLOSE": lambda: tone([(880.0, 0.0, 0.14), (587.33, 0.08, 0.22)], volume=0.35),
}


def write(name, samples):
    with wave.open(str(OUT / f"{name}.wav"), "wb") as file:
        file.setnchannels(1)
        file.setsampwidth(2)
        file.setframerate(RATE)
        clipped = (max(-1.0, min(1.0, s)) for s in samples)
        file.writeframes(b"".join(struct.pack("<h", int(s * 32767)) for s in clipped))


if __name__ == "__main__":
    OUT.mkdir(parents=True, exist_ok=True)
    for sound_name, make in SOUNDS.items():
        write(sound_name, make())
