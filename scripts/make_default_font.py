#!/usr/bin/python3
"""Make the program's built-in Korean font: a subset of Noto Sans CJK KR (SIL Open Font
License) holding printable ASCII and every other character that the given source files
contain, written out as a C++ source file with the font bytes.

With --without-layout the subset leaves out what only a text shaper (HarfBuzz) or vertical
text reads: the GSUB and GPOS tables, the glyphs that only GSUB reaches, and the vertical
metrics; its charstrings are written without subroutines, which compresses better. A renderer
that maps characters through cmap alone draws the same outlines from it."""
import argparse
import io
import pathlib
import sys

from fontTools import subset
from fontTools.ttLib import TTCollection


def wanted_characters(sources):
    chars = {chr(c) for c in range(0x20, 0x7F)}
    for source in sources:
        text = pathlib.Path(source).read_text(encoding="utf-8")
        chars.update(c for c in text if ord(c) > 0x7F and c.isprintable())
    chars.add("\u00b7")
    return "".join(sorted(chars))


LAYOUT_TABLES = ["GSUB", "GPOS", "VORG", "vhea", "vmtx"]


def subset_font(collection_path, face_name, text, without_layout=False):
    collection = TTCollection(collection_path)
    font = next(f for f in collection.fonts if f["name"].getDebugName(1) == face_name)
    options = subset.Options()
    options.layout_features = ["*"]
    options.name_IDs = ["*"]
    options.notdef_outline = True
    if without_layout:
        options.drop_tables += LAYOUT_TABLES
        options.desubroutinize = True
    subsetter = subset.Subsetter(options)
    subsetter.populate(text=text)
    subsetter.subset(font)
    out = io.BytesIO()
    font.save(out)
    return out.getvalue()


def write_cpp(data, path):
    lines = ["// Generated at build time by scripts/make_default_font.py; do not edit.",
             "#include \"game/platform/default_font.h\"", "", "namespace {",
             f"const unsigned char FONT_BYTES[{len(data)}] = {{"]
    for i in range(0, len(data), 20):
        lines.append("  " + ",".join(str(b) for b in data[i:i + 20]) + ",")
    lines += ["};", "}  // namespace", "",
              "std::span<const unsigned char> default_font_bytes() { return FONT_BYTES; }", ""]
    pathlib.Path(path).write_text("\n".join(lines), encoding="ascii")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--collection", required=True)
    parser.add_argument("--face", default="Noto Sans CJK KR")
    parser.add_argument("--output", required=True)
    parser.add_argument("--without-layout", action="store_true",
                        help="for a program whose text rendering has no shaper")
    parser.add_argument("sources", nargs="+")
    args = parser.parse_args()
    write_cpp(subset_font(args.collection, args.face, wanted_characters(args.sources), args.without_layout),
              args.output)
    return 0


if __name__ == "__main__":
    sys.exit(main())
