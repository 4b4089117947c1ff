"""Vexlor's ten sound effects, each built from noise, oscillators and filters.

Usage: /usr/bin/python3 effects.py OUTDIR [names...]
Writes OUTDIR/<name>.wav (mono, 44100 Hz, 16 bit), levelled: the audible part
of every effect sits between -12 and -6 dBFS RMS, peaks are held below
-3.5 dBFS (lower for the flashbang's ringing and the guard death) so that
nothing clips after Vorbis encoding. Each effect starts on its first sample:
the game plays it at the moment of the event.
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

from synth import (  # noqa: E402
    SR, Noise, secs, zeros, sine, saw, sweep, env_perc, env_adsr, fade_edges,
    mul, scale, mix_into, soft_clip, onepole_lp, onepole_hp, svf, resonator,
    reverb, level_to)

CEILING = -3.5
# Vorbis overshoots most on bright, steady tones: more headroom there
# and two guard deaths may sound together: keep each one's peaks lower
CEILINGS = {"explosionW": -4.5, "EnemyDeath": -5.5}


def ping(n, freq, decay, gain=1.0):
    return fade_edges(scale(resonator(n, freq, decay), gain), 0.0, 0.004)


def burst(rng, n, attack, decay, lo=None, hi=None, q=0.707):
    """Enveloped noise, optionally band-limited."""
    x = rng.white(n)
    if hi is not None:
        x = svf(x, hi, q, "lp")
    if lo is not None:
        x = svf(x, lo, q, "hp")
    return fade_edges(mul(x, env_perc(n, attack, decay)), 0.0, 0.004)


def thump(n, f0, f1, decay, glide=0.04):
    g = secs(glide)
    f = sweep(min(n, g), f0, f1) + [f1] * max(0, n - g)
    return fade_edges(mul(sine(n, f), env_perc(n, 0.0008, decay)), 0.0, 0.004)


def add_room(x, amount, rt60=0.5, damp=4500.0):
    wl, wr = reverb(x + zeros(secs(rt60)), rt60=rt60, damp=damp, predelay=0.006)
    y = list(x) + zeros(len(wl) - len(x))
    return [a + amount * 0.5 * (b + c) for a, b, c in zip(y, wl, wr)]


# --------------------------------------------------------------------------
# the effects

def normal_shot():
    """The player's silenced pistol: a muffled 'thup', the slide clacking
    back and forward, no bang."""
    rng = Noise(101)
    n = secs(0.26)
    out = zeros(n)
    # gas escaping through the silencer: noise falling from bright to dull
    m = secs(0.09)
    cut = sweep(m, 2600.0, 500.0)
    gas = mul(svf(rng.white(m), cut, 0.9, "lp"), env_perc(m, 0.0006, 0.018))
    mix_into(out, gas, 0, 1.0)
    mix_into(out, thump(secs(0.12), 190.0, 80.0, 0.03), 0, 0.7)
    # slide back (at once) and home again
    for t, f1, f2, g in ((0.0, 2900.0, 4700.0, 0.45), (0.055, 2200.0, 3600.0, 0.55)):
        k = secs(0.05)
        click = burst(rng, k, 0.0002, 0.002, lo=1500.0)
        click = [a + b + c for a, b, c in zip(
            click, ping(k, f1, 0.010, 0.5), ping(k, f2, 0.006, 0.3))]
        mix_into(out, click, secs(t), g)
    return fade_edges(soft_clip(out, 1.5), 0.0003, 0.02), -10.0


def guard_shot():
    """A guard's unsilenced rifle: sharp crack, chesty body, room tail."""
    rng = Noise(202)
    n = secs(0.55)
    out = zeros(n)
    mix_into(out, burst(rng, secs(0.05), 0.0003, 0.006), 0, 1.0)          # crack
    mix_into(out, burst(rng, secs(0.25), 0.0005, 0.045, hi=1800.0), 0, 1.2)  # body
    mix_into(out, thump(secs(0.3), 160.0, 55.0, 0.07, 0.05), 0, 0.9)       # boom
    mix_into(out, burst(rng, secs(0.4), 0.01, 0.11, hi=900.0), secs(0.01), 0.35)
    out = soft_clip(out, 2.5)
    out = add_room(out, 0.5, rt60=0.45)[:n]
    return fade_edges(out, 0.0003, 0.05), -8.0


def big_blast():
    """The explosive shot and the bombs: crack, a deep falling roar, sub
    thump, debris, a long rumble."""
    rng = Noise(303)
    n = secs(2.6)
    out = zeros(n)
    mix_into(out, burst(rng, secs(0.08), 0.0003, 0.012, hi=6000.0), 0, 0.8)
    m = secs(2.4)
    cut = sweep(m, 1400.0, 90.0, 1.8)
    roar = svf(rng.white(m), cut, 0.8, "lp")
    roar = svf(roar, 35.0, 0.707, "hp")
    env = env_perc(m, 0.004, 0.42, 0.8)
    mix_into(out, mul(roar, env), 0, 2.6)
    mix_into(out, thump(secs(1.2), 95.0, 32.0, 0.28, 0.35), 0, 1.0)
    # debris: short bright ticks thinning out
    k = secs(0.02)
    t = 0.06
    while t < 1.4:
        tick = burst(rng, k, 0.0002, 0.003, lo=1800.0, hi=5000.0)
        mix_into(out, tick, secs(t), 0.35 * (1.0 - t / 1.5))
        t += 0.012 + (0.03 + 0.1 * t / 1.4) * (rng.next() + 1.0)
    out = soft_clip(out, 2.0)
    out = add_room(out, 0.35, rt60=1.0, damp=2500.0)[:n]
    return fade_edges(out, 0.0003, 0.3), -7.0


def flash_blast():
    """The flashbang: a hard bright bang, then ears ringing at about
    3.2 kHz, fading over two seconds."""
    rng = Noise(404)
    n = secs(2.3)
    out = zeros(n)
    mix_into(out, burst(rng, secs(0.06), 0.0002, 0.010, lo=400.0), 0, 1.2)
    mix_into(out, burst(rng, secs(0.4), 0.0005, 0.06, hi=2500.0), 0, 1.0)
    mix_into(out, thump(secs(0.4), 120.0, 45.0, 0.09, 0.08), 0, 0.9)
    bang = soft_clip(out, 3.0)
    bang = add_room(bang, 0.4, rt60=0.6)[:n]
    # the ringing: two close sines beating slowly, an octave above, rising in
    # quickly after the bang and dying away
    ring_env = env_adsr(n, 0.08, 0.3, 0.7, 1.9, 0.12)
    ring = [a + 0.8 * b + 0.12 * c for a, b, c in zip(
        sine(n, 3200.0), sine(n, 3213.0), sine(n, 6410.0))]
    ring = mul(ring, ring_env)
    out = [a + 0.10 * b for a, b in zip(bang, ring)]
    return fade_edges(out, 0.0003, 0.05), -7.5


def pickup():
    """Picking something up: a grab rustle and two quick rising tones."""
    rng = Noise(505)
    n = secs(0.24)
    out = zeros(n)
    mix_into(out, burst(rng, secs(0.04), 0.0005, 0.008, lo=1200.0, hi=6000.0), 0, 0.35)
    for t, f in ((0.0, 987.77), (0.07, 1479.98)):
        k = secs(0.16)
        tone = sine(k, f)
        tone = [a + 0.25 * b for a, b in zip(tone, sine(k, 2 * f))]
        tone = fade_edges(mul(tone, env_perc(k, 0.002, 0.04)), 0.0, 0.03)
        mix_into(out, tone, secs(t), 0.8)
    return fade_edges(out, 0.0003, 0.02), -12.0


def sprint_step():
    """One sprinting footstep: a heel thud and a gritty scuff. Kept under
    0.3 s because the steps follow each other every 0.43 s."""
    rng = Noise(606)
    n = secs(0.17)
    out = zeros(n)
    mix_into(out, thump(secs(0.12), 120.0, 60.0, 0.025, 0.03), 0, 0.9)
    mix_into(out, burst(rng, secs(0.1), 0.0005, 0.02, hi=700.0), 0, 1.0)
    mix_into(out, burst(rng, secs(0.12), 0.002, 0.03, lo=1800.0, hi=4500.0, q=1.2),
             secs(0.008), 0.5)
    return fade_edges(soft_clip(out, 1.5), 0.0003, 0.02), -11.0


def reload_done():
    """Magazine seated, slide racked and released: three clicks."""
    rng = Noise(707)
    n = secs(0.5)
    out = zeros(n)

    def clack(f1, f2, body):
        k = secs(0.06)
        c = burst(rng, k, 0.0002, 0.003, lo=900.0)
        return [a + b + c2 + d for a, b, c2, d in zip(
            c, ping(k, f1, 0.012, 0.6), ping(k, f2, 0.007, 0.35),
            thump(k, body, body * 0.7, 0.012, 0.01))]

    mix_into(out, clack(1250.0, 3300.0, 220.0), 0, 0.8)          # magazine in
    m = secs(0.07)                                                # slide drawn back
    scrape = mul(svf(rng.white(m), sweep(m, 2000.0, 4200.0), 2.0, "bp"),
                 env_adsr(m, 0.01, 0.02, 0.6, 0.03, 0.04))
    mix_into(out, scrape, secs(0.17), 0.35)
    mix_into(out, clack(2100.0, 3900.0, 300.0), secs(0.24), 0.6)  # slide stops
    mix_into(out, clack(1700.0, 4400.0, 260.0), secs(0.33), 1.0)  # slide home
    return fade_edges(soft_clip(out, 1.3), 0.0003, 0.03), -10.0


def throw_whoosh():
    """A thrown flashbang cutting the air: band-passed noise swelling and
    sweeping. Under 0.3 s, as it repeats every 0.27 s in flight."""
    rng = Noise(808)
    n = secs(0.25)
    centre = [700.0 + 1500.0 * (1.0 - abs(2.0 * i / n - 0.75)) for i in range(n)]
    x = svf(svf(rng.white(n), centre, 1.4, "bp"), centre, 0.9, "bp")
    env = []
    for i in range(n):
        t = i / n
        swell = 0.35 + 0.65 * (t / 0.4) if t < 0.4 else 1.0 - (t - 0.4) / 0.6
        env.append(max(0.0, swell) ** 1.4)
    out = mul(x, env)
    return fade_edges(out, 0.0015, 0.01), -11.5


def menu_blip():
    """Moving through a menu: a short clean blip."""
    n = secs(0.08)
    f = sweep(n, 1320.0, 1180.0)
    tone = sine(n, f)
    tone = [a + 0.3 * b for a, b in zip(tone, sine(n, [2 * v for v in f]))]
    out = mul(tone, env_perc(n, 0.001, 0.022))
    return fade_edges(out, 0.0003, 0.01), -12.0


def guard_death():
    """A guard going down: a short falling groan, then the body hitting the
    floor."""
    rng = Noise(909)
    n = secs(0.95)
    out = zeros(n)
    g = secs(0.55)
    # voice: a sawtooth 'throat' whose pitch breaks downward, with a little
    # jitter, through three vowel formants sliding from 'uh' to 'oh'
    f0 = []
    jit = 0.0
    for i in range(g):
        t = i / SR
        base = 165.0 * (1.0 + 0.08 * min(1.0, t / 0.05)) if t < 0.05 else 178.0 - 160.0 * (t - 0.05) ** 0.8
        jit += 0.02 * (rng.next() - jit)
        f0.append(max(70.0, base * (1.0 + 0.6 * jit)))
    src = saw(g, f0)
    breath = scale(rng.white(g), 0.25)
    src = [a + b for a, b in zip(src, breath)]
    voice = zeros(g)
    for fa, fb, gain in ((650.0, 480.0, 1.0), (1100.0, 820.0, 0.6), (2500.0, 2300.0, 0.25)):
        band = svf(src, sweep(g, fa, fb), 6.0, "bp")
        voice = [a + gain * b for a, b in zip(voice, band)]
    venv = env_adsr(g, 0.025, 0.15, 0.65, 0.3, 0.25)
    voice = mul(voice, venv)
    mix_into(out, voice, 0, 1.0)
    # the fall: a dull thud and a smaller one as the gear lands
    mix_into(out, thump(secs(0.25), 110.0, 45.0, 0.06, 0.05), secs(0.56), 1.0)
    mix_into(out, burst(rng, secs(0.2), 0.001, 0.04, hi=600.0), secs(0.56), 0.9)
    mix_into(out, burst(rng, secs(0.1), 0.001, 0.015, lo=1200.0, hi=4000.0), secs(0.66), 0.25)
    mix_into(out, thump(secs(0.2), 90.0, 50.0, 0.04, 0.03), secs(0.70), 0.45)
    return fade_edges(soft_clip(out, 1.4), 0.0005, 0.05), -12.0


EFFECTS = {
    "normalW": normal_shot,
    "lol": guard_shot,
    "explosionBullet": big_blast,
    "explosionW": flash_blast,
    "PickupItem": pickup,
    "shiftW": sprint_step,
    "Reload": reload_done,
    "throw": throw_whoosh,
    "select": menu_blip,
    "EnemyDeath": guard_death,
}


def main(argv):
    outdir = argv[1]
    names = argv[2:] or list(EFFECTS)
    os.makedirs(outdir, exist_ok=True)
    from synth import write_wav
    for name in names:
        sig, target = EFFECTS[name]()
        sig = level_to(sig, target, CEILINGS.get(name, CEILING))
        write_wav(os.path.join(outdir, name + ".wav"), [sig])


if __name__ == "__main__":
    main(sys.argv)
