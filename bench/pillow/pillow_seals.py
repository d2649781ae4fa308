#!/usr/bin/python3
"""A yardstick for `inkan --list`: the same seals drawn with Python and Pillow.

    bench/pillow/pillow_seals.py LIST -o DIR [-j PROCESSES]

For each line of LIST (UTF-8), it writes DIR/印鑑_<name>.png as inkan draws it, the plain
way: the name top to bottom in 衡山毛筆フォント行書 on a white 400 x 400 picture in cells of
90, 70, 50 or 34 pixels by the name's length, the ink's rows measured, widened by the same
factors (0.75/1.2, 0.85/1.1, 0.9/1.1), a red oval two pixels wide placed about column 208,
the oval's box cut out, reduced to 90 pixels high with Image.LANCZOS and saved as PNG
(compress_level=7, the bottom-left colour transparent). With -j 2 the names are shared
between two processes. It needs Debian's python3-pil; no test depends on it.

Figures: see README.md beside this script.
"""

import argparse
import os
import sys
from multiprocessing import Pool

from PIL import Image, ImageDraw, ImageFont

FONT_FILE = "/usr/share/fonts/truetype/kouzan-mouhitsu/kouzan-mouhitsu-gyosho.ttf"
SIZE = 400
HEIGHT = 90
RED = (255, 0, 0)
CELLS = {1: 90, 2: 70, 3: 50}
FACTORS = {1: (0.75, 1.2), 2: (0.85, 1.1)}

_fonts = {}


def font(cell):
    if cell not in _fonts:
        _fonts[cell] = ImageFont.truetype(FONT_FILE, cell)
    return _fonts[cell]


def seal(name):
    n = len(name)
    cell = CELLS.get(n, 34)
    picture = Image.new("RGB", (SIZE, SIZE), "white")
    draw = ImageDraw.Draw(picture)
    face = font(cell)
    for i, character in enumerate(name):
        draw.text((200, 20 + i * cell), character, font=face, fill=RED, anchor="mt")
    ink = Image.eval(picture.convert("L"), lambda v: 255 - v).getbbox()
    if ink is None:
        return None
    top, bottom = ink[1], ink[3] - 1
    f_top, f_bottom = FACTORS.get(n, (0.9, 1.1))
    top, bottom = round(top * f_top), round(bottom * f_bottom)
    half = round((bottom - top) / 2)
    left, right = round((208 - half) * 0.9), 208 + half
    draw.ellipse((left + 1, top + 1, right - 1, bottom - 1), outline=RED, width=2)
    crop = picture.crop((left, top, right, bottom))
    width = round(crop.width * HEIGHT / crop.height)
    return crop.resize((width, HEIGHT), Image.LANCZOS)


def write(job):
    name, folder = job
    picture = seal(name)
    if picture is None:
        return None
    path = os.path.join(folder, "印鑑_" + name + ".png")
    picture.save(path, compress_level=7, transparency=picture.getpixel((0, HEIGHT - 1)))
    return path


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("list")
    parser.add_argument("-o", dest="folder", required=True)
    parser.add_argument("-j", dest="processes", type=int, default=1)
    arguments = parser.parse_args()
    with open(arguments.list, encoding="utf-8") as lines:
        names = [line.rstrip("\r\n") for line in lines if line.strip()]
    os.makedirs(arguments.folder, exist_ok=True)
    jobs = [(name, arguments.folder) for name in names]
    if arguments.processes > 1:
        with Pool(arguments.processes) as pool:
            paths = pool.map(write, jobs, chunksize=16)
    else:
        paths = [write(job) for job in jobs]
    for path in paths:
        if path:
            sys.stdout.write(path + "\n")


if __name__ == "__main__":
    main()
