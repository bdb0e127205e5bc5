#!/usr/bin/env python3
"""Where the bytes of the browser build's trivane.wasm go: code size by function and by library.

Usage: wasm_sizes.py [WASM] [--symbols FILE] [--prefix DEPS_PREFIX] [--build CMAKE_BUILD_DIR] [--top N]

Function names come from the wasm's "name" section when it has one, otherwise from the symbol
map that the link writes with --emit-symbol-map (WASM.js.symbols, "index:name" per line). A
function's library is found by asking llvm-nm which static library defines its name: the
dependency prefix's libraries, the game's own libraries and Emscripten's system libraries.
"""
import argparse
import collections
import glob
import os
import re
import subprocess
import sys

SECTION_NAMES = {0: "custom", 1: "type", 2: "import", 3: "function", 4: "table", 5: "memory", 6: "global",
                 7: "export", 8: "start", 9: "element", 10: "code", 11: "data", 12: "datacount", 13: "tag"}


def leb(data, at):
    value = shift = 0
    while True:
        byte = data[at]
        at += 1
        value |= (byte & 0x7F) << shift
        shift += 7
        if byte < 0x80:
            return value, at


def name_of(data, at):
    length, at = leb(data, at)
    return data[at:at + length].decode("utf-8", "replace"), at + length


def parse(data):
    """Sections as (id, name, size), the number of imported functions, the code bodies' sizes and
    the names in a name section."""
    assert data[:4] == b"\0asm", "not a wasm file"
    at = 8
    sections, bodies, names = [], [], {}
    imported = 0
    while at < len(data):
        kind = data[at]
        size, body = leb(data, at + 1)
        end = body + size
        label = SECTION_NAMES.get(kind, str(kind))
        if kind == 0:
            custom, _ = name_of(data, body)
            label = f"custom:{custom}"
            if custom == "name":
                names = parse_names(data, body, end)
        elif kind == 2:
            count, p = leb(data, body)
            for _ in range(count):
                _, p = name_of(data, p)
                _, p = name_of(data, p)
                what = data[p]
                p += 1
                if what == 0:
                    imported += 1
                    _, p = leb(data, p)
                elif what == 1:
                    p += 1
                    flags, p = leb(data, p)
                    _, p = leb(data, p)
                    if flags & 1:
                        _, p = leb(data, p)
                elif what == 2:
                    flags, p = leb(data, p)
                    _, p = leb(data, p)
                    if flags & 1:
                        _, p = leb(data, p)
                elif what == 3:
                    p += 2
                else:
                    _, p = leb(data, p)
        elif kind == 10:
            count, p = leb(data, body)
            for _ in range(count):
                length, q = leb(data, p)
                bodies.append(q + length - p)
                p = q + length
        sections.append((kind, label, end - at))
        at = end
    return sections, imported, bodies, names


def parse_names(data, at, end):
    _, at = name_of(data, at)
    names = {}
    while at < end:
        sub = data[at]
        size, p = leb(data, at + 1)
        if sub == 1:
            count, q = leb(data, p)
            for _ in range(count):
                index, q = leb(data, q)
                names[index], q = name_of(data, q)
        at = p + size
    return names


def unescape(name):
    """The symbol map writes the characters that are not allowed in names as backslash and two
    hex digits."""
    return re.sub(r"\\([0-9a-f]{2})", lambda m: chr(int(m.group(1), 16)), name)


def symbol_map(path):
    names = {}
    if path and os.path.exists(path):
        with open(path, encoding="utf-8", errors="replace") as f:
            for line in f:
                index, _, name = line.rstrip("\n").partition(":")
                if index.isdigit():
                    names[int(index)] = unescape(name)
    return names


def library_index(archives):
    """Defined symbol name -> library name, from llvm-nm on each static library."""
    owner = {}
    for archive in archives:
        label = os.path.basename(archive)
        label = label.removeprefix("lib").removesuffix(".a")
        try:
            out = subprocess.run(["llvm-nm", "--defined-only", "-j", "-C", archive], capture_output=True,
                                 text=True, check=False).stdout
        except FileNotFoundError:
            sys.exit("llvm-nm is needed")
        for symbol in out.splitlines():
            if symbol and not symbol.endswith(":"):
                owner.setdefault(symbol, label)
    return owner


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("wasm", nargs="?", default="build/web/trivane.wasm")
    parser.add_argument("--symbols")
    parser.add_argument("--prefix", default=max(glob.glob("/var/cache/trivane/wasm-*"), default=""))
    parser.add_argument("--build", default="build/web-cmake")
    parser.add_argument("--sysroot", default="/usr/share/emscripten/cache/sysroot/lib/wasm32-emscripten")
    parser.add_argument("--top", type=int, default=25)
    args = parser.parse_args()

    data = open(args.wasm, "rb").read()
    sections, imported, bodies, names = parse(data)
    if not names:
        names = symbol_map(args.symbols or os.path.join(os.path.dirname(args.wasm), "trivane.js.symbols"))

    archives = sorted(glob.glob(os.path.join(args.prefix, "lib", "*.a")))
    archives += sorted(glob.glob(os.path.join(args.build, "*.a")))
    # Of the system libraries' variants, the single-threaded ones, plainest first.
    system = [a for a in glob.glob(os.path.join(args.sysroot, "*.a")) if "-mt" not in os.path.basename(a)]
    archives += sorted(system, key=lambda a: (len(a), a))
    owner = library_index(archives)

    print(f"{args.wasm}: {len(data)} bytes, {len(bodies)} functions")
    print("\nsection                      bytes")
    for _, label, size in sections:
        print(f"{label:<24} {size:>10}")

    functions = []
    for i, size in enumerate(bodies):
        name = names.get(imported + i, f"<function {imported + i}>")
        functions.append((size, name, owner.get(name) or owner.get(name.split("(")[0], "?")))

    by_library = collections.Counter()
    counts = collections.Counter()
    for size, _, library in functions:
        by_library[library] += size
        counts[library] += 1
    total = sum(bodies)
    print(f"\nlibrary                      code bytes  share  functions   (code total {total})")
    for library, size in by_library.most_common():
        print(f"{library:<28} {size:>10} {100 * size / total:5.1f}% {counts[library]:>10}")

    functions.sort(reverse=True)
    top = functions[:args.top]
    print(f"\nlargest {len(top)} functions          bytes  library")
    for size, name, library in top:
        print(f"{size:>10}  {library:<16} {name[:110]}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
