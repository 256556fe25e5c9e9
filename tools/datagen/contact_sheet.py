#!/usr/bin/env python3
"""Writes one PNG showing every picture and animation frame of a Data tree on a
checkerboard, each labelled with its path (and its zoom when not shown at 1:1)."""
import argparse
import os

from PIL import Image, ImageDraw, ImageFont

SHEET_W = 1800
MAX_CELL = 360
PAD = 10
LABEL_H = 16


def checker(w, h, step=8):
    im = Image.new("RGBA", (w, h), (128, 128, 132, 255))
    d = ImageDraw.Draw(im)
    for y in range(0, h, step):
        for x in range((y // step % 2) * step, w, 2 * step):
            d.rectangle([x, y, x + step - 1, y + step - 1], fill=(92, 92, 96, 255))
    return im


def pictures(data):
    """Every PNG under the Data tree, sorted by path, animations frame by frame."""
    root = os.path.dirname(os.path.abspath(data))
    found = []
    for dirpath, _, files in os.walk(data):
        for f in files:
            if f.lower().endswith(".png"):
                full = os.path.join(dirpath, f)
                found.append((os.path.relpath(full, root), full))
    return sorted(found)


def fitted(im):
    """Zoom small pictures up by a whole factor and large ones down, for a readable sheet."""
    big = max(im.width, im.height)
    if big > MAX_CELL:
        z = MAX_CELL / big
        return im.resize((max(1, round(im.width * z)), max(1, round(im.height * z))),
                         Image.LANCZOS), z
    z = 1
    while big * (z + 1) <= 96:
        z += 1
    if z > 1:
        return im.resize((im.width * z, im.height * z), Image.NEAREST), z
    return im, 1


def main():
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("--data", required=True, help="the Data directory")
    ap.add_argument("--out", required=True, help="PNG file to write")
    args = ap.parse_args()
    font_path = os.path.join(args.data, "Fonts", "GameFont.ttf")
    try:
        font = ImageFont.truetype(font_path, 12)
    except OSError:
        font = ImageFont.load_default()

    cells = []
    for rel, full in pictures(args.data):
        im, z = fitted(Image.open(full).convert("RGBA"))
        label = rel if z == 1 else "%s  x%s" % (rel, ("%.2f" % z).rstrip("0").rstrip("."))
        lw = int(font.getlength(label)) + 4
        cells.append((im, label, max(im.width, lw), im.height + LABEL_H))

    # shelf packing: fill a row, then start the next one
    rows, row, x = [], [], PAD
    for cell in cells:
        if row and x + cell[2] + PAD > SHEET_W:
            rows.append(row)
            row, x = [], PAD
        row.append(cell)
        x += cell[2] + PAD
    if row:
        rows.append(row)
    height = PAD + sum(max(c[3] for c in r) + PAD for r in rows)
    sheet = Image.new("RGBA", (SHEET_W, height), (48, 48, 52, 255))
    draw = ImageDraw.Draw(sheet)
    y = PAD
    for r in rows:
        x = PAD
        for im, label, w, h in r:
            board = checker(im.width, im.height)
            board.alpha_composite(im)
            sheet.paste(board, (x, y))
            draw.text((x, y + im.height + 2), label, fill=(235, 235, 235, 255), font=font)
            x += w + PAD
        y += max(c[3] for c in r) + PAD
    sheet.convert("RGB").save(args.out)
    print("%s: %d pictures" % (args.out, len(cells)))


if __name__ == "__main__":
    main()
