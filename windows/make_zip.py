#!/usr/bin/env python3
"""Packs the release folder into a zip that is the same, byte for byte, for
the same commit, and writes SHA256SUMS beside it.

Usage: make_zip.py --source SOURCE_DIR --files FOLDER --output ZIP

- Every entry carries the date of SOURCE_DATE_EPOCH, or when that is not set
  the date of the commit checked out in SOURCE_DIR (in UTC, to the two
  seconds that a zip date can hold; 1980-01-01 at the earliest).
- Entries come in a fixed order: the files at the top first, then those in
  folders, each group by name (code points); the file system's listing
  order and the files' own dates and owners never reach the zip.
- Names are stored in Shift-JIS (code page 932) without the UTF-8 flag,
  which is how Explorer on a Japanese Windows reads them on every version
  (Explorer before Windows 10 1903 ignores the flag and would show the UTF-8
  bytes as other characters), with the UTF-8 name in an Info-ZIP Unicode
  Path field (0x7075) for other unzip programs.
"""
import argparse
import hashlib
import os
import struct
import subprocess
import sys
import time
import zlib

DOS_EPOCH = 315532800  # 1980-01-01 00:00:00 UTC, the first date a zip holds
UNICODE_PATH_FIELD = 0x7075
VERSION = 20  # 2.0: deflate, no zip64
MADE_BY = (0 << 8) | VERSION  # made on MS-DOS (FAT attributes), version 2.0
ARCHIVE_ATTRIBUTE = 0x20


def source_date_epoch(source):
    value = os.environ.get("SOURCE_DATE_EPOCH", "")
    if value:
        return int(value)
    try:
        out = subprocess.run(["git", "-C", source, "log", "-1", "--format=%ct"],
                             check=True, capture_output=True, text=True).stdout
        return int(out.strip())
    except (OSError, subprocess.CalledProcessError, ValueError):
        sys.exit("make_zip.py: SOURCE_DATE_EPOCH is not set and %s has no git commit" % source)


def dos_date_time(epoch):
    t = time.gmtime(max(epoch, DOS_EPOCH))
    dos_time = (t.tm_hour << 11) | (t.tm_min << 5) | (t.tm_sec // 2)
    dos_date = ((t.tm_year - 1980) << 9) | (t.tm_mon << 5) | t.tm_mday
    return dos_time, dos_date


def entries(folder):
    names = []
    for root, dirs, files in os.walk(folder):
        for name in files:
            path = os.path.join(root, name)
            names.append(os.path.relpath(path, folder).replace(os.sep, "/"))
    return sorted(names, key=lambda name: ("/" in name, name))


def pack(folder, names, epoch):
    dos_time, dos_date = dos_date_time(epoch)
    body = bytearray()
    directory = bytearray()
    for name in names:
        with open(os.path.join(folder, name), "rb") as f:
            data = f.read()
        raw_name = name.encode("cp932")
        extra = b""
        if raw_name != name.encode("ascii", "replace"):
            utf8 = name.encode("utf-8")
            field = struct.pack("<BI", 1, zlib.crc32(raw_name)) + utf8
            extra = struct.pack("<HH", UNICODE_PATH_FIELD, len(field)) + field
        compressor = zlib.compressobj(9, zlib.DEFLATED, -15, 9)
        packed = compressor.compress(data) + compressor.flush()
        crc = zlib.crc32(data)
        common = struct.pack("<HHHHHIII", VERSION, 0, 8, dos_time, dos_date, crc,
                             len(packed), len(data))
        offset = len(body)
        body += struct.pack("<I", 0x04034B50) + common
        body += struct.pack("<HH", len(raw_name), len(extra)) + raw_name + extra + packed
        directory += struct.pack("<IH", 0x02014B50, MADE_BY) + common
        directory += struct.pack("<HHHHHII", len(raw_name), len(extra), 0, 0, 0,
                                 ARCHIVE_ATTRIBUTE, offset)
        directory += raw_name + extra
    end = struct.pack("<IHHHHIIH", 0x06054B50, 0, 0, len(names), len(names),
                      len(directory), len(body), 0)
    return bytes(body + directory + end)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--source", required=True)
    parser.add_argument("--files", required=True)
    parser.add_argument("--output", required=True)
    args = parser.parse_args()

    names = entries(args.files)
    if not names:
        sys.exit("make_zip.py: %s holds no file" % args.files)
    data = pack(args.files, names, source_date_epoch(args.source))
    with open(args.output, "wb") as f:
        f.write(data)
    digest = hashlib.sha256(data).hexdigest()
    sums = os.path.join(os.path.dirname(os.path.abspath(args.output)), "SHA256SUMS")
    with open(sums, "w", newline="\n") as f:
        f.write("%s  %s\n" % (digest, os.path.basename(args.output)))
    print("%s\nsha256 %s" % (args.output, digest))


if __name__ == "__main__":
    main()
