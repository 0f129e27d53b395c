#!/usr/bin/env python3
"""Reads the record that the Wine driver (nuvdriver.exe) writes of the
message boxes a program showed: for each box, its fields, each written as
"<decimal length>:<bytes>", then a LF. The fields today are the caption
(CP932), the text (CP932) and the text as shown, from the wide call (UTF-8);
a field added after them (the box's icon, say) is read as well, so nothing
here counts on their number.

  nuvrecord.py RECORD    prints each box as '--- message box "CAPTION"' and
                         its text, in UTF-8; exit status 1 for a record
                         that does not keep the format

Every script that reads a record imports parse() from here.
"""
import sys


class RecordError(ValueError):
    pass


def parse(data):
    """The boxes of the record |data| (bytes), in order: for each, the list of
    its fields as bytes. Raises RecordError, naming the offset, for a field
    without its length, a length beyond the end or a box without its LF."""
    boxes = []
    fields = []
    at = 0
    while at < len(data):
        if data[at] == 0x0A:
            boxes.append(fields)
            fields = []
            at += 1
            continue
        colon = data.find(b":", at)
        digits = data[at:colon] if colon >= 0 else b""
        if not digits or not digits.isdigit() or len(digits) > 10:
            raise RecordError("no field length at offset %d" % at)
        length = int(digits)
        start = colon + 1
        if start + length > len(data):
            raise RecordError("the field at offset %d runs %d bytes past the end" %
                              (at, start + length - len(data)))
        fields.append(data[start:start + length])
        at = start + length
    if fields:
        raise RecordError("the last box has no LF after its fields")
    return boxes


def caption(box):
    return box[0].decode("cp932", "replace") if box else ""


def text(box):
    """The text of |box| as shown: its UTF-8 field, or its CP932 one in a
    record of two fields."""
    if len(box) >= 3:
        return box[2].decode("utf-8", "replace")
    return box[1].decode("cp932", "replace") if len(box) >= 2 else ""


def printed(boxes):
    return "".join('--- message box "%s"\n%s\n' % (caption(box), text(box)) for box in boxes)


def main(argv):
    if len(argv) != 2:
        sys.exit(__doc__)
    with open(argv[1], "rb") as f:
        data = f.read()
    try:
        boxes = parse(data)
    except RecordError as error:
        print("%s: %s" % (argv[1], error), file=sys.stderr)
        return 1
    sys.stdout.buffer.write(printed(boxes).encode("utf-8"))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
