#!/usr/bin/env python3
"""Honest sound files through the loader: honest_sounds.py SOUND_LOAD DIR [--sets SETS] [--only TEXT].

Writes sound files with real encoders into DIR (never into the repository), loads each with
SOUND_LOAD (bench/sound_load, silent back end, its samples dumped with --raw) and prints a
table: loaded or not (and the failure line), output frames against round(frames x 44,100 /
rate) with the source frames counted by a decoder of the encoder's kind (sox for WAV and OGG,
ffmpeg for MP3), the lag against sox's conversion of the same decoded source at the start and
at the end of the sound (cross-correlation, in output frames), the load's time and its peak
memory.

Encoders, each where it allows the layout: oggenc (libvorbis), ffmpeg's own Vorbis encoder and
ffmpeg's libvorbis, lame (with its info frame, and CBR without: -t), ffmpeg's libmp3lame without
an info frame, ffmpeg's libshine, sox's MP3 (no info frame), and WAV files written by sox in
every coding. The sets (--sets, comma-separated; all but "long" by default): "short", rates 8 to
192 kHz and 1 to 8 channels, 4 s each; "long", files of up to ten minutes; "chained", OGG files
of links laid end to end (of one layout, and of two); "surround", a WAV with one tone per channel
and oggenc's OGG of it, each tone's level in the left and right output.

Needs sox, soxi, oggenc (vorbis-tools), ffmpeg and lame on the PATH; a missing one leaves its rows
out. Only the standard library is used.
"""

import argparse
import array
import math
import operator
import os
import re
import shutil
import subprocess
import sys

RATES = [8000, 11025, 16000, 22050, 32000, 44100, 48000, 88200, 96000, 176400, 192000]
MP3_RATES = [r for r in RATES if r <= 48000]
OUTPUT_RATE = 44100
SHORT_SECONDS = 4


def run(args, **kwargs):
    return subprocess.run(args, stdout=subprocess.PIPE, stderr=subprocess.PIPE, **kwargs)


def have(tool):
    return shutil.which(tool) is not None


# ---- sources -------------------------------------------------------------------------------

# Twelve tones at frequencies no two of which share a short period: a sound that matches itself
# at one lag only, as noise does, for a small part of the bits noise costs an encoder.
CHORD = [113, 171, 229, 307, 419, 557, 709, 863, 1031, 1277, 1493, 1871]


def source_wav(directory, rate, channels, seconds, kind="noise"):
    """The same sound on every channel (so that any mix of them is that sound): pink noise
    ("noise"), pink noise below 2 kHz ("noise2k"), or the chord ("chord")."""
    path = os.path.join(directory, f"src_{rate}_{channels}ch_{seconds}s_{kind}.wav")
    if not os.path.exists(path):
        if kind == "chord":
            tones = [a for hz in CHORD for a in ("sine", str(hz))]
            effects = ["synth", str(seconds), *tones, "remix", f"1-{len(CHORD)}", "vol", "0.08"]
        else:
            effects = ["synth", str(seconds), "pinknoise", "vol", "0.5",
                       *(["lowpass", "2000"] if kind == "noise2k" else [])]
        generators = len(CHORD) if kind == "chord" else 1
        run(["sox", "-R", "-n", "-r", str(rate), "-c", str(generators), "-b", "16",
             path + ".mono.wav", *effects], check=True)
        run(["sox", path + ".mono.wav", path, "channels", str(channels)], check=True)
        os.remove(path + ".mono.wav")
    return path


# ---- encoders: (name, extension, allows(rate, channels), command(src, out)) -----------------

def ffmpeg(codec, *extra):
    return lambda src, out: ["ffmpeg", "-v", "error", "-y", "-i", src, "-c:a", codec, *extra, out]


ENCODERS = [
    ("oggenc", "ogg", lambda r, c: True, lambda s, o: ["oggenc", "-Q", "-q", "3", s, "-o", o]),
    ("ffmpeg-vorbis", "ogg", lambda r, c: c == 2, ffmpeg("vorbis", "-strict", "-2")),
    ("ffmpeg-libvorbis", "ogg", lambda r, c: True, ffmpeg("libvorbis", "-q:a", "3")),
    ("lame", "mp3", lambda r, c: r in MP3_RATES and c <= 2,
     lambda s, o: ["lame", "--quiet", "-b", "128", s, o]),
    ("lame-t", "mp3", lambda r, c: r in MP3_RATES and c <= 2,
     lambda s, o: ["lame", "--quiet", "-t", "-b", "128", s, o]),
    ("ffmpeg-lame-noinfo", "mp3", lambda r, c: r in MP3_RATES and c <= 2,
     ffmpeg("libmp3lame", "-b:a", "128k", "-write_xing", "0")),
    ("ffmpeg-shine", "mp3", lambda r, c: r in MP3_RATES and c <= 2, ffmpeg("libshine")),
    ("sox-mp3", "mp3", lambda r, c: r in MP3_RATES and c <= 2,
     lambda s, o: ["sox", s, "-C", "128", o]),
    # long files only: eight channels in ten minutes within the 16 MiB bound
    ("oggenc-q-1", "ogg", lambda r, c: False, lambda s, o: ["oggenc", "-Q", "-q", "-1", s, "-o", o]),
    ("wav-s16", "wav", lambda r, c: True, lambda s, o: ["sox", s, "-b", "16", o]),
]

# WAV codings, each at a few layouts.
WAV_CODINGS = [
    ("wav-u8", ["-e", "unsigned-integer", "-b", "8"]),
    ("wav-s24", ["-e", "signed-integer", "-b", "24"]),
    ("wav-s32", ["-e", "signed-integer", "-b", "32"]),
    ("wav-f32", ["-e", "floating-point", "-b", "32"]),
    ("wav-alaw", ["-e", "a-law", "-b", "8"]),
    ("wav-ulaw", ["-e", "mu-law", "-b", "8"]),
]
WAV_CODING_LAYOUTS = [(8000, 1), (22050, 2), (48000, 6), (96000, 2), (192000, 8)]


def tool_of(name):
    return {"oggenc": "oggenc", "oggenc-q-1": "oggenc", "lame": "lame", "lame-t": "lame",
            "sox-mp3": "sox"}.get(name, "sox" if name.startswith("wav") else "ffmpeg")


# ---- measuring ------------------------------------------------------------------------------

def source_frames(path):
    """Frames of the decoded file at its own rate, and that rate."""
    if path.endswith(".mp3"):
        info = run(["ffprobe", "-v", "error", "-select_streams", "a:0", "-show_entries",
                    "stream=sample_rate", "-of", "csv=p=0", path]).stdout.decode().strip()
        pcm = run(["ffmpeg", "-v", "error", "-i", path, "-ac", "1", "-f", "s16le", "-"]).stdout
        return len(pcm) // 2, int(info.split(",")[0])
    frames = int(run(["soxi", "-s", path]).stdout.decode().strip())
    rate = int(float(run(["soxi", "-r", path]).stdout.decode().strip()))
    return frames, rate


def reference(path, directory):
    """sox's conversion to 44.1 kHz of the decoded file's first channel, as 16-bit samples."""
    decoded = os.path.join(directory, f"reference_{os.getpid()}.wav")
    if path.endswith(".mp3"):
        run(["ffmpeg", "-v", "error", "-y", "-i", path, decoded], check=True)
        source = decoded
    else:
        source = path
    out = run(["sox", "-R", "-V1", source, "-t", "raw", "-e", "signed-integer", "-b", "16", "-",
               "remix", "1", "rate", str(OUTPUT_RATE)])
    if os.path.exists(decoded):
        os.remove(decoded)
    samples = array.array("h")
    samples.frombytes(out.stdout[: len(out.stdout) // 2 * 2])
    return samples


def left_channel(raw_path):
    stereo = array.array("h")
    with open(raw_path, "rb") as f:
        data = f.read()
    stereo.frombytes(data[: len(data) // 4 * 4])
    return stereo[0::2]


def correlation(a, b, at_a, at_b, length, step=1):
    return sum(map(operator.mul, a[at_a:at_a + length:step], b[at_b:at_b + length:step]))


def block_means(samples, start, end, size):
    start, end = max(start, 0), min(end, len(samples))
    return array.array("d", (sum(samples[i:i + size]) / size for i in range(start, end - size + 1,
                                                                             size))), start


def lag(ours, ref, at, length=8192, reach=32768):
    """The shift of `ours` against `ref` (output frames; positive: ours is late) that matches
    best over `length` frames of ref from `at`: searched within ±reach over means of 32 frames,
    then frame by frame around the best."""
    coarse = 32
    a, a0 = block_means(ours, at - reach, at + length + reach, coarse)
    b, b0 = block_means(ref, at, at + length, coarse)
    best, best_shift = None, 0
    n = len(b)
    for start in range(0, len(a) - n + 1):
        c = correlation(a, b, start, 0, n)
        if best is None or c > best:
            best, best_shift = c, a0 + start * coarse - b0
    best, result = None, None
    for shift in range(best_shift - 2 * coarse, best_shift + 2 * coarse + 1):
        if at + shift < 0 or at + shift + length > len(ours) or at + length > len(ref):
            continue
        c = correlation(ours, ref, at + shift, at, length)
        if best is None or c > best:
            best, result = c, shift
    return result


def load(sound_load, path, raw_path):
    """Runs sound_load: whether it loaded, its failure line, the load's seconds and the peak
    resident memory of the process (kB, as it reports it; 0 when it does not)."""
    if os.path.exists(raw_path):
        os.remove(raw_path)
    result = run([sound_load, path, "silent", "--raw", raw_path])
    text, lines = result.stdout.decode(), result.stderr.decode().strip().splitlines()
    took = re.search(r"loaded: ([0-9.]+) s", text)
    peak = re.search(r"([0-9]+) kB at its peak", text)
    loaded = re.search(r"^loaded:", text, re.MULTILINE) is not None
    return (loaded, lines[0] if lines else "", float(took.group(1)) if took else 0.0,
            int(peak.group(1)) if peak else 0)


def measure(args, name, path, expected_frames=None, lags=True):
    raw = os.path.join(args.dir, f"output_{os.getpid()}.raw")
    loaded, line, seconds, peak_kb = load(args.sound_load, path, raw)
    row = {"file": os.path.relpath(path, args.dir), "encoder": name, "result": "loaded" if loaded
           else "refused", "line": line, "load_s": seconds, "peak_mb": peak_kb / 1024.0}
    frames, rate = source_frames(path)
    row["rate"], row["src_frames"] = rate, frames
    row["expected"] = expected_frames if expected_frames is not None else round(
        frames * OUTPUT_RATE / rate)
    if loaded and os.path.exists(raw):  # a loader without --raw gives no samples
        ours = left_channel(raw)
        os.remove(raw)
        row["frames"] = len(ours)
        if lags and len(ours) > 3 * OUTPUT_RATE:
            ref = reference(path, args.dir)
            end = min(len(ours), len(ref)) - 8192 - OUTPUT_RATE // 10
            row["lag_start"] = lag(ours, ref, OUTPUT_RATE // 10)
            row["lag_end"] = lag(ours, ref, end)
    return row


# ---- the sets of files --------------------------------------------------------------------

def encode(args, name, ext, command, src, tag):
    out = os.path.join(args.dir, "files", f"{name}_{tag}.{ext}")
    if not os.path.exists(out):
        result = run(command(src, out))
        if result.returncode != 0 or not os.path.exists(out):
            return None, result.stderr.decode().strip().splitlines()[-1:] or ["failed"]
    return out, None


def short_files(args):
    for name, ext, allows, command in ENCODERS:
        if not have(tool_of(name)):
            print(f"# {name}: {tool_of(name)} not installed, left out", file=sys.stderr)
            continue
        for rate in RATES:
            for channels in range(1, 9):
                if not allows(rate, channels):
                    continue
                src = source_wav(os.path.join(args.dir, "src"), rate, channels, SHORT_SECONDS)
                yield name, ext, command, src, f"{rate}_{channels}ch_{SHORT_SECONDS}s"
    for name, options in WAV_CODINGS:
        for rate, channels in WAV_CODING_LAYOUTS:
            src = source_wav(os.path.join(args.dir, "src"), rate, channels, SHORT_SECONDS)
            yield (name, "wav", lambda s, o, options=options: ["sox", s, *options, o], src,
                   f"{rate}_{channels}ch_{SHORT_SECONDS}s")


# Encoder, rate, channels, seconds, source: noise below 2 kHz, and the chord for eight channels
# (any noise in eight uncoupled channels for ten minutes passes the 16 MiB bound).
LONG = [
    ("oggenc", 44100, 2, 600, "noise2k"), ("oggenc", 48000, 2, 330, "noise2k"),
    ("oggenc-q-1", 48000, 8, 600, "chord"), ("oggenc", 48000, 6, 300, "noise2k"),
    ("oggenc", 96000, 2, 300, "noise2k"), ("oggenc", 192000, 2, 200, "noise2k"),
    ("oggenc", 8000, 1, 600, "noise2k"), ("ffmpeg-libvorbis", 48000, 2, 599, "noise2k"),
    ("lame-t", 44100, 2, 599, "noise2k"), ("lame", 48000, 2, 599, "noise2k"),
    ("sox-mp3", 44100, 2, 599, "noise2k"), ("ffmpeg-shine", 32000, 2, 599, "noise2k"),
    ("wav-s16", 48000, 2, 330, "noise2k"),
]


def long_files(args):
    encoders = {e[0]: e for e in ENCODERS}
    for name, rate, channels, seconds, kind in LONG:
        _, ext, _, command = encoders[name]
        if have(tool_of(name)):
            src = source_wav(os.path.join(args.dir, "src"), rate, channels, seconds, kind)
            yield name, ext, command, src, f"{rate}_{channels}ch_{seconds}s"


def chained_files(args):
    """Links laid end to end: (name, path, frames of the links the loader should play)."""
    links = []
    for rate, channels, seconds in [(44100, 2, 20), (44100, 2, 7), (48000, 1, 10)]:
        src = source_wav(os.path.join(args.dir, "src"), rate, channels, seconds)
        out, _ = encode(args, "oggenc", "ogg", ENCODERS[0][3], src, f"{rate}_{channels}ch_{seconds}s")
        links.append(out)
    frames = [source_frames(link) for link in links]
    for name, parts, played in [("chained, one layout", [0, 1], [0, 1]),
                                ("chained, one layout, three links", [0, 1, 0], [0, 1, 0]),
                                ("chained, a second layout", [0, 2], [0])]:
        path = os.path.join(args.dir, "files", name.replace(", ", "_").replace(" ", "_") + ".ogg")
        with open(path, "wb") as out:
            for i in parts:
                with open(links[i], "rb") as f:
                    out.write(f.read())
        expected = round(sum(frames[i][0] for i in played) * OUTPUT_RATE / frames[played[0]][1])
        yield name, path, expected


# ---- the 5.1 check ------------------------------------------------------------------------

TONES = [("front left", 300), ("front right", 500), ("centre", 700), ("LFE", 90),
         ("rear left", 1100), ("rear right", 1300)]


def goertzel(samples, hz):
    """The level of a tone in samples at the output rate, as a fraction of full scale."""
    k = 2 * math.cos(2 * math.pi * hz / OUTPUT_RATE)
    s1 = s2 = 0.0
    for x in samples:
        s1, s2 = x + k * s1 - s2, s1
    power = s1 * s1 + s2 * s2 - k * s1 * s2
    return 2 * math.sqrt(max(power, 0)) / len(samples) / 32768


def surround_check(args):
    directory = os.path.join(args.dir, "surround")
    os.makedirs(directory, exist_ok=True)
    wav = os.path.join(directory, "tones_5.1.wav")
    ogg = os.path.join(directory, "tones_5.1_oggenc.ogg")
    tones = [os.path.join(directory, f"tone{i}.wav") for i in range(len(TONES))]
    for path, (_, hz) in zip(tones, TONES):
        run(["sox", "-R", "-n", "-r", "48000", "-c", "1", "-b", "16", path, "synth", "3", "sine",
             str(hz), "vol", "0.5"], check=True)
    run(["sox", "-M", *tones, wav], check=True)
    run(["oggenc", "-Q", "-q", "5", wav, "-o", ogg], check=True)
    print("\n5.1: each channel's tone in the output (level of full scale, left / right)")
    print(f"{'channel':<12} {'Hz':>5} | {'WAV left':>9} {'WAV right':>9} | {'OGG left':>9} "
          f"{'OGG right':>9}")
    levels = {}
    for path in (wav, ogg):
        raw = os.path.join(directory, "out.raw")
        loaded, line, _, _ = load(args.sound_load, path, raw)
        if not loaded:
            print(f"{os.path.basename(path)}: {line}")
            return
        with open(raw, "rb") as f:
            stereo = array.array("h")
            stereo.frombytes(f.read())
        middle = stereo[OUTPUT_RATE // 2 * 2:OUTPUT_RATE * 5 // 2 * 2]  # 0.5 s to 2.5 s
        levels[path] = (middle[0::2], middle[1::2])
    for name, hz in TONES:
        values = [goertzel(channel, hz) for path in (wav, ogg) for channel in levels[path]]
        print(f"{name:<12} {hz:>5} | {values[0]:>9.4f} {values[1]:>9.4f} | {values[2]:>9.4f} "
              f"{values[3]:>9.4f}")


# ---- the table ----------------------------------------------------------------------------

def print_row(row):
    frames = row.get("frames")
    diff = "" if frames is None else f"{frames - row['expected']:+d}"
    lags = "" if "lag_start" not in row else f"{row['lag_start']} / {row['lag_end']}"
    result = row["result"] if row["result"] == "loaded" else row["line"].split(": not loaded: ")[-1]
    print(f"{row['file']:<52} {row['rate']:>6} {result[:44]:<44} "
          f"{'' if frames is None else frames:>9} {row['expected']:>9} {diff:>5} {lags:>13} "
          f"{row['load_s']:>6.2f} {row['peak_mb']:>7.1f}", flush=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("sound_load")
    parser.add_argument("dir")
    parser.add_argument("--sets", default="short,chained,surround",
                        help="short, long, chained, surround (comma-separated)")
    parser.add_argument("--only", default="", help="only files whose name holds this text")
    args = parser.parse_args()
    sets = args.sets.split(",")
    args.sound_load = os.path.abspath(args.sound_load)
    for sub in ("src", "files"):
        os.makedirs(os.path.join(args.dir, sub), exist_ok=True)
    print(f"{'file':<52} {'rate':>6} {'result':<44} {'frames':>9} {'expected':>9} {'diff':>5} "
          f"{'lag st/end':>13} {'load s':>6} {'peak MB':>7}")
    for files in [short_files(args)] * ("short" in sets) + [long_files(args)] * ("long" in sets):
        for name, ext, command, src, tag in files:
            if args.only not in f"{name}_{tag}":
                continue
            out, error = encode(args, name, ext, command, src, tag)
            if out is None:
                print(f"{name + '_' + tag:<52} encoder refused: {error[0][:80]}")
                continue
            print_row(measure(args, name, out))
    if have("oggenc") and "chained" in sets:
        for name, path, expected in chained_files(args):
            if args.only in name:
                print_row(measure(args, name, path, expected, lags=False))
    if have("oggenc") and "surround" in sets:
        surround_check(args)


if __name__ == "__main__":
    main()
