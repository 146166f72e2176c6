#!/usr/bin/env python3
"""Reads what SDL's disk driver wrote (44,100 Hz float stereo) and checks that
it holds silence first, then the mission-complete cue, heard at its held note
of 880 Hz well above a frequency it does not hold."""
import math
import struct
import sys

RATE = 44100


def goertzel(samples, hz):
    k = 2.0 * math.cos(2.0 * math.pi * hz / RATE)
    s1 = s2 = 0.0
    for x in samples:
        s1, s2 = x + k * s1 - s2, s1
    n = len(samples)
    return (s1 * s1 + s2 * s2 - k * s1 * s2) / (n * n)


def main(path):
    with open(path, "rb") as f:
        data = f.read()
    count = len(data) // 4
    values = struct.unpack("<%df" % count, data[: count * 4])
    left = values[0::2]
    if len(left) < 2 * RATE:
        sys.exit("heard: only %.2f s were written" % (len(left) / RATE))
    start = next((i for i, x in enumerate(left) if abs(x) > 1e-3), None)
    if start is None:
        sys.exit("heard: nothing but silence was written")
    if start < int(0.3 * RATE):
        sys.exit("heard: sound began at %.3f s, before the cue was played" % (start / RATE))
    window = left[start + int(0.7 * RATE): start + int(1.3 * RATE)]
    note, other = goertzel(window, 880.0), goertzel(window, 1100.0)
    if note < 1e-5 or note < 100.0 * other:
        sys.exit("heard: the cue's note is not heard (880 Hz %.3g, 1100 Hz %.3g)" % (note, other))
    print("heard: silence for %.3f s, then the cue at 880 Hz" % (start / RATE))


if __name__ == "__main__":
    main(sys.argv[1])
