"""Writes a 440 Hz mono 16-bit tone of the given seconds as a WAV file."""
import math
import struct
import sys
import wave

path, seconds = sys.argv[1], float(sys.argv[2])
rate = 44100
with wave.open(path, "wb") as out:
    out.setnchannels(1)
    out.setsampwidth(2)
    out.setframerate(rate)
    frames = b"".join(
        struct.pack("<h", int(8000 * math.sin(2 * math.pi * 440 * i / rate)))
        for i in range(int(rate * seconds)))
    out.writeframes(frames)
