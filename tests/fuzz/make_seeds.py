#!/usr/bin/python3
"""Makes the small seed files the fuzz corpora start from (tests/fuzz/corpus/KIND/seed-*).

The game's own files are large: a font of 650 KB, a 3840 x 2160 picture, minutes of
music. A fuzzer mutates a small file far more often per second and hits its headers
and tables instead of its bulk, so each kind gets small files of its own format that
still pass the game's checks:
  font       the game's fonts cut down to the characters its texts use (fontTools)
  picture    tiny PNGs of every colour type, bit depth and interlacing (zlib)
  music,
  mp3_sound  short MP3s at several rates, mono and stereo, CBR and VBR, with and
             without an ID3 tag (lame)
  wav        short WAVs of every sample format the game accepts
Needs python3-fonttools and lame. Run once; the fuzzer adds to the corpora from there.
Usage: make_seeds.py STAGE_DIR CORPUS_DIR
"""

import math
import os
import re
import struct
import subprocess
import sys
import tempfile
import zlib

from fontTools import subset
from fontTools.ttLib import TTFont

# The longest input the fuzzer makes of a picture or a sound (tests/fuzz/env.sh)
MAX_INPUT = 4096
HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.join(HERE, "..", "..")


def TextCharacters():
    """Every character of the game's text table, the language names and the digits."""
    with open(os.path.join(ROOT, "src", "text", "text.h"), encoding="utf-8") as source:
        literals = re.findall(r'"((?:[^"\\]|\\.)*)"', source.read())
    return "".join(sorted(set("".join(literals) + "0123456789 ")))


def Write(path, data):
    with open(path, "wb") as out:
        out.write(data)


def Fonts(stage, corpus):
    text = TextCharacters()
    fonts = os.path.join(stage, "fondid")
    for name in sorted(os.listdir(fonts)):
        if not name.upper().endswith(".TTF"):
            continue
        font = TTFont(os.path.join(fonts, name))
        options = subset.Options()
        options.hinting = False
        options.layout_features = []
        options.name_IDs = []
        options.notdef_outline = False
        subsetter = subset.Subsetter(options)
        subsetter.populate(text=text)
        subsetter.subset(font)
        font.save(os.path.join(corpus, "seed-" + name.rsplit(".", 1)[0].lower() + ".ttf"))


def Chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)


def Png(width, height, depth, colourType, rows, interlace=0, palette=None, transparency=None):
    header = struct.pack(">IIBBBBB", width, height, depth, colourType, 0, 0, interlace)
    data = b"\x89PNG\r\n\x1a\n" + Chunk(b"IHDR", header)
    if palette is not None:
        data += Chunk(b"PLTE", palette)
    if transparency is not None:
        data += Chunk(b"tRNS", transparency)
    return data + Chunk(b"IDAT", zlib.compress(rows, 9)) + Chunk(b"IEND", b"")


def Pictures(corpus):
    channels = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}
    width, height = 7, 5
    for colourType, depths in {0: (1, 2, 4, 8, 16), 2: (8, 16), 3: (1, 2, 4, 8), 4: (8, 16), 6: (8, 16)}.items():
        for depth in depths:
            rowBytes = (width * channels[colourType] * depth + 7) // 8
            # Each row with another of the five filters, over a gradient
            rows = b"".join(bytes([y % 5]) + bytes((x * 37 + y * 11) & 0xFF for x in range(rowBytes)) for y in range(height))
            palette = bytes(range(0, 48)) if colourType == 3 else None
            transparency = b"\x00\x80" if colourType == 3 else None
            name = f"seed-type{colourType}-{depth}bit.png"
            Write(os.path.join(corpus, name), Png(width, height, depth, colourType, rows, 0, palette, transparency))
    # Interlaced: the seven passes of an 8 x 8 RGBA picture, filter 0 in each
    passes = [(0, 0, 8, 8), (4, 0, 8, 8), (0, 4, 4, 8), (2, 0, 4, 4), (0, 2, 2, 4), (1, 0, 2, 2), (0, 1, 1, 2)]
    rows = b""
    for x0, y0, dx, dy in passes:
        columns = len(range(x0, 8, dx))
        for _ in range(y0, 8, dy):
            rows += b"\x00" + bytes(range(columns * 4))
    Write(os.path.join(corpus, "seed-interlaced.png"), Png(8, 8, 8, 6, rows, 1))
    # Larger than the sizes the game resizes to, so shrinking is reached too: a soft
    # gradient compresses to a few hundred bytes
    for width, height, colourType in ((320, 200, 6), (600, 40, 0), (48, 300, 2)):
        rowBytes = width * channels[colourType]
        rows = b"".join(b"\x02" + bytes(((x // 16) + y // 8) & 0xFF for x in range(rowBytes)) for y in range(height))
        name = f"seed-type{colourType}-{width}x{height}.png"
        Write(os.path.join(corpus, name), Png(width, height, 8, colourType, rows))


def GamePictures(stage, corpus):
    """The game's own pictures small enough for the fuzzer's inputs."""
    pictures = os.path.join(stage, "pilt")
    for name in sorted(os.listdir(pictures)):
        path = os.path.join(pictures, name)
        if os.path.getsize(path) <= MAX_INPUT:
            with open(path, "rb") as source:
                Write(os.path.join(corpus, "game-" + name), source.read())


def Samples(rate, seconds, channels):
    count = int(rate * seconds)
    frames = []
    for i in range(count):
        value = int(12000 * math.sin(2 * math.pi * 440 * i / rate) * (1 - i / count))
        frames.append(struct.pack("<h", value) * channels)
    return b"".join(frames)


def Mp3s(corpus):
    with tempfile.TemporaryDirectory() as work:
        cases = [(8000, 1, ["-b", "16"], False), (22050, 1, ["-V", "6"], True), (44100, 2, ["-b", "128"], True),
                 (48000, 2, ["-V", "2"], False), (32000, 2, ["-b", "96", "--resample", "32"], False)]
        for rate, channels, options, tagged in cases:
            raw = os.path.join(work, "in.raw")
            Write(raw, Samples(rate, 0.12, channels))
            name = f"seed-{rate}-{'stereo' if channels == 2 else 'mono'}-{'vbr' if '-V' in options else 'cbr'}.mp3"
            out = os.path.join(corpus, name)
            subprocess.run(["lame", "--quiet", "-r", "-s", str(rate / 1000), "--bitwidth", "16", "--signed", "--little-endian",
                            "-m", "m" if channels == 1 else "s"] + options +
                           (["--add-id3v2", "--tt", "seed"] if tagged else ["--id3v1-only", "--tt", "seed"]) + [raw, out],
                           check=True, stderr=subprocess.DEVNULL)


def Wave(formatTag, channels, rate, bits, samples):
    align = channels * bits // 8
    fmt = struct.pack("<HHIIHH", formatTag, channels, rate, rate * align, align, bits)
    body = b"WAVE" + b"fmt " + struct.pack("<I", len(fmt)) + fmt + b"data" + struct.pack("<I", len(samples)) + samples
    return b"RIFF" + struct.pack("<I", len(body)) + body


def Waves(corpus):
    count = 200
    for bits in (8, 16, 24, 32):
        for channels in (1, 2):
            samples = bytes((i * 7) & 0xFF for i in range(count * channels * bits // 8))
            Write(os.path.join(corpus, f"seed-pcm{bits}-{channels}ch.wav"), Wave(1, channels, 22050, bits, samples))
    for bits, code in ((32, "<f"), (64, "<d")):
        samples = b"".join(struct.pack(code, math.sin(i / 5)) for i in range(count))
        Write(os.path.join(corpus, f"seed-float{bits}.wav"), Wave(3, 1, 44100, bits, samples))


def main():
    stage, corpus = sys.argv[1], sys.argv[2]
    for kind in ("font", "picture", "music", "mp3_sound", "wav"):
        os.makedirs(os.path.join(corpus, kind), exist_ok=True)
    Fonts(stage, os.path.join(corpus, "font"))
    Pictures(os.path.join(corpus, "picture"))
    GamePictures(stage, os.path.join(corpus, "picture"))
    Mp3s(os.path.join(corpus, "music"))
    Mp3s(os.path.join(corpus, "mp3_sound"))
    Waves(os.path.join(corpus, "wav"))


if __name__ == "__main__":
    main()
