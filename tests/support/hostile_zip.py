"""Writes the hostile zips that the report's zip tests read.

bomb OUT ENTRIES SIZE: ENTRIES log entries whose central directory records all point at one
  deflated payload of SIZE zero bytes (a bomb of shared payload).
liar OUT SIZE: one log entry that says it holds 1000 bytes but inflates to SIZE.
paths OUT ROWS_FILE: a good log entry with the rows of ROWS_FILE, beside log entries named with
  "..", an absolute path and backslashes, and a symbolic link entry.
"""
import struct
import sys
import zipfile
import zlib

TRIALS = "zemmik_69_trivane_v4_trials"


def deflated(size):
    packer = zlib.compressobj(9, zlib.DEFLATED, -15)
    chunk = b"\0" * (1 << 20)
    out = bytearray()
    crc = 0
    left = size
    while left > 0:
        piece = chunk[: min(left, len(chunk))]
        out += packer.compress(piece)
        crc = zlib.crc32(piece, crc)
        left -= len(piece)
    return bytes(out + packer.flush()), crc


def shared_payload_zip(path, names, size, stated_size):
    payload, crc = deflated(size)
    first = names[0].encode()
    local = struct.pack("<IHHHHHIIIHH", 0x04034B50, 20, 0, 8, 0, 0, crc, len(payload), stated_size, len(first), 0)
    body = local + first + payload
    central = b""
    for name in names:
        raw = name.encode()
        central += struct.pack("<IHHHHHHIIIHHHHHII", 0x02014B50, 20, 20, 0, 8, 0, 0, crc, len(payload),
                               stated_size, len(raw), 0, 0, 0, 0, 0, 0) + raw
    end = struct.pack("<IHHHHIIH", 0x06054B50, 0, 0, len(names), len(names), len(central), len(body), 0)
    with open(path, "wb") as out:
        out.write(body + central + end)


def main():
    kind, out = sys.argv[1], sys.argv[2]
    if kind == "bomb":
        entries, size = int(sys.argv[3]), int(sys.argv[4])
        names = [f"session_logs/{TRIALS}.csv"] + [f"session_logs/{TRIALS}.{n}.csv" for n in range(2, entries + 1)]
        shared_payload_zip(out, names, size, size)
    elif kind == "liar":
        shared_payload_zip(out, [f"session_logs/{TRIALS}.csv"], int(sys.argv[3]), 1000)
    elif kind == "paths":
        rows = open(sys.argv[3], "rb").read()
        with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED) as z:
            z.writestr(f"session_logs/{TRIALS}.csv", rows)
            z.writestr(f"../{TRIALS}.csv", rows)
            z.writestr(f"/tmp/{TRIALS}.csv", rows)
            z.writestr(f"..\\..\\{TRIALS}.csv", rows)
            link = zipfile.ZipInfo(f"link/{TRIALS}.csv")
            link.create_system = 3
            link.external_attr = (0o120777 << 16)
            z.writestr(link, "/etc/passwd")


main()
