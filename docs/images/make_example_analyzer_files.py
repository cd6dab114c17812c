#!/usr/bin/env python3
"""Writes two example analyzer files (a mix and a mastered reference) for the README pictures.

The spectra follow a pink-noise slope with a few resonances; the time lines follow a song's sections
(intro, verse, chorus, break, chorus, outro). Usage: make_example_analyzer_files.py OUT_FOLDER
"""
import math
import random
import sys


def short_text(value):
    value = round(value + 0.0, 2)
    if value == 0:
        return " 0"
    text = ("%.2f" % abs(value)).rstrip("0").rstrip(".")
    if text.startswith("0"):
        text = text[1:]
    return ("-" if value < 0 else " ") + text


def frequency(n):
    return math.exp(((200 + n) / 1200.0) * math.log(20000.0))


def spectrum_level(f, tilt, air, bumps, rng):
    level = -28 - tilt * math.log2(f / 1000.0)
    level += air * max(0.0, math.log2(f / 4000.0))
    if f < 30:
        level -= (30 - f) * 0.9
    if f > 16000:
        level -= (f - 16000) / 350.0
    for centre, gain, width in bumps:
        level += gain * math.exp(-((math.log2(f / centre)) / width) ** 2)
    return max(-99.0, level + rng.uniform(-0.6, 0.6))


def section_level(position, loud):
    sections = [(0.00, -26), (0.08, -19), (0.30, -14), (0.50, -22), (0.58, -13), (0.85, -17), (0.95, -30)]
    level = sections[0][1]
    for start, value in sections:
        if position >= start:
            level = value
    return level + loud


def write_file(path, name, tilt, air, bumps, loud, spread, seed):
    rng = random.Random(seed)
    lines = ["VORN ANALYZER FILE 1.2", name, "Example Artist", "Example Album", name, "Pop", "12-11-2026  18:46:05",
             "TEXT!", "Example analyzer file for the README pictures", "BUFFER!", " 1002 ", " 4 "]
    for row in range(0, 1002):
        if 1 <= row <= 1000:
            f = frequency(row)
            left = spectrum_level(f, tilt, air, bumps, rng)
            right = left + rng.uniform(-1.2, 1.2) - 0.8
            lines += [short_text(f), short_text(left), short_text(right)]
        else:
            lines += ["", "", ""]
    lines.append("SIGNALS!")
    for row in range(0, 1001):
        position = row / 1000.0
        base = section_level(position, loud) + spread * math.sin(row / 9.0) + rng.uniform(-1.5, 1.5)
        rms_left = min(-1.0, base)
        rms_right = min(-1.0, base - 0.7 + rng.uniform(-1, 1))
        bb_left = min(-1.0, base - 6 + rng.uniform(-2, 2))
        bb_right = min(-1.0, base - 6.5 + rng.uniform(-2, 2))
        lines += [short_text(v) for v in (rms_left, rms_right, bb_left, bb_right)]
    lines.append("END!")
    assert len(lines) == 7024
    with open(path, "w", newline="") as out:
        out.write("\r\n".join(lines) + "\r\n")


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else "."
    write_file(folder + "/mix.vrn", "mix", tilt=3.4, air=-2.5, bumps=[(180, 4, 0.6), (2500, 3, 0.5)], loud=-4,
               spread=3.5, seed=1)
    write_file(folder + "/master.vrn", "master", tilt=3.0, air=1.0, bumps=[(60, 3, 0.8), (9000, 2, 0.6)], loud=2,
               spread=1.5, seed=2)


if __name__ == "__main__":
    main()
