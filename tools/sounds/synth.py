#!/usr/bin/env python3
"""Raw voices for the game's sound effects, written as 16-bit mono WAV.

make.sh runs this for one sound at a time and shapes the result further with sox
(filters, room, level). Only the standard library is used; the random source is
seeded so that every run writes the same samples.
"""
import math
import random
import struct
import sys
import wave

RATE = 44100


def silence(seconds):
    return [0.0] * int(seconds * RATE)


def add(dst, src, at=0.0, gain=1.0):
    start = int(at * RATE)
    need = start + len(src)
    if need > len(dst):
        dst.extend([0.0] * (need - len(dst)))
    for i, v in enumerate(src):
        dst[start + i] += v * gain
    return dst


def tone(freq, seconds, decay, amp=1.0, attack=0.002, phase=0.0, glide=None):
    """A sine that starts after a short attack and dies away exponentially.

    glide is (end frequency, seconds) for a pitch sweep."""
    out = []
    n = int(seconds * RATE)
    ph = phase
    for i in range(n):
        t = i / RATE
        f = freq
        if glide:
            end, over = glide
            k = min(t / over, 1.0)
            f = freq * (end / freq) ** k
        ph += 2 * math.pi * f / RATE
        env = math.exp(-t / decay) if decay > 0 else 1.0
        if t < attack:
            env *= t / attack
        out.append(amp * env * math.sin(ph))
    return fade_out(out)


def fade_out(samples, seconds=0.03):
    """Ends a voice smoothly, so cutting it to length does not click."""
    n = min(len(samples), int(seconds * RATE))
    for i in range(n):
        samples[len(samples) - n + i] *= 1 - (i + 1) / n
    return samples


def bell(freq, seconds, partials, amp=1.0, attack=0.0015):
    """Sum of (ratio, amplitude, decay) partials over one fundamental."""
    out = silence(seconds)
    for ratio, a, decay in partials:
        if freq * ratio < RATE / 2 - 500:
            add(out, tone(freq * ratio, seconds, decay, a * amp, attack))
    return out


def noise(seconds, amp=1.0, rng=None):
    rng = rng or random.Random(1)
    return [amp * (rng.random() * 2 - 1) for _ in range(int(seconds * RATE))]


def envelope(samples, attack, decay):
    for i in range(len(samples)):
        t = i / RATE
        env = math.exp(-t / decay)
        if t < attack:
            env *= t / attack
        samples[i] *= env
    return samples


def bandpass(samples, centre, q):
    """A two-pole resonator (RBJ band-pass, constant peak gain)."""
    w = 2 * math.pi * centre / RATE
    alpha = math.sin(w) / (2 * q)
    b0, b2 = alpha, -alpha
    a0, a1, a2 = 1 + alpha, -2 * math.cos(w), 1 - alpha
    x1 = x2 = y1 = y2 = 0.0
    out = []
    for x in samples:
        y = (b0 * x + b2 * x2 - a1 * y1 - a2 * y2) / a0
        x2, x1 = x1, x
        y2, y1 = y1, y
        out.append(y)
    return out


# Glockenspiel-like bar: bright, nearly harmonic overtones that die fast.
GLOCK = [(1, 1.0, 0.35), (2.76, 0.35, 0.09), (5.4, 0.15, 0.04), (8.93, 0.06, 0.02)]
# Marimba-like bar: a warm fundamental with a quick fourth harmonic knock.
MARIMBA = [(1, 1.0, 0.16), (3.93, 0.25, 0.03), (9.2, 0.05, 0.01)]


def click2():
    # A light typewriter tick: a tiny noise grain over a high ping.
    out = envelope(noise(0.025, 0.6, random.Random(2)), 0.0005, 0.003)
    add(out, tone(3200, 0.025, 0.004, 0.5, 0.0003))
    return out


def snd_button():
    # Finger down: a round wooden "tock" that drops in pitch.
    out = tone(950, 0.07, 0.012, 1.0, 0.0008, glide=(620, 0.03))
    add(out, envelope(noise(0.01, 0.25, random.Random(3)), 0.0003, 0.0015))
    return out


def snd_release():
    # Finger up: the same tock, higher and lighter.
    out = tone(1350, 0.06, 0.009, 0.8, 0.0008, glide=(1050, 0.025))
    add(out, envelope(noise(0.008, 0.18, random.Random(4)), 0.0003, 0.001))
    return out


def button_click():
    # The toolkit's default button click: short and crisp.
    out = tone(2100, 0.03, 0.004, 0.9, 0.0003, glide=(1700, 0.01))
    add(out, envelope(noise(0.006, 0.35, random.Random(5)), 0.0002, 0.0008))
    return out


def dingding():
    # Two bright bells, a major third apart: the puzzle is solved.
    out = silence(1.1)
    add(out, bell(1318.5, 0.9, GLOCK), 0.0)
    add(out, bell(1661.2, 0.95, GLOCK), 0.15)
    return out


def cheers():
    # A small crowd: a swelling wash of voices, whoops that glide up, and claps.
    rng = random.Random(6)
    seconds = 1.9
    out = silence(seconds)
    # Murmur: noise through a few vowel-like resonances, swelling in and fading.
    wash = noise(seconds, 1.0, rng)
    murmur = [0.0] * len(wash)
    for centre, q, g in ((500, 3, 1.0), (1100, 4, 0.7), (2500, 5, 0.35)):
        for i, v in enumerate(bandpass(wash, centre, q)):
            murmur[i] += v * g
    for i in range(len(murmur)):
        t = i / RATE
        swell = min(t / 0.18, 1.0) * (1.0 if t < 1.1 else max(0.0, 1 - (t - 1.1) / 0.8))
        murmur[i] *= 0.9 * swell * (0.85 + 0.15 * math.sin(2 * math.pi * 5.3 * t))
    add(out, murmur)
    # Whoops: buzzy voices gliding up with vibrato, each through a vowel formant.
    for _ in range(9):
        f0 = rng.uniform(230, 520)
        start = rng.uniform(0.02, 0.5)
        length = rng.uniform(0.45, 0.9)
        voice = []
        ph = 0.0
        for i in range(int(length * RATE)):
            t = i / RATE
            f = f0 * (1 + 0.45 * min(t / 0.25, 1.0)) * (1 + 0.02 * math.sin(2 * math.pi * 6 * t))
            ph += 2 * math.pi * f / RATE
            saw = sum(math.sin(k * ph) / k for k in range(1, 9))
            env = min(t / 0.05, 1.0) * max(0.0, 1 - t / length) ** 1.5
            voice.append(saw * env)
        voice = bandpass(voice, rng.uniform(700, 1300), 2.5)
        add(out, voice, start, 0.55)
    # Claps: short noise bursts scattered over the first second and a half.
    for _ in range(70):
        at = rng.uniform(0.0, 1.5)
        clap = envelope(noise(0.03, 1.0, rng), 0.0005, 0.006)
        clap = bandpass(clap, rng.uniform(1100, 2200), 1.5)
        fade = 1.0 if at < 1.0 else 1 - (at - 1.0) / 0.6
        add(out, clap, at, rng.uniform(0.5, 1.0) * fade)
    return out


def interface_alert():
    # A gentle two-note nudge upwards: "try a hint".
    out = silence(0.7)
    add(out, bell(880.0, 0.45, MARIMBA), 0.0)
    add(out, bell(1318.5, 0.6, MARIMBA), 0.13)
    return out


def message_prompt_ding():
    # A single glassy ding as a popup opens.
    return bell(1568.0, 0.7, [(1, 1.0, 0.22), (2.0, 0.18, 0.1), (3.0, 0.1, 0.05), (4.16, 0.08, 0.03)])


def success_playful():
    # A bouncy rising arpeggio with a sparkle on top.
    out = silence(1.0)
    for i, f in enumerate((523.25, 659.25, 783.99, 1046.5)):
        add(out, bell(f, 0.5 if i < 3 else 0.75, MARIMBA), i * 0.075, 0.8)
    add(out, bell(2093.0, 0.6, GLOCK), 0.3, 0.35)
    add(out, bell(2637.0, 0.5, GLOCK), 0.36, 0.25)
    return out


def popup():
    # A soft bubble pop: a quick upward sweep that dies at once.
    out = tone(320, 0.14, 0.025, 1.0, 0.001, glide=(1150, 0.05))
    add(out, envelope(noise(0.005, 0.15, random.Random(7)), 0.0002, 0.001))
    return out


def lift_bell():
    # A lift's arrival chime: a warm bell with a slow shimmer of two close strikes.
    partials = [(1, 1.0, 0.55), (2.0, 0.45, 0.35), (3.0, 0.2, 0.22), (4.2, 0.14, 0.12), (5.4, 0.08, 0.07)]
    out = bell(698.46, 1.4, partials)
    add(out, bell(699.9, 1.4, partials), 0.0, 0.6)
    return out


def scratch():
    # A fingernail over a lottery card: three rough strokes of hissing grit.
    rng = random.Random(8)
    seconds = 0.11
    out = noise(seconds, 1.0, rng)
    grit = 0.0
    for i in range(len(out)):
        t = i / RATE
        if i % 40 == 0:
            grit = rng.uniform(0.3, 1.0)
        stroke = abs(math.sin(math.pi * t / (seconds / 3))) ** 0.6
        out[i] *= stroke * grit
    return envelope(out, 0.004, 0.08)


def clang():
    # A struck metal plate: inharmonic partials over a knock of noise.
    partials = [(1, 1.0, 0.35), (1.47, 0.7, 0.28), (2.09, 0.55, 0.22), (2.56, 0.45, 0.16),
                (3.18, 0.35, 0.12), (4.11, 0.25, 0.08), (5.3, 0.18, 0.05)]
    out = bell(392.0, 0.8, partials, 0.6, 0.0006)
    hit = bandpass(envelope(noise(0.05, 1.0, random.Random(9)), 0.0003, 0.008), 2500, 1.2)
    add(out, hit, 0.0, 0.9)
    return out


def wrong():
    # Not the answer: two soft wooden knocks falling a tritone, low and short.
    out = silence(0.45)
    add(out, bell(370.0, 0.2, MARIMBA), 0.0)
    add(out, bell(261.6, 0.3, MARIMBA), 0.1)
    return out


VOICES = {
    "click2": click2,
    "snd_button": snd_button,
    "snd_release": snd_release,
    "_button_click": button_click,
    "dingding": dingding,
    "cheers_shortened": cheers,
    "InterfaceAlertSound": interface_alert,
    "MessagePromptDing": message_prompt_ding,
    "success_playful_23": success_playful,
    "Popup": popup,
    "LiftBell": lift_bell,
    "scratch_short": scratch,
    "clang": clang,
    "wrong": wrong,
}


def write(path, samples):
    peak = max(1e-9, max(abs(v) for v in samples))
    scale = 0.9 / peak  # sox sets the final level; this only keeps the raw file from clipping
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(v * scale * 32767)) for v in samples))


def main():
    if len(sys.argv) != 3 or sys.argv[1] not in VOICES:
        sys.exit("usage: synth.py {%s} OUT.wav" % ",".join(sorted(VOICES)))
    write(sys.argv[2], VOICES[sys.argv[1]]())


if __name__ == "__main__":
    main()
