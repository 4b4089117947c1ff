"""Measures the encoded sounds the way the game will hear them.

Usage: /usr/bin/python3 check_sounds.py AUDIODIR
Decodes every .ogg with sox into 32-bit floats and prints, per file: length,
peak, RMS over the whole file, RMS of the audible part (10 ms frames within
20 dB of the loudest), leading silence (time to the first sample above
-40 dBFS), and for the two music loops the step across the loop point
compared with the steps inside the piece. Exits with status 1 when a rule is
broken: a peak above -1 dBFS, an effect starting late or out of its level
range, an over-long footstep or whoosh, a loop shorter than 30 s, too loud, or
with a step at its seam far beyond its ordinary steps.
"""
import array
import bisect
import math
import os
import subprocess
import sys

MUSIC = {"l1bm", "LevelSel"}
SHORT = {"throw": 0.3, "shiftW": 0.3}
SR = 44100


def decode(path):
    raw = subprocess.run(
        ["sox", path, "-t", "f32", "-e", "floating-point", "-b", "32", "-"],
        check=True, stdout=subprocess.PIPE).stdout
    info = subprocess.run(["soxi", "-c", path], check=True,
                          stdout=subprocess.PIPE).stdout
    nch = int(info.strip())
    data = array.array("f")
    data.frombytes(raw)
    if sys.byteorder != "little":
        data.byteswap()
    return [list(data[c::nch]) for c in range(nch)]


def db(x):
    return 20.0 * math.log10(x) if x > 0 else -999.0


def active_rms(x, frame=441, within=20.0):
    frames = []
    for s in range(0, len(x), frame):
        seg = x[s:s + frame]
        frames.append(sum(v * v for v in seg) / len(seg))
    top = max(frames)
    keep = [e for e in frames if e > 0 and e >= top * 10.0 ** (-within / 10.0)]
    return math.sqrt(sum(keep) / len(keep))


def percentile(sorted_vals, p):
    return sorted_vals[min(len(sorted_vals) - 1, int(p * len(sorted_vals)))]


def main(audio_dir):
    failures = []
    names = sorted(f[:-4] for f in os.listdir(audio_dir) if f.endswith(".ogg"))
    print("%-16s %7s %3s %8s %8s %8s %7s  %s" % (
        "file", "len s", "ch", "peak dB", "RMS dB", "act dB", "lead ms", "loop seam"))
    for name in names:
        chans = decode(os.path.join(audio_dir, name + ".ogg"))
        n = len(chans[0])
        length = n / SR
        pk = max(max(abs(v) for v in c) for c in chans)
        total = math.sqrt(sum(sum(v * v for v in c) for c in chans) / (n * len(chans)))
        mono = [sum(vals) / len(chans) for vals in zip(*chans)]
        act = active_rms(mono)
        lead = next((i for i, v in enumerate(mono) if abs(v) > 0.01), n) / SR * 1000.0
        seam = ""
        if pk > 10 ** (-1.0 / 20):
            failures.append("%s: peak %.2f dBFS above -1 dBFS" % (name, db(pk)))
        if name in MUSIC:
            worst = 0.0
            parts = []
            for c in chans:
                steps = sorted(abs(c[i + 1] - c[i]) for i in range(n - 1))
                s = abs(c[0] - c[-1])
                med = percentile(steps, 0.5)
                p99 = percentile(steps, 0.99)
                rank = 100.0 * bisect.bisect_left(steps, s) / len(steps)
                parts.append("step %.4f, above %.0f%% of steps (median %.4f, 99%% %.4f, max %.4f)"
                             % (s, rank, med, p99, steps[-1]))
                worst = max(worst, s / p99 if p99 else 0.0)
            seam = "; ".join(parts)
            if length < 30.0:
                failures.append("%s: loop only %.2f s" % (name, length))
            if worst > 1.0:
                failures.append("%s: step at the loop point beyond 99%% of its steps" % name)
            if db(total) > -16.0:
                failures.append("%s: music RMS %.1f dBFS too loud" % (name, db(total)))
        else:
            if lead > 5.0:
                failures.append("%s: starts %.1f ms late" % (name, lead))
            if not -13.0 <= db(act) <= -6.0:
                failures.append("%s: active RMS %.1f dBFS outside -13..-6" % (name, db(act)))
            if name in SHORT and length > SHORT[name]:
                failures.append("%s: %.3f s, longer than %.2f s" % (name, length, SHORT[name]))
        print("%-16s %7.3f %3d %8.2f %8.2f %8.2f %7.2f  %s" % (
            name, length, len(chans), db(pk), db(total), db(act), lead, seam))
    for f in failures:
        print("FAIL " + f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
