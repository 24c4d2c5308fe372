#!/usr/bin/env python3
"""Writes the sample interface files of this directory.

Each record is written as its fields, padded with blanks to their widths, followed by one
line feed; the line feed takes the last position of the record, so that every line is
exactly one record long, line break included (271 + 1 = 272 characters for 20P). Positions
that the importer does not read are written as blanks. The types with a short and a long
record (IDN, FTG, MST, MDT, FCD) mix both in one file, each line by its own length; SLD
takes one length per file and is written in its long layout. The short FCD record reads all
65 of its positions, so it has no room for a line feed: it is the last line of its file,
without one. The script checks every field width and every line length before it writes a
file, and checks the written files again afterwards.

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

# The identity master: 23 fields in both records; the long one adds AswKal and one position
# that is not read (None).
LAYOUT_IDN = [
    ("AswNum", 50, True),
    ("AswSto", 8, True),
    ("AswGvo", 8, True),
    ("AswGbi", 8, True),
    ("AswPnr", 8, True),
    ("AswNam", 50, True),
    ("AswSpr", 5, True),
    ("AswBkl", 5, True),
    ("AswPin", 32, True),
    ("AswCod", 5, True),
    ("AswGrp", 5, True),
    ("AswLiz", 5, True),
    ("AswMnd", 5, True),
    ("AswAtp", 2, True),
    ("AswAan", 50, True),
    ("AswMta", 2, True),
    ("AswSal", 10, True),
    ("AswBk2", 5, True),
    ("AswSta", 5, True),
    ("AswDat", 14, True),
    ("AswErf", 50, True),
    ("AswMap", 1, True),
    ("AswKst", 30, True),
]
LAYOUT_IDN_LONG = LAYOUT_IDN + [("AswKal", 3, True), (None, 1, False)]
LAYOUT_SLD = (
    [("TswIdn", 50, True), ("TswSto", 8, True), ("Tswliz", 5, True), ("TswMnd", 5, True),
     ("TswW01", 8, True)]
    + [("TswW%02d" % n, 10, True) for n in range(2, 17)]
    + [("TswF%02d" % n, 20, True) for n in range(1, 11)]
    + [("TswAmp", 5, True)]
)
LAYOUT_KST = [
    ("KidKst", 30, True),
    ("KidMnd", 5, True),
    ("KidLiz", 5, True),
    ("KidNum", 7, True),
    ("KidSys", 7, True),
    ("KidTxt", 30, True),
    ("KidErf", 50, True),
]
LAYOUT_BKL = [
    ("AwbAsw", 50, True),
    ("AwbBkl", 5, True),
    ("AwbLiz", 5, True),
    ("AwbMnd", 5, True),
    ("AwbZuv", 1, True),
]
LAYOUT_FTG = [
    ("FTGTrm", 255, True),
    ("FTGLiz", 5, True),
    ("FTGMnd", 5, True),
    ("FTGJhr", 4, True),
    ("FTGDtm", 8, True),
    ("FTGTxt", 20, True),
    ("FTGKrt", 1, True),
]
LAYOUT_FTG_LONG = LAYOUT_FTG + [("FTGKAL", 3, True), (None, 1, False)]
LAYOUT_MST = [
    ("MSTLiz", 5, True),
    ("MSTMnd", 5, True),
    ("MSTAsw", 13, True),
    ("MSTSts", 1, True),
    ("MSTVbi", 23, True),
    ("MSTAbe", 33, True),
    ("MSTSbe", 33, True),
    ("MSTKrt", 1, True),
    ("MSTKst", 50, True),
    ("MSTVon", 8, True),
    ("MSTAbt", 30, True),
]
LAYOUT_MST_LONG = LAYOUT_MST + [("MSTUh1", 4, True), ("MSTFcd", 3, True), (None, 1, False)]
LAYOUT_MDT = [
    ("MDTLiz", 5, True),
    ("MDTMnd", 5, True),
    ("MDTAsw", 13, True),
    ("MDTDtm", 10, True),
    ("MDTAbe", 33, True),
    ("MDTSbe", 33, True),
    ("MDTSts", 1, True),
    ("MDTKrt", 1, True),
]
LAYOUT_MDT_LONG = LAYOUT_MDT + [("MDTFcd", 3, True), (None, 1, False)]
# The short FCD record has no position to spare: FCDTxt ends at its last position.
LAYOUT_FCD = [
    ("FCDLiz", 5, True),
    ("FCDMnd", 5, True),
    ("FCDNum", 3, True),
    ("FCDKrt", 2, True),
    ("FCDTxt", 50, True),
]
LAYOUT_FCD_LONG = LAYOUT_FCD + [("FCDTyp", 5, True), ("FCDFcd", 5, True), (None, 1, False)]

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

# IDN records: (long record?, values). Unread positions take no value.
RECORDS_IDN = [
    (True, ("100001", "0001", "20240101", "", "P1001", "Mueller, Anna", "DE", "00010", "4711",
            "00001", "G01", "00001", "00001", "01", "Ausweis Anna Mueller", "01", "Frau",
            "00020", "1", "20240101080000", "GzImport", "J", "4711", "K01")),
    (False, ("100002", "0001", "20240115", "20241231", "P1002", "Schmidt, Bernd", "DE", "00010",
             "0815", "00001", "G01", "00001", "00001", "01", "Ausweis Bernd Schmidt", "01",
             "Herr", "", "1", "20240115120000", "GzImport", "N", "4712")),
    # blank AswSto and AswBkl: stored as "0"; blank AswDat: NULL
    (False, ("100003", "", "20240201", "", "P1003", "Besucher 3", "EN", "", "", "00002", "",
             "00001", "00001", "02", "", "", "", "", "1", "", "Admin", "", "")),
    # the AWN of the first record again, valid from another day: a row of its own
    (True, ("100001", "0002", "20250101", "", "P1001", "Mueller, Anna", "DE", "00010", "4711",
            "00001", "G02", "00001", "00001", "01", "Ausweis Anna Mueller", "01", "Frau", "",
            "1", "20241220093000", "GzImport", "J", "4713", "")),
]
RECORDS_SLD = [
    ("100001", "0001", "00001", "00001", "20240131", "38.50", "-2.25", "12.00", "", "", "", "",
     "", "", "", "", "", "", "", "", "Gleitzeit", "Resturlaub", "Urlaub", "", "", "", "", "",
     "", "", "AMP01"),
    ("100002", "0001", "00001", "00001", "20240131", "40.00", "1.75", "24.50", "", "", "", "",
     "", "", "", "", "", "", "", "", "Gleitzeit", "Resturlaub", "Urlaub", "", "", "", "", "",
     "", "", "AMP02"),
    # blank TswAmp: NULL
    ("100003", "0002", "00001", "00002", "20240131", "0.00", "", "", "", "", "", "", "", "",
     "", "", "", "", "", "", "Gleitzeit", "", "", "", "", "", "", "", "", "", ""),
]
RECORDS_KST = [
    ("4711", "00001", "00001", "100", "SAP", "Verwaltung", "GzImport"),
    ("4712", "00001", "00001", "", "SAP", "Produktion", "GzImport"),  # blank KidNum: NULL
    ("4713", "00001", "00001", "   42", "", "Vertrieb", "Admin"),  # leading blanks: 42
    ("4711", "00002", "00001", "200", "DATEV", "Verwaltung Nord", "Admin"),
]
RECORDS_BKL = [
    ("100001", "00010", "00001", "00001", "J"),
    ("100001", "00020", "00001", "00001", "N"),
    ("100002", "00010", "00001", "00001", ""),  # blank AwbZuv: NULL
    ("100003", "00030", "00001", "00002", "J"),
]
RECORDS_FTG = [
    (True, ("TERM01", "00001", "00001", "2024", "20240101", "Neujahr", "J", "K01")),
    (True, ("TERM01", "00001", "00001", "2024", "20241225", "1. Weihnachtstag", "J", "K01")),
    (False, ("TERM02", "00001", "00001", "2024", "20240501", "Tag der Arbeit", "J")),
    (False, ("TERM02", "00001", "00001", "2024", "20241003", "Tag der Dt. Einheit", "N")),
]
RECORDS_MST = [
    (True, ("00001", "00001", "100001", "A", "2024-12-31", "Anwesend", "Kommen", "J", "4711",
            "20240701", "Verwaltung", "0800", "K01")),
    (True, ("00001", "00001", "100002", "U", "2024-08-16", "Urlaub", "Urlaub ganztags", "J",
            "4712", "20240805", "Produktion", "", "U01")),
    (False, ("00001", "00001", "100003", "K", "2024-07-05", "Krank", "Arbeitsunfaehig", "N",
             "4713", "20240703", "Vertrieb")),
]
RECORDS_MDT = [
    (True, ("00001", "00001", "100001", "2024-07-01", "Anwesend", "Kommen 07:58", "A", "J",
            "K01")),
    (False, ("00001", "00001", "100001", "2024-07-02", "Dienstgang", "Kunde Nord", "D", "J")),
    (True, ("00001", "00001", "100002", "2024-07-01", "Urlaub", "Urlaub ganztags", "U", "N",
            "U01")),
]
RECORDS_FCD = [
    (True, ("00001", "00001", "001", "KO", "Kommen", "BU", "K01")),
    (True, ("00001", "00001", "002", "GE", "Gehen", "BU", "G01")),
    (True, ("00001", "00001", "010", "DG", "Dienstgang", "AB", "")),
    (False, ("00001", "00001", "020", "AR", "Arztbesuch")),  # the last line, no line feed
]


def single(record_length, layout, records):
    """Lines of a type with one record length (or, for SLD, one per file)."""
    return [(record_length, layout, values, True) for values in records]


def mixed(short, long, records):
    """Lines of a type with two record lengths: short and long are (length, layout)."""
    lines = []
    for number, (is_long, values) in enumerate(records, 1):
        record_length, layout = long if is_long else short
        # A short record that fills all its positions goes last, without a line feed.
        line_feed = is_long or sum(width for _, width, _ in layout) < record_length
        if not line_feed and number != len(records):
            raise ValueError("a record without line feed must be the last")
        lines.append((record_length, layout, values, line_feed))
    return lines


# Per file: its lines as (record length, layout, values, ends in a line feed).
SAMPLES = [
    ("sample.20p", single(272, LAYOUT_20P, RECORDS_20P)),
    ("sample.35p", single(282, LAYOUT_35P, RECORDS_35P)),
    ("sample.41p", single(278, LAYOUT_41P, RECORDS_41P)),
    ("sample.mnd", single(130, LAYOUT_MND, RECORDS_MND)),
    ("sample.idn", mixed((364, LAYOUT_IDN), (368, LAYOUT_IDN_LONG), RECORDS_IDN)),
    ("sample.sld", single(432, LAYOUT_SLD, RECORDS_SLD)),
    ("sample.kst", single(135, LAYOUT_KST, RECORDS_KST)),
    ("sample.bkl", single(67, LAYOUT_BKL, RECORDS_BKL)),
    ("sample.ftg", mixed((299, LAYOUT_FTG), (303, LAYOUT_FTG_LONG), RECORDS_FTG)),
    ("sample.mst", mixed((203, LAYOUT_MST), (211, LAYOUT_MST_LONG), RECORDS_MST)),
    ("sample.mdt", mixed((102, LAYOUT_MDT), (106, LAYOUT_MDT_LONG), RECORDS_MDT)),
    ("sample.fcd", mixed((65, LAYOUT_FCD), (77, LAYOUT_FCD_LONG), RECORDS_FCD)),
]


def make_line(record_length, layout, values, line_feed=True):
    columns = [entry for entry in layout if entry[0] is not None]
    if len(values) != len(columns):
        raise ValueError("expected %d values, got %d" % (len(columns), len(values)))
    values = iter(values)
    parts = []
    for column, width, _ in layout:
        value = "" if column is None else next(values)  # a position that is not read: blanks
        if len(value) > width:
            raise ValueError("%s: %r is wider than %d" % (column, value, width))
        if "\n" in value or "\r" in value:
            raise ValueError("%s: %r holds a line break" % (column, value))
        parts.append(value.ljust(width))
    body = "".join(parts)
    # The fields fill every position but the last, which the line feed takes; a record
    # without line feed is filled to its last position.
    expected = record_length - 1 if line_feed else record_length
    if len(body) != expected:
        raise ValueError("fields cover %d positions, expected %d" % (len(body), expected))
    line = body + "\n" if line_feed else body
    assert len(line) == record_length
    return line


def check_file(path, lines):
    data = open(path, "rb").read()
    if b"\r" in data:
        raise ValueError("%s: holds a carriage return" % path)
    written = data.split(b"\n")
    if lines[-1][3]:
        if written[-1] != b"":
            raise ValueError("%s: last line has no line feed" % path)
        written = written[:-1]
    if len(written) != len(lines):
        raise ValueError("%s: %d lines, expected %d" % (path, len(written), len(lines)))
    for number, (line, (record_length, _, _, line_feed)) in enumerate(zip(written, lines), 1):
        if len(line) + line_feed != record_length:
            raise ValueError("%s line %d: %d characters with its line feed, expected %d"
                             % (path, number, len(line) + line_feed, record_length))
        if any(byte > 126 or byte < 32 for byte in line):
            raise ValueError("%s line %d: holds a byte outside printable ASCII" % (path, number))


def main():
    directory = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__))
    for name, lines in SAMPLES:
        text = "".join(make_line(*line) for line in lines)
        path = os.path.join(directory, name)
        with open(path, "w", encoding="ascii", newline="\n") as out:
            out.write(text)
        check_file(path, lines)
        lengths = sorted(set(line[0] for line in lines))
        print("%s: %d records of %s characters"
              % (path, len(lines), " and ".join(str(n) for n in lengths)))


if __name__ == "__main__":
    main()
