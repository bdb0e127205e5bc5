#!/usr/bin/env python3
"""Mends one slow step of the start in the JavaScript runtime that emscripten writes (trivane.js).

The runtime's file system makes its error type's prototype with `new Error`, while trivane.js
runs its top level. That error captures the stack of the running script, and the runtime sets the
`stack` of the error it keeps for a missing file, so V8 works out where each frame stands in the
source: it parses the whole 140 KB script a second time, on the page's own thread, in the middle
of the start. `Object.create(Error.prototype)` gives the same prototype chain (every
file-system error is still an Error) without an error behind it, so there is no stack to place.

The link runs this on trivane.js after emscripten (CMake, POST_BUILD). A runtime without the
text is left as it is and the build stops with a message, so that a newer emscripten's change
is seen and this step is updated or dropped.

Usage: patch-web-runtime.py TRIVANE_JS
"""
import pathlib
import sys

# (what the runtime says, what it says instead)
CHANGES = (
    ("FS.ErrnoError.prototype=new Error;", "FS.ErrnoError.prototype=Object.create(Error.prototype);"),
)


def patch(text):
    """The runtime's text with every change made; a ValueError when a change's text is not there
    exactly once (an already patched text is taken as it is)."""
    for old, new in CHANGES:
        if text.count(new) == 1 and old not in text:
            continue
        if text.count(old) != 1:
            raise ValueError(f"expected the runtime to say {old!r} once; it says it {text.count(old)} times")
        text = text.replace(old, new)
    return text


def main(argv):
    if len(argv) != 2:
        print(__doc__.strip().splitlines()[-1], file=sys.stderr)
        return 2
    path = pathlib.Path(argv[1])
    text = path.read_text(encoding="utf-8")
    try:
        patched = patch(text)
    except ValueError as error:
        print(f"{path}: {error} (another emscripten? see scripts/patch-web-runtime.py)", file=sys.stderr)
        return 1
    if patched != text:
        path.write_text(patched, encoding="utf-8")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
