#!/usr/bin/python3
"""Writes a gzip (.gz) and a Brotli (.br) copy beside every text and wasm file of a web directory,
for servers that send a file's compressed copy as it is (scripts/serve-web.py, nginx's
gzip_static and brotli_static, Apache's MultiViews or rewrite rules).

Usage: compress-web.py DIRECTORY. The copies are byte for byte the same from build to build (no
time or name inside the gzip header), a copy that would not be smaller is not written, and a copy
left from an earlier build whose file is gone or no longer compresses is removed. Needs Debian's
python3-brotli, hence /usr/bin/python3.
"""
import gzip
import pathlib
import sys

import brotli

COMPRESSIBLE = {".html", ".js", ".mjs", ".css", ".wasm", ".json", ".webmanifest", ".svg", ".txt"}
ENCODINGS = {
    ".gz": lambda data: gzip.compress(data, compresslevel=9, mtime=0),
    ".br": lambda data: brotli.compress(data, quality=11),
}


def write_if_changed(path, data):
    if not path.exists() or path.read_bytes() != data:
        path.write_bytes(data)


def compress_directory(root):
    kept = set()
    for path in sorted(root.rglob("*")):
        if not path.is_file() or path.suffix not in COMPRESSIBLE:
            continue
        data = path.read_bytes()
        for suffix, compress in ENCODINGS.items():
            packed = compress(data)
            if len(packed) < len(data):
                copy = path.with_name(path.name + suffix)
                write_if_changed(copy, packed)
                kept.add(copy)
    for path in root.rglob("*"):
        if path.suffix in ENCODINGS and path.is_file() and path not in kept:
            path.unlink()
    return kept


def main():
    if len(sys.argv) != 2:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    compress_directory(pathlib.Path(sys.argv[1]))
    return 0


if __name__ == "__main__":
    sys.exit(main())
