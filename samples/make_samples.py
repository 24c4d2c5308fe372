#!/usr/bin/env python3
"""Writes the sample interface files of this directory.

Each record is written as its fields, padded with blanks to their widths, followed by one
line feed; the line feed takes the last position of the record, so that every line is
exactly one record long, line break included (271 + 1 = 272 characters for 20P). The
script checks every field width and every line length before it writes a file, and checks
the written files again afterwards.

Usage: python3 make_samples.py [output directory]   (default: the directory of the script)
"""

import os
import sys

# Field layouts: (column, width, trimmed by the importer).
LAYOUT_20P = [
    ("M20Trm", 255, True),
    ("M20Sch", 2, True),
    ("M20Tg1", 1, True),
    ("M20Zz2", 5, False),
    ("M20Ofv", 4, False),
    ("M20Ofb", 4, False),
]
LAYOUT_35P = [
    ("M35Trm", 255, True),
    ("M35Fir", 3, True),
    ("M35Bkl", 5, True),
    ("M35Les", 2, True),
    ("M35Wle", 2, True),
    ("M35Wpl", 3, True),
    ("M35Zko", 5, True),
    ("M35Zzo", 5, True),
    ("M35Bch", 1, True),
]
LAYOUT_41P = [
    ("M41Trm", 255, True),
    ("M41Fir", 3, True),
    ("M41Zpl", 3, True),
    ("M41Wnr", 2, True),
    ("M41Zzo", 5, True),
    ("M41Tnr", 1, True),
    ("M41Von", 4, True),
    ("M41Bis", 4, True),
]
LAYOUT_MND = [
    ("GzdLiz", 5, True),
    ("GzdNum", 5, True),
    ("GzdNam", 50, True),
    ("GzdSta", 5, True),
    ("GzdDat", 14, True),
    ("GzdErf", 50, True),
]

# Record values in layout order. Values shorter than their field are padded with blanks.
RECORDS_20P = [
    ("TERM01", "01", "1", "00001", "0600", "1800"),
    ("TERM01", "01", "2", "00001", "0600", "1800"),
    ("TERM02", "02", "1", "00002", "0700", "1630"),
    ("TERM03", "01", "6", "12", "0800", "1200"),  # M20Zz2 keeps its three trailing blanks
]
RECORDS_35P = [
    ("TERM01", "001", "00010", "01", "01", "001", "00001", "00001", "J"),
    ("TERM01", "001", "00020", "02", "01", "001", "00002", "00001", "N"),
    ("TERM02", "001", "00010", "01", "02", "002", "00001", "00002", ""),  # blank M35Bch
    ("TERM01", "001", "*ZKO", "01", "01", "001", "00042", "00001", "J"),  # ZKO record
]
RECORDS_41P = [
    ("TERM01", "001", "001", "01", "00001", "1", "0600", "1200"),
    ("TERM01", "001", "001", "01", "00001", "2", "1300", "1800"),
    ("TERM02", "001", "002", "07", "00002", "1", "0000", "2359"),
]
RECORDS_MND = [
    ("00001", "00001", "Musterfirma GmbH", "1", "20240115083000", "GzImport"),
    ("00001", "00002", "Beispiel AG Werk Nord", "1", "20240220141500", "Admin"),
    ("00001", "00003", "Schulz & Partner KG", "0", "20231201000000", "Admin"),
    ("00002", "00001", "Stadtwerke Neustadt", "", "", "GzImport"),  # no status, no date
]

SAMPLES = [
    ("sample.20p", 272, LAYOUT_20P, RECORDS_20P),
    ("sample.35p", 282, LAYOUT_35P, RECORDS_35P),
    ("sample.41p", 278, LAYOUT_41P, RECORDS_41P),
    ("sample.mnd", 130, LAYOUT_MND, RECORDS_MND),
]


def make_line(record_length, layout, values):
    if len(values) != len(layout):
        raise ValueError("expected %d values, got %d" % (len(layout), len(values)))
    parts = []
    for (column, width, _), value in zip(layout, values):
        if len(value) > width:
            raise ValueError("%s: %r is wider than %d" % (column, value, width))
        if "\n" in value or "\r" in value:
            raise ValueError("%s: %r holds a line break" % (column, value))
        parts.append(value.ljust(width))
    body = "".join(parts)
    # The fields fill every position but the last, which the line feed takes.
    if len(body) != record_length - 1:
        raise ValueError("fields cover %d positions, expected %d" % (len(body), record_length - 1))
    line = body + "\n"
    assert len(line) == record_length
    return line


def check_file(path, record_length, count):
    data = open(path, "rb").read()
    if b"\r" in data:
        raise ValueError("%s: holds a carriage return" % path)
    lines = data.split(b"\n")
    if lines[-1] != b"":
        raise ValueError("%s: last line has no line feed" % path)
    lines = lines[:-1]
    if len(lines) != count:
        raise ValueError("%s: %d lines, expected %d" % (path, len(lines), count))
    for number, line in enumerate(lines, 1):
        if len(line) + 1 != record_length:
            raise ValueError("%s line %d: %d characters with its line feed, expected %d"
                             % (path, number, len(line) + 1, record_length))
        if any(byte > 126 or byte < 32 for byte in line):
            raise ValueError("%s line %d: holds a byte outside printable ASCII" % (path, number))


def main():
    directory = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__))
    for name, record_length, layout, records in SAMPLES:
        text = "".join(make_line(record_length, layout, values) for values in records)
        path = os.path.join(directory, name)
        with open(path, "w", encoding="ascii", newline="\n") as out:
            out.write(text)
        check_file(path, record_length, len(records))
        print("%s: %d records of %d characters" % (path, len(records), record_length))


if __name__ == "__main__":
    main()
