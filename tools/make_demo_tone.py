#!/usr/bin/env python3
"""Writes assets/demo/tone.wav: a short, softly faded 440 Hz tone (our own test sound)."""
import math
import struct
import wave

from generated import Output  # the script's own folder is on the path

RATE = 22050
SECONDS = 0.4
FREQUENCY = 440.0
FADE = 0.05  # seconds in and out, so it doesn't click


def main() -> None:
    out = Output(__file__).path("assets/demo/tone.wav")
    n = int(RATE * SECONDS)
    frames = bytearray()
    for i in range(n):
        t = i / RATE
        envelope = min(1.0, t / FADE, (SECONDS - t) / FADE)
        frames += struct.pack("<h", int(0.4 * 32767 * envelope * math.sin(2 * math.pi * FREQUENCY * t)))
    with wave.open(str(out), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(bytes(frames))
    print(f"wrote {out} ({SECONDS} s)")


if __name__ == "__main__":
    main()
