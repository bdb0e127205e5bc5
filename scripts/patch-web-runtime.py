#!/usr/bin/env python3
"""Mends one slow step of the start in the JavaScript runtime that emscripten writes (trivane.js).

The runtime's file system makes its error type's prototype with `new Error`, while trivane.js
runs its top level. That error captures the stack of the running script, and the runtime sets the
`stack` of the error it keeps for a missing file, so V8 works out where each frame stands in the
source: it parses the whole 140 KB script a second time, on the page's own thread, in the middle
of the start. `Object.create(Error.prototype)` gives the same prototype chain (every
file-system error is still an Error) without an error behind it, so there is no stack to place.

The link runs this on the trivane.js it has just written (CMake, POST_BUILD). A runtime without
the text exactly once is left as it is and the build stops with a message, so that a newer
emscripten's change is seen and this step is updated or dropped.

Usage: patch-web-runtime.py TRIVANE_JS
"""
import pathlib
import sys

# What the runtime says, and what it says instead.
OLD = "FS.ErrnoError.prototype=new Error;"
NEW = "FS.ErrnoError.prototype=Object.create(Error.prototype);"


def main(argv):
    if len(argv) != 2:
        print(__doc__.strip().splitlines()[-1], file=sys.stderr)
        return 2
    path = pathlib.Path(argv[1])
    text = path.read_text(encoding="utf-8")
    if text.count(OLD) != 1:
        print(f"{path}: expected the runtime to say {OLD!r} once, it says it {text.count(OLD)} times "
              "(another emscripten? see scripts/patch-web-runtime.py)", file=sys.stderr)
        return 1
    path.write_text(text.replace(OLD, NEW), encoding="utf-8")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
