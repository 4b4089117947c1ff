"""Vexlor's two music loops.

Usage: /usr/bin/python3 music.py OUTDIR [l1bm] [LevelSel]
Writes OUTDIR/l1bm.wav (missions: tense, stealthy, a low pulse in D minor,
100 beats a minute, 16 bars = 38.4 s) and OUTDIR/LevelSel.wav (world map:
calm briefing mood in A minor, 80 beats a minute, 12 bars = 36 s), stereo,
44100 Hz, 16 bit.

Both loop without a seam: a beat is a whole number of samples and the piece a
whole number of bars; a note that rings past the end is wrapped round onto the
start, and every effect with memory (filters, echo, reverb) runs over the loop
twice so that the second pass, which is kept, already carries the tails of the
end into the beginning. The file is then one period of a periodic signal, so
its last sample runs into its first like any two neighbours.
"""
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

from synth import (  # noqa: E402
    SR, Noise, secs, zeros, sine, saw, triangle, fm, sweep, env_perc, env_adsr,
    fade_edges, mul, scale, mix_into, onepole_lp, onepole_hp, svf, reverb, echo,
    periodic, level_stereo, midi_hz, write_wav)


class Loop:
    """A loop of `bars` bars of `beats` beats, `spb` samples a beat, mixed
    into named stereo buses that wrap round at the end."""

    def __init__(self, spb, beats, bars):
        self.spb = spb
        self.beats = beats
        self.n = spb * beats * bars
        self.buses = {}

    def at(self, bar, beat):
        return int(round((bar * self.beats + beat) * self.spb))

    def secs_of(self, beats):
        return beats * self.spb / SR

    def bus(self, name):
        if name not in self.buses:
            self.buses[name] = [zeros(self.n), zeros(self.n)]
        return self.buses[name]

    def put(self, name, sig, bar, beat, gain=1.0, pan=0.0):
        """Mono sig, equal-power panned (-1 left .. 1 right)."""
        a = (pan + 1.0) * math.pi / 4.0
        l, r = self.bus(name)
        off = self.at(bar, beat)
        mix_into(l, sig, off, gain * math.cos(a), wrap=True)
        mix_into(r, sig, off, gain * math.sin(a), wrap=True)

    def put2(self, name, sl, sr, bar, beat, gain=1.0):
        l, r = self.bus(name)
        off = self.at(bar, beat)
        mix_into(l, sl, off, gain, wrap=True)
        mix_into(r, sr, off, gain, wrap=True)


# --------------------------------------------------------------------------
# instruments

def pulse_bass(freq, dur, bright=1.0):
    """Plucked, filtered sawtooth with a sine underneath."""
    n = secs(dur + 0.08)
    osc = [a + 0.7 * b for a, b in zip(saw(n, freq), sine(n, freq))]
    cut = [150.0 + 1100.0 * bright * math.exp(-i / (0.05 * SR)) for i in range(n)]
    x = svf(osc, cut, 1.3, "lp")
    return fade_edges(mul(x, env_adsr(n, 0.004, 0.15, 0.55, 0.07, dur)), 0.0, 0.005)


def soft_bass(freq, dur):
    n = secs(dur + 0.3)
    osc = [a + 0.25 * b for a, b in zip(sine(n, freq), triangle(n, 2 * freq))]
    return fade_edges(mul(osc, env_adsr(n, 0.03, 0.4, 0.7, 0.3, dur)), 0.0, 0.005)


def pad_voice(freq, dur, attack, release, detune_cents=7.0):
    """Two detuned saws, one per side, and a sine for body; the pad bus is
    low-passed as a whole afterwards."""
    n = secs(dur + release)
    env = env_adsr(n, attack, 0.6, 0.8, release, dur)
    d = 2.0 ** (detune_cents / 1200.0)
    body = sine(n, freq)
    l = [a + 0.6 * b for a, b in zip(saw(n, freq / d, 0.13), body)]
    r = [a + 0.6 * b for a, b in zip(saw(n, freq * d, 0.61), body)]
    return mul(l, env), mul(r, env)


def kick(rng):
    n = secs(0.4)
    f = sweep(secs(0.07), 105.0, 44.0) + [44.0] * (n - secs(0.07))
    body = mul(sine(n, f), env_perc(n, 0.001, 0.16))
    click = mul(svf(rng.white(secs(0.01)), 3000.0, 0.7, "lp"), env_perc(secs(0.01), 0.0003, 0.002))
    mix_into(body, click, 0, 0.3)
    return fade_edges(body, 0.0, 0.01)


def hat(rng, decay=0.022, length=0.08):
    n = secs(length)
    x = svf(rng.white(n), 7500.0, 0.8, "hp")
    return fade_edges(mul(x, env_perc(n, 0.0005, decay)), 0.0, 0.005)


def snare(rng):
    n = secs(0.35)
    x = svf(rng.white(n), 1600.0, 0.9, "bp")
    x = mul(x, env_perc(n, 0.001, 0.07))
    tone = mul(sine(n, 185.0), env_perc(n, 0.001, 0.04))
    return fade_edges([a + 0.8 * b for a, b in zip(x, tone)], 0.0, 0.01)


def tick(freq=2600.0):
    n = secs(0.03)
    return fade_edges(mul(sine(n, freq), env_perc(n, 0.0003, 0.004)), 0.0, 0.003)


def bell(freq, length=1.8):
    """Soft FM bell, inharmonic partials (ratio 3.5)."""
    n = secs(length)
    idx = [1.8 * math.exp(-i / (0.12 * SR)) + 0.15 for i in range(n)]
    x = fm(n, freq, 3.5, idx)
    return fade_edges(mul(x, env_perc(n, 0.003, 0.45)), 0.0, 0.01)


def epiano(freq, length=1.6):
    """Electric-piano-like FM tone with a faint tine on the attack."""
    n = secs(length)
    idx = [1.1 * math.exp(-i / (0.2 * SR)) + 0.25 for i in range(n)]
    x = fm(n, freq, 1.0, idx)
    tine = mul(sine(n, freq * 7.0), env_perc(n, 0.0005, 0.012))
    x = [a + 0.15 * b for a, b in zip(x, tine)]
    return fade_edges(mul(x, env_perc(n, 0.004, 0.5)), 0.0, 0.01)


# --------------------------------------------------------------------------
# mixing

def finish(song, sends, pad_cutoff, rt60, wet, master_db, echoes=()):
    """Filters the pad bus, runs echo and reverb as loops, sums and levels."""
    n = song.n
    if "pad" in song.buses:
        song.buses["pad"] = [periodic(lambda x: svf(x, pad_cutoff, 0.8, "lp"), c)
                             for c in song.buses["pad"]]
    for name, d_left, d_right, fb in echoes:
        if name in song.buses:
            l, r = song.buses[name]
            wl = periodic(lambda x: echo(x, d_left, fb, 3500.0), r)   # crossed:
            wr = periodic(lambda x: echo(x, d_right, fb, 3500.0), l)  # ping-pong
            song.buses[name] = [[a + 0.5 * b for a, b in zip(l, wl)],
                                [a + 0.5 * b for a, b in zip(r, wr)]]
    send = zeros(n)
    for name, amount in sends.items():
        if name in song.buses:
            l, r = song.buses[name]
            send = [s + amount * 0.5 * (a + b) for s, a, b in zip(send, l, r)]
    wl, wr = periodic(lambda x: reverb(x, rt60=rt60, damp=4500.0), send)
    left = zeros(n)
    right = zeros(n)
    for l, r in song.buses.values():
        left = [a + b for a, b in zip(left, l)]
        right = [a + b for a, b in zip(right, r)]
    left = [a + wet * b for a, b in zip(left, wl)]
    right = [a + wet * b for a, b in zip(right, wr)]
    # keep sub-audible rumble and DC out
    left = periodic(lambda x: onepole_hp(x, 25.0), left)
    right = periodic(lambda x: onepole_hp(x, 25.0), right)
    return level_stereo(left, right, master_db, -4.0)


# --------------------------------------------------------------------------
# the mission loop: D minor, a heartbeat kick and a low eighth-note pulse

CHORDS_MISSION = {
    "Dm": (38, (50, 53, 57)),
    "Bb": (34, (46, 50, 53)),
    "A": (33, (45, 49, 52)),
    "Eb": (39, (46, 51, 55)),
    "Gm": (31, (43, 46, 50)),
}
PROG_MISSION = ["Dm", "Dm", "Bb", "A", "Dm", "Dm", "Eb", "A",
                "Gm", "Gm", "Bb", "A", "Dm", "Eb", "Dm", "A"]
# (bar, beat, midi note) of the bell motif over the second half
MOTIF_MISSION = [
    (8, 0.0, 74), (8, 1.5, 77), (8, 3.0, 76),
    (9, 0.0, 69),
    (10, 0.0, 74), (10, 1.5, 77), (10, 3.0, 79),
    (11, 0.0, 73), (11, 2.0, 69),
    (12, 0.0, 74), (12, 2.0, 81),
    (13, 0.0, 79), (13, 1.5, 77), (13, 3.0, 75),
    (14, 0.0, 74),
    (15, 0.0, 73), (15, 2.0, 76),
]


def mission_loop():
    song = Loop(26460, 4, 16)            # 100 beats a minute exactly
    rng = Noise(31)
    kicks = [kick(rng), kick(rng)]
    hats = [hat(rng) for _ in range(4)]
    open_hat = hat(rng, 0.09, 0.25)
    snr = snare(rng)
    accents = [1.0, 0.5, 0.7, 0.5, 0.9, 0.5, 0.7, 0.6]
    bar_secs = song.secs_of(4)
    for bar, name in enumerate(PROG_MISSION):
        root, pad = CHORDS_MISSION[name]
        # pad, one chord a bar, tails wrapping into the next
        for k, m in enumerate(pad):
            l, r = pad_voice(midi_hz(m), bar_secs, 0.45, 1.0)
            song.put2("pad", l, r, bar, 0.0, 0.12)
        # the pulse: eighth notes on the root, an octave jump to end the bar
        for e in range(8):
            m = root + 12 if (e == 7 and bar % 2 == 1) else root
            note = pulse_bass(midi_hz(m), song.secs_of(0.45), 0.6 + 0.4 * accents[e])
            song.put("bass", note, bar, e * 0.5, 0.75 * accents[e])
        # heartbeat: strong on one, softer on the and of three
        song.put("drums", kicks[0], bar, 0.0, 0.65)
        song.put("drums", kicks[1], bar, 2.5, 0.4)
        # hats: offbeats at first, sixteenths from bar 5
        if bar < 4:
            for e in range(4):
                song.put("hats", hats[e], bar, e + 0.5, 0.16, 0.3)
        else:
            for s in range(16):
                v = 0.19 if s % 4 == 2 else (0.11 if s % 2 == 0 else 0.07)
                song.put("hats", hats[s % 4], bar, s * 0.25, v, 0.3)
        if bar % 4 == 3:
            song.put("hats", open_hat, bar, 3.5, 0.13, -0.2)
        # a muffled snare on three, second half only: half-time tension
        if bar >= 8:
            song.put("snare", snr, bar, 2.0, 0.45, -0.1)
    for bar, beat, m in MOTIF_MISSION:
        song.put("lead", bell(midi_hz(m)), bar, beat, 0.4, 0.15)
    dotted = int(song.spb * 0.75)
    return finish(song, {"pad": 0.25, "lead": 0.6, "snare": 0.5, "hats": 0.1, "bass": 0.05},
                  pad_cutoff=850.0, rt60=2.2, wet=0.45, master_db=-20.0,
                  echoes=[("lead", dotted, dotted * 2, 0.35)])


# --------------------------------------------------------------------------
# the world map: A minor, warm pad, electric-piano arpeggio, a clock tick

CHORDS_MAP = [
    # (bass, pad, arpeggio notes) per bar of the four-bar cycle
    (45, (57, 60, 64, 71), (69, 72, 76, 79, 83)),   # Am9
    (41, (53, 57, 60, 64), (65, 69, 72, 76, 77)),   # Fmaj7
    (48, (55, 60, 64, 71), (67, 72, 76, 79, 83)),   # Cmaj7
    (40, (52, 57, 59, 64), (64, 69, 71, 76, 81)),   # Esus4
]
MELODY_MAP = [
    (8, 0.0, 76, 1.5), (8, 1.5, 74, 0.5), (8, 2.0, 72, 2.0),
    (9, 0.0, 69, 2.0), (9, 2.0, 72, 2.0),
    (10, 0.0, 71, 3.0), (10, 3.0, 67, 1.0),
    (11, 0.0, 69, 2.0), (11, 2.0, 71, 2.0),
]


def map_loop():
    song = Loop(33075, 4, 12)            # 80 beats a minute exactly
    rng = Noise(47)
    shakers = [hat(rng, 0.03, 0.1) for _ in range(4)]
    soft_kick = kick(rng)
    bar_secs = song.secs_of(4)
    pattern = [0, 1, 2, 3, 4, 3, 2, 1]
    for bar in range(12):
        bass, pad, arp = CHORDS_MAP[bar % 4]
        cycle = bar // 4
        for m in pad:
            l, r = pad_voice(midi_hz(m), bar_secs, 0.9, 1.6, 9.0)
            song.put2("pad", l, r, bar, 0.0, 0.09)
        song.put("bass", soft_bass(midi_hz(bass), song.secs_of(2.5)), bar, 0.0, 0.45)
        song.put("bass", soft_bass(midi_hz(bass + 7), song.secs_of(1.0)), bar, 3.0, 0.25)
        # arpeggio: quarters in the first cycle, eighths afterwards
        step = 1.0 if cycle == 0 else 0.5
        count = int(4 / step)
        for s in range(count):
            m = arp[pattern[s % 8] if step == 0.5 else pattern[2 * s]]
            pan = -0.35 + 0.7 * (s % 4) / 3.0
            song.put("arp", epiano(midi_hz(m)), bar, s * step, 0.25 if step == 0.5 else 0.28, pan)
        # the briefing-room clock: a tick on every beat, accent on one
        for b in range(4):
            song.put("ticks", tick(2600.0 if b else 3100.0), bar, b, 0.15 if b else 0.2, 0.4)
        if cycle >= 1:
            song.put("drums", soft_kick, bar, 0.0, 0.35)
            song.put("drums", soft_kick, bar, 2.5, 0.2)
            for b in range(4):
                song.put("drums", shakers[b], bar, b + 0.5, 0.05, -0.3)
    for bar, beat, m, length in MELODY_MAP:
        song.put("lead", bell(midi_hz(m), song.secs_of(length) + 1.2), bar, beat, 0.35, -0.1)
    return finish(song, {"pad": 0.35, "arp": 0.45, "lead": 0.6, "ticks": 0.2},
                  pad_cutoff=1300.0, rt60=2.8, wet=0.5, master_db=-21.0,
                  echoes=[("arp", int(song.spb * 0.75), int(song.spb * 1.5), 0.3)])


LOOPS = {"l1bm": mission_loop, "LevelSel": map_loop}


def main(argv):
    outdir = argv[1]
    names = argv[2:] or list(LOOPS)
    os.makedirs(outdir, exist_ok=True)
    for name in names:
        l, r = LOOPS[name]()
        write_wav(os.path.join(outdir, name + ".wav"), [l, r])


if __name__ == "__main__":
    main(sys.argv)
