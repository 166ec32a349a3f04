#!/usr/bin/env python3
"""Writes one TMX map in each layout the game reads, for Tiled to re-save.

usage: variants.py SOURCE.tmx TILESET.tsx OUTDIR PREFIX

SOURCE.tmx must use CSV tile data and one external tileset (TILESET.tsx).
For each variant NAME, OUTDIR/PREFIX.NAME.in.tmx is written: csv, base64, zlib, gzip, zstd (the layer
formats Tiled offers), embedded (the tileset copied into the map) and
infinite (the layers cut into 16 x 16 chunks). Tiled then reads each one and
saves it in its own words, so the committed fixtures are Tiled's output.
"""
import base64
import gzip
import os
import struct
import subprocess
import sys
import xml.etree.ElementTree as ET
import zlib

CHUNK = 16


def cells(data):
    return [int(v) for v in data.text.replace("\n", "").split(",") if v.strip()]


def pack(ids, compression):
    raw = struct.pack("<%dI" % len(ids), *ids)
    if compression == "zlib":
        raw = zlib.compress(raw)
    elif compression == "gzip":
        raw = gzip.compress(raw, mtime=0)
    elif compression == "zstd":
        raw = subprocess.run(["zstd", "-q", "-c"], input=raw, capture_output=True, check=True).stdout
    return base64.b64encode(raw).decode()


def csv_text(ids, width):
    rows = [",".join(str(g) for g in ids[r:r + width]) for r in range(0, len(ids), width)]
    return "\n" + ",\n".join(rows) + "\n"


def variant(source, tileset, name):
    tree = ET.parse(source)
    root = tree.getroot()
    for layer in root.iter("layer"):
        data = layer.find("data")
        width, height = int(layer.get("width")), int(layer.get("height"))
        ids = cells(data)
        if name in ("base64", "zlib", "gzip", "zstd"):
            data.set("encoding", "base64")
            if name != "base64":
                data.set("compression", name)
            data.text = pack(ids, name if name != "base64" else "")
        elif name == "infinite":
            data.text = None
            for top in range(0, height, CHUNK):
                for left in range(0, width, CHUNK):
                    chunk = [ids[r * width + c] if r < height and c < width else 0
                             for r in range(top, top + CHUNK) for c in range(left, left + CHUNK)]
                    if any(chunk):
                        ET.SubElement(data, "chunk", x=str(left), y=str(top), width=str(CHUNK),
                                      height=str(CHUNK)).text = csv_text(chunk, CHUNK)
    if name == "infinite":
        root.set("infinite", "1")
    if name == "embedded":
        ref = root.find("tileset")
        embedded = ET.parse(tileset).getroot()
        for key in ("version", "tiledversion"):
            embedded.attrib.pop(key, None)
        embedded.set("firstgid", ref.get("firstgid"))
        image = embedded.find("image")
        # The image path is relative to the tileset file; the map sits beside the tileset's folder.
        image.set("source", os.path.relpath(os.path.join(os.path.dirname(ref.get("source")), image.get("source"))))
        root.insert(list(root).index(ref), embedded)
        root.remove(ref)
    return tree


def main():
    source, tileset, out, prefix = sys.argv[1:5]
    for name in ("csv", "base64", "zlib", "gzip", "zstd", "embedded", "infinite"):
        path = os.path.join(out, "%s.%s.in.tmx" % (prefix, name))
        variant(source, tileset, name).write(path, encoding="UTF-8", xml_declaration=True)


if __name__ == "__main__":
    main()
