"""A small sample-level synthesizer for Vexlor's sounds.

Oscillators, seeded noise, envelopes, filters, echo and reverb, level tools and
a WAV writer, in plain Python (standard library only) so that `make assets`
needs nothing beyond Debian's python3. Signals are Python lists of floats at
44100 Hz, full scale = 1.0. Everything is deterministic: noise comes from a
seeded xorshift generator, never from the clock.
"""
import array
import math
import sys
import wave

SR = 44100
TWO_PI = 2.0 * math.pi


# --------------------------------------------------------------------------
# basics

def secs(t):
    """Seconds to a whole number of samples."""
    return int(round(t * SR))


def zeros(n):
    return [0.0] * n


def db(x):
    return 20.0 * math.log10(x) if x > 0 else -999.0


def undb(d):
    return 10.0 ** (d / 20.0)


def midi_hz(m):
    return 440.0 * 2.0 ** ((m - 69) / 12.0)


class Noise:
    """xorshift32 noise: one seed, one sequence, on every machine."""

    def __init__(self, seed):
        self.s = (seed * 2654435761) & 0xFFFFFFFF or 1

    def next(self):
        s = self.s
        s ^= (s << 13) & 0xFFFFFFFF
        s ^= s >> 17
        s ^= (s << 5) & 0xFFFFFFFF
        self.s = s
        return s / 2147483648.0 - 1.0

    def white(self, n):
        nx = self.next
        return [nx() for _ in range(n)]

    def uniform(self, lo, hi):
        return lo + (hi - lo) * (self.next() + 1.0) * 0.5


# --------------------------------------------------------------------------
# oscillators; freq is a number or a per-sample list

def _freqs(freq, n):
    if isinstance(freq, (int, float)):
        return None
    if len(freq) < n:
        raise ValueError("frequency list shorter than the signal")
    return freq


def sweep(n, f0, f1, curve=1.0):
    """Exponential glide from f0 to f1 over n samples (curve > 1 falls faster)."""
    if n <= 1:
        return [f0] * n
    r = math.log(f1 / f0)
    inv = 1.0 / (n - 1)
    return [f0 * math.exp(r * (i * inv) ** (1.0 / curve)) for i in range(n)]


def sine(n, freq, phase=0.0):
    fl = _freqs(freq, n)
    if fl is None:
        w = TWO_PI * freq / SR
        sin = math.sin
        return [sin(phase + w * i) for i in range(n)]
    out = [0.0] * n
    p = phase
    k = TWO_PI / SR
    sin = math.sin
    for i in range(n):
        out[i] = sin(p)
        p += k * fl[i]
    return out


def saw(n, freq, phase=0.0):
    """Band-limited sawtooth (polyBLEP)."""
    fl = _freqs(freq, n)
    out = [0.0] * n
    p = phase % 1.0
    dt = (freq / SR) if fl is None else 0.0
    for i in range(n):
        if fl is not None:
            dt = fl[i] / SR
        v = 2.0 * p - 1.0
        if p < dt:
            t = p / dt
            v -= t + t - t * t - 1.0
        elif p > 1.0 - dt:
            t = (p - 1.0) / dt
            v -= t * t + t + t + 1.0
        out[i] = v
        p += dt
        if p >= 1.0:
            p -= 1.0
    return out


def triangle(n, freq, phase=0.0):
    fl = _freqs(freq, n)
    out = [0.0] * n
    p = phase % 1.0
    dt = (freq / SR) if fl is None else 0.0
    for i in range(n):
        if fl is not None:
            dt = fl[i] / SR
        out[i] = 4.0 * p - 1.0 if p < 0.5 else 3.0 - 4.0 * p
        p += dt
        if p >= 1.0:
            p -= 1.0
    return out


def fm(n, freq, ratio, index, phase=0.0):
    """Two-operator FM: a sine carrier modulated by a sine at freq*ratio.
    index is a number or a per-sample list (modulation depth in radians)."""
    out = [0.0] * n
    k = TWO_PI * freq / SR
    km = k * ratio
    sin = math.sin
    il = None if isinstance(index, (int, float)) else index
    ix = index if il is None else 0.0
    for i in range(n):
        if il is not None:
            ix = il[i]
        out[i] = sin(phase + k * i + ix * sin(km * i))
    return out


# --------------------------------------------------------------------------
# envelopes

def env_perc(n, attack, decay, curve=1.0):
    """Linear attack, then exponential decay with time constant `decay` (s)."""
    a = max(1, secs(attack))
    out = [0.0] * n
    exp = math.exp
    inv_tau = 1.0 / (decay * SR)
    for i in range(n):
        if i < a:
            out[i] = i / a
        else:
            out[i] = exp(-((i - a) * inv_tau) ** curve)
    return out


def env_adsr(n, attack, decay, sustain, release, gate):
    """Classic ADSR; the gate closes at `gate` seconds, the release is linear
    in dB-ish shape (squared) and reaches 0 at gate + release."""
    a = max(1, secs(attack))
    d = max(1, secs(decay))
    g = secs(gate)
    r = max(1, secs(release))
    out = [0.0] * n
    level = 0.0
    for i in range(n):
        if i < g:
            if i < a:
                level = i / a
            elif i < a + d:
                level = 1.0 - (1.0 - sustain) * (i - a) / d
            else:
                level = sustain
            out[i] = level
        else:
            k = 1.0 - (i - g) / r
            out[i] = level * k * k if k > 0.0 else 0.0
    return out


def fade_edges(x, fade_in=0.0005, fade_out=0.004):
    """Short linear ramps so a sound starts and ends on zero."""
    n = len(x)
    a = min(n, max(1, secs(fade_in)))
    b = min(n, max(1, secs(fade_out)))
    for i in range(a):
        x[i] *= i / a
    for i in range(b):
        x[n - 1 - i] *= i / b
    return x


# --------------------------------------------------------------------------
# arithmetic on signals

def mul(a, b):
    return [x * y for x, y in zip(a, b)]


def scale(a, g):
    return [x * g for x in a]


def add(*sigs):
    n = max(len(s) for s in sigs)
    out = [0.0] * n
    for s in sigs:
        for i, v in enumerate(s):
            out[i] += v
    return out


def mix_into(dst, src, offset, gain=1.0, wrap=False):
    """Adds src into dst from offset on. With wrap, whatever runs past the end
    of dst continues from its start (for seamless loops)."""
    n = len(dst)
    i = offset % n if wrap else offset
    pos = 0
    m = len(src)
    while pos < m:
        if i >= n:
            if not wrap:
                return dst
            i = 0
        take = min(m - pos, n - i)
        if i < 0:
            skip = min(-i, take)
            pos += skip
            i += skip
            continue
        seg = dst[i:i + take]
        dst[i:i + take] = [a + gain * b for a, b in zip(seg, src[pos:pos + take])]
        pos += take
        i += take
    return dst


def soft_clip(x, drive=1.0):
    """tanh saturation normalised so that full scale stays full scale."""
    t = math.tanh
    k = 1.0 / t(drive)
    return [k * t(drive * v) for v in x]


# --------------------------------------------------------------------------
# filters

def onepole_lp(x, cutoff, state=0.0):
    a = 1.0 - math.exp(-TWO_PI * cutoff / SR)
    y = state
    out = [0.0] * len(x)
    for i, v in enumerate(x):
        y += a * (v - y)
        out[i] = y
    return out


def onepole_hp(x, cutoff):
    lp = onepole_lp(x, cutoff)
    return [a - b for a, b in zip(x, lp)]


def svf(x, cutoff, q=0.707, mode="lp"):
    """Trapezoidal state-variable filter. cutoff is a number or a per-sample
    list (coefficients are refreshed every 16 samples). mode: lp, bp (unity
    gain at the centre), hp."""
    n = len(x)
    out = [0.0] * n
    k = 1.0 / q
    cl = None if isinstance(cutoff, (int, float)) else cutoff
    ic1 = ic2 = 0.0
    a1 = a2 = a3 = 0.0
    nyq = SR * 0.49
    tan = math.tan
    want = {"lp": 0, "bp": 1, "hp": 2}[mode]
    for i in range(n):
        if i == 0 or (cl is not None and (i & 15) == 0):
            fc = cutoff if cl is None else cl[i]
            fc = 10.0 if fc < 10.0 else (nyq if fc > nyq else fc)
            g = tan(math.pi * fc / SR)
            a1 = 1.0 / (1.0 + g * (g + k))
            a2 = g * a1
            a3 = g * a2
        v0 = x[i]
        v3 = v0 - ic2
        v1 = a1 * ic1 + a2 * v3
        v2 = ic2 + a2 * ic1 + a3 * v3
        ic1 = 2.0 * v1 - ic1
        ic2 = 2.0 * v2 - ic2
        if want == 0:
            out[i] = v2
        elif want == 1:
            out[i] = k * v1
        else:
            out[i] = v0 - k * v1 - v2
    return out


def resonator(n, freq, decay, seed_amp=1.0):
    """A decaying sine 'ping' (struck metal, wood)."""
    return mul(sine(n, freq), env_perc(n, 0.0002, decay))


# --------------------------------------------------------------------------
# echo and reverb; comb and allpass run block by block (block = delay), which
# keeps them fast in plain Python

def comb(x, d, g):
    y = list(x[:d])
    n = len(x)
    for start in range(d, n, d):
        prev = y[start - d:start]
        y.extend([a + g * b for a, b in zip(x[start:start + d], prev)])
    return y


def allpass(x, d, g):
    y = [-g * v for v in x[:d]]
    n = len(x)
    for start in range(d, n, d):
        xp = x[start - d:start]
        yp = y[start - d:start]
        y.extend([b + g * (c - a) for a, b, c in zip(x[start:start + d], xp, yp)])
    return y


def delay(x, d):
    return [0.0] * d + x[:len(x) - d]


def reverb(x, rt60=1.8, damp=5000.0, spread=23, predelay=0.012):
    """Schroeder reverb (four combs, two allpasses) on a mono send, returned
    as a stereo pair of wet signals. The right channel uses slightly longer
    delays so the tail spreads."""
    x = onepole_lp(x, damp)
    pd = secs(predelay)
    if pd:
        x = delay(x, pd)
    outs = []
    for off in (0, spread):
        acc = None
        for d0 in (1557, 1617, 1491, 1422):
            d = d0 + off
            g = 10.0 ** (-3.0 * d / (rt60 * SR))
            c = comb(x, d, g)
            acc = c if acc is None else [a + b for a, b in zip(acc, c)]
        acc = scale(acc, 0.25)
        acc = allpass(acc, 556 + off, 0.5)
        acc = allpass(acc, 225 + off // 2, 0.5)
        outs.append(onepole_lp(acc, damp))
    return outs[0], outs[1]


def echo(x, d, feedback, damp=4000.0):
    """Feedback echo: y = x + feedback * lowpass(y delayed by d)."""
    y = list(x[:d])
    n = len(x)
    a = 1.0 - math.exp(-TWO_PI * damp / SR)
    s = 0.0
    for start in range(d, n, d):
        prev = y[start - d:start]
        filt = []
        for v in prev:
            s += a * (v - s)
            filt.append(s)
        y.extend([u + feedback * w for u, w in zip(x[start:start + d], filt)])
    return [u - v for u, v in zip(y, x)]  # wet only


def periodic(process, x):
    """Runs an effect with memory on a loop as it sounds when looped: the
    effect sees the loop twice and the second pass is kept, so tails of the
    end carry over into the start."""
    n = len(x)
    y = process(x + x)
    if isinstance(y, tuple):
        return tuple(c[n:] for c in y)
    return y[n:]


# --------------------------------------------------------------------------
# levels

def peak(x):
    return max(abs(min(x)), abs(max(x)))


def rms(x):
    return math.sqrt(sum(v * v for v in x) / len(x)) if x else 0.0


def active_rms(x, frame=0.010, within=20.0):
    """RMS over the 10 ms frames that lie within `within` dB of the loudest
    frame: the level of the audible part of an effect, not of its tail."""
    f = secs(frame)
    frames = []
    for s in range(0, len(x), f):
        seg = x[s:s + f]
        frames.append(sum(v * v for v in seg) / len(seg))
    top = max(frames)
    keep = [e for e in frames if e > 0 and e >= top * 10.0 ** (-within / 10.0)]
    return math.sqrt(sum(keep) / len(keep))


def limit(x, ceiling):
    """Soft knee above 70 % of the ceiling, hard stop at the ceiling."""
    t = 0.7 * ceiling
    r = ceiling - t
    th = math.tanh
    out = [0.0] * len(x)
    for i, v in enumerate(x):
        a = abs(v)
        if a > t:
            a = t + r * th((a - t) / r)
            out[i] = a if v > 0 else -a
        else:
            out[i] = v
    return out


def level_to(x, target_db, ceiling_db, measure=active_rms):
    """Scales x so that `measure` reads target_db, limiting peaks to the
    ceiling; two rounds so the limiter's loss is made up."""
    ceiling = undb(ceiling_db)
    y = x
    for _ in range(3):
        g = undb(target_db) / measure(y)
        y = limit(scale(y, g), ceiling)
    return y


def level_stereo(l, r, target_db, ceiling_db):
    """Scales a stereo pair to an overall RMS, limiting both channels."""
    ceiling = undb(ceiling_db)
    for _ in range(3):
        level = math.sqrt((sum(v * v for v in l) + sum(v * v for v in r)) / (2 * len(l)))
        g = undb(target_db) / level
        l = limit(scale(l, g), ceiling)
        r = limit(scale(r, g), ceiling)
    return l, r


# --------------------------------------------------------------------------
# output

def write_wav(path, channels):
    """16-bit PCM WAV from one list per channel (values in -1..1)."""
    nch = len(channels)
    n = len(channels[0])
    data = array.array("h", [0]) * (n * nch)
    for c, ch in enumerate(channels):
        q = array.array("h", [
            32767 if v >= 1.0 else (-32767 if v <= -1.0 else int(math.floor(v * 32767.0 + 0.5)))
            for v in ch])
        data[c::nch] = q
    if sys.byteorder != "little":
        data.byteswap()
    with wave.open(path, "wb") as w:
        w.setnchannels(nch)
        w.setsampwidth(2)
        w.setframerate(SR)
        w.writeframes(data.tobytes())
