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

From the same lines it writes, into expected/, what an import of each sample into empty
tables leaves (see "The rows each sample gives" below and README.md):

  expected/<sample>.<TABLE>.tsv         the rows of a table after the import
  expected/<sample>.<TABLE>.before.tsv  rows the table holds before the import (the ZKO
                                        record of sample.35p needs its GZS401ZLS row)
  expected/<sample>.log                 the messages the import logs, without time stamps

Usage: python3 make_samples.py [output directory]   (default: the directory of the script)
       python3 make_samples.py --layouts            (prints the layouts the samples use)

With --layouts it writes nothing and prints, for each sample and each record length its lines
have, one line: the sample, the record length and the fields as
<column>:<position>:<width>:<trimmed 1|0>, positions counted from 0. The test
tests/import/samples_test.cpp holds them to the layouts of the program, type by type.
"""

import os
import re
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
# The GZS401ZLS row (ZLSTRM, ZLSLES, ZLSZKO) that the ZKO record updates: without it the
# update finds nothing and the import logs an error for the record.
ZLS_BEFORE_35P = [("TERM01", "01", "00000")]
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


# ---- The rows each sample gives ----------------------------------------------------------
#
# For each sample, what its import into empty tables leaves: the rows of every table it
# writes, the rows a table needs before the import, and the messages of the log. They are
# worked out from the lines above, as the importer cuts them, with the rules of each type;
# the test tests/import/samples_test.cpp imports every sample and compares.
#
# An expected-rows file is ASCII text with LF line ends: a header line with the columns of
# the table, in the order of schema/sqlite.sql, then one line per row, ordered by the table's
# key columns (NULL first, then texts in byte order; rows equal in their key by their whole
# line). Fields are separated by one tab. A field is the value as the embedded database
# returns it as text: trimmed fields without their trailing blanks, dates as
# "YYYY-MM-DD HH:MM:SS", numeric columns as numbers. These sequences stand for what a plain
# text cannot show:
#
#   \N   NULL (an empty field is stored as NULL)
#   \T   the time of the import: a column the import sets to SYSDATE (M20Dat, AwvDat, ...)
#   \\   a backslash in a value; \t, \n and \r a tab, line feed and carriage return in one


class ImportTime:
    """The value of a column that the import sets to the time of its write."""

    def __repr__(self):
        return "IMPORT_TIME"


IMPORT_TIME = ImportTime()


class Table:
    """A table as an import leaves it: its columns, its key columns and its rows, each row a
    dict column -> value (a text, None for NULL, or IMPORT_TIME)."""

    def __init__(self, name, columns, key):
        self.name = name
        self.columns = columns
        self.key = key
        self.rows = []

    def matching(self, where):
        """The rows equal to where in its columns; as in SQL, NULL equals nothing."""
        return [row for row in self.rows
                if all(value is not None and row[column] == value
                       for column, value in where.items())]

    def update(self, where, values):
        rows = self.matching(where)
        for row in rows:
            row.update(values)
        return len(rows)

    def insert(self, values):
        unknown = set(values) - set(self.columns)
        if unknown:
            raise ValueError("%s has no column %s" % (self.name, ", ".join(sorted(unknown))))
        self.rows.append({column: values.get(column) for column in self.columns})

    def write(self, values):
        """The write of a record: the update of the rows with its key, the insert where
        there is none."""
        if self.update({column: values.get(column) for column in self.key}, values) == 0:
            self.insert(values)

    def insert_new(self, values, unique):
        """An insert into a unique column: it fails, and that is ignored, where a row holds
        the value already."""
        if not self.matching({unique: values.get(unique)}):
            self.insert(values)

    def delete(self, predicate):
        self.rows = [row for row in self.rows if not predicate(row)]


# The tables that the samples fill: columns in the order of schema/sqlite.sql, key columns.
def table_20p():
    return Table("MGSST20P",
                 ["M20Trm", "M20Sch", "M20Tg1", "M20Zz2", "M20Ofv", "M20Ofb", "M20Dat"],
                 ["M20Trm", "M20Sch", "M20Tg1", "M20Zz2", "M20Ofv"])


def table_35p():
    return Table("MGSST35P",
                 ["M35Trm", "M35Fir", "M35Bkl", "M35Les", "M35Wle", "M35Wpl", "M35Zko", "M35Zzo",
                  "M35Bch", "M35Dat"],
                 ["M35Trm", "M35Fir", "M35Bkl", "M35Les", "M35Wle", "M35Wpl"])


def table_zls():
    return Table("GZS401ZLS", ["ZLSTRM", "ZLSLES", "ZLSZKO"], ["ZLSTRM", "ZLSLES"])


def table_41p():
    return Table("MGSST41P",
                 ["M41Trm", "M41Fir", "M41Zpl", "M41Wnr", "M41Zzo", "M41Tnr", "M41Von", "M41Bis",
                  "M41Dat"],
                 ["M41Trm", "M41Fir", "M41Zpl", "M41Wnr", "M41Zzo", "M41Tnr", "M41Von"])


def table_mnd():
    return Table("GZS112GZD", ["GzdLiz", "GzdNum", "GzdNam", "GzdSta", "GzdDat", "GzdErf"],
                 ["GzdLiz", "GzdNum"])


def table_asw():
    return Table("GZS301ASW", [column for column, _, _ in LAYOUT_IDN_LONG if column is not None],
                 ["AswNum", "AswGvo", "AswBkl"])


def table_sto():
    return Table("GZS113STO", ["StoNum", "StoSta", "StoErf"], ["StoNum"])


def table_awv():
    return Table("GZS113AWV", ["AwvNum", "AwvSto", "AwvCod", "AwvSta", "AwvDat", "AwvErf"],
                 ["AwvNum"])


def table_sld():
    return Table("O2002TSW", [column for column, _, _ in LAYOUT_SLD], ["TswIdn"])


def table_kst():
    return Table("GZS120KID",
                 ["KidKst", "KidMnd", "KidLiz", "KidNum", "KidSys", "KidTxt", "KidSta", "KidErf"],
                 ["KidKst", "KidMnd", "KidLiz"])


def table_bkl():
    return Table("GZS301AWB",
                 ["AwbAsw", "AwbBkl", "AwbLiz", "AwbMnd", "AwbZuv", "AwbSta", "AwbDat"],
                 ["AwbAsw", "AwbBkl", "AwbLiz", "AwbMnd"])


def table_ftg():
    return Table("MGSSTFTG",
                 ["FTGTrm", "FTGLiz", "FTGMnd", "FTGJhr", "FTGDtm", "FTGTxt", "FTGKrt", "FTGKAL",
                  "FTGDat"],
                 ["FTGTrm", "FTGDtm", "FTGLiz", "FTGMnd", "FTGKAL"])


def table_mst():
    return Table("MGSSTMST",
                 ["MSTLiz", "MSTMnd", "MSTAsw", "MSTSts", "MSTVbi", "MSTAbe", "MSTSbe", "MSTKrt",
                  "MSTKst", "MSTVon", "MSTAbt", "MSTUh1", "MSTFcd", "MSTDat"],
                 ["MSTLiz", "MSTMnd", "MSTAsw", "MSTVbi", "MSTKst", "MSTSts"])


def table_mdt():
    return Table("MGSSTMDT",
                 ["MDTLiz", "MDTMnd", "MDTAsw", "MDTDtm", "MDTAbe", "MDTSbe", "MDTSts", "MDTKrt",
                  "MDTFcd", "MDTDat"],
                 ["MDTLiz", "MDTMnd", "MDTAsw", "MDTDtm", "MDTSts"])


def table_fcd():
    return Table("MGSSTFCD",
                 ["FCDLiz", "FCDMnd", "FCDNum", "FCDKrt", "FCDTxt", "FCDTyp", "FCDFcd", "FCDDat"],
                 ["FCDLiz", "FCDMnd", "FCDNum"])


def cut(layout, values):
    """A record as the importer cuts it from its line: column -> value. Trimmed fields lose
    their trailing blanks and tabs, the others keep the blanks that pad them to their width;
    an empty field is NULL (None). Columns that the record's layout lacks (those of the long
    layout in a short record) are not in it and count as NULL."""
    record = {}
    values = iter(values)
    for column, width, trimmed in layout:
        if column is None:
            continue
        value = next(values)
        value = value.rstrip(" \t") if trimmed else value.ljust(width)
        record[column] = value or None
    return record


def day(text):
    """to_date(text, 'yyyymmdd') as the database returns it."""
    if text is None:
        return None
    if not re.fullmatch(r"\d{8}", text):
        raise ValueError("%r is no date YYYYMMDD" % text)
    return "%s-%s-%s 00:00:00" % (text[0:4], text[4:6], text[6:8])


def moment(text):
    """to_date(text, 'yyyymmddhh24miss') as the database returns it."""
    if text is None:
        return None
    if not re.fullmatch(r"\d{14}", text):
        raise ValueError("%r is no time YYYYMMDDHHMMSS" % text)
    return "%s-%s-%s %s:%s:%s" % (text[0:4], text[4:6], text[6:8], text[8:10], text[10:12],
                                  text[12:14])


def number(text):
    """A text stored into a numeric column."""
    if text is None:
        return None
    if not re.fullmatch(r"[+-]?\d+", text):
        raise ValueError("%r is no whole number" % text)
    return str(int(text))


def atoi(text):
    """A number field that the importer converts as C's atoi reads it; blank is NULL."""
    if text is None:
        return None
    digits = re.match(r"\s*([+-]?\d*)", text).group(1)
    value = int(digits) if digits.lstrip("+-") else 0
    if not -2**31 <= value < 2**31:
        raise ValueError("%r does not fit the column" % text)
    return str(value)


def closing_lines(code, table, written, read):
    return ["%d von %d Datensaetze in %s eingefuegt" % (written, read, table),
            "Die Schnittstellendatei vom Dateityp '%s' wurde importiert!" % code]


def one_table(code, closing, table, records, **set_by_import):
    """A type that writes each record into one table, the columns in set_by_import set by the
    import itself. The mark touches only rows that were there before, so in an empty table
    no row is marked; what a sweep could still delete is a row that a record wrote with the
    mark's own value (see import_mnd and import_sld)."""
    for record in records:
        table.write(dict(record, **set_by_import))
    return {"after": [table], "log": closing_lines(code, closing, len(records), len(records))}


def import_35p(records):
    # A ZKO record ("*ZKO" as its booking class) sets ZLSZKO of the GZS401ZLS rows of its
    # terminal and reader instead of writing a row of its own.
    table, zls, zls_before = table_35p(), table_zls(), table_zls()
    for values in ZLS_BEFORE_35P:
        zls_before.insert(dict(zip(zls_before.columns, values)))
    zls.rows = [row.copy() for row in zls_before.rows]
    updates = 0
    for record in records:
        if record["M35Bkl"] != "*ZKO":
            table.write(dict(record, M35Dat=IMPORT_TIME))
            continue
        where = {"ZLSTRM": record["M35Trm"], "ZLSLES": record["M35Les"]}
        if zls.update(where, {"ZLSZKO": record["M35Zko"]}) == 0:
            raise ValueError("the ZKO record %r finds no GZS401ZLS row" % where)
        updates += 1
    written = len(records) - updates
    log = closing_lines("35P", "MGSST35P", written, len(records))
    log.insert(1, "%d von %d Datensaetze als Update GZS401ZLS eingefuegt" % (updates,
                                                                            len(records)))
    return {"before": [zls_before], "after": [table, zls], "log": log}


def import_mnd(records):
    # GzdSta is numeric; the sweep deletes the rows at status 4, one that a record wrote too.
    table = table_mnd()
    for record in records:
        table.write(dict(record, GzdSta=number(record["GzdSta"]), GzdDat=moment(record["GzdDat"])))
    table.delete(lambda row: row["GzdSta"] == "4")
    return {"after": [table], "log": closing_lines("MND", "Gzs112Gzd", len(records), len(records))}


def import_idn(records):
    # Blank location and booking class become "0". Each record first offers its location to
    # GZS113STO and its identity to GZS113AWV; an insert that finds the value there fails and
    # is ignored. Nothing is marked or swept.
    asw, sto, awv = table_asw(), table_sto(), table_awv()
    for record in records:
        row = dict(record, AswSto=record["AswSto"] or "0", AswBkl=record["AswBkl"] or "0")
        sto.insert_new({"StoNum": row["AswSto"], "StoSta": "1", "StoErf": "GzImport"}, "StoNum")
        awv.insert_new({"AwvNum": row["AswNum"], "AwvSto": row["AswSto"], "AwvCod": row["AswCod"],
                        "AwvSta": "1", "AwvDat": IMPORT_TIME, "AwvErf": "GzImport"}, "AwvNum")
        row.update(AswGvo=day(row["AswGvo"]), AswGbi=day(row["AswGbi"]),
                   AswDat=moment(row["AswDat"]))
        asw.write(row)
    return {"after": [asw, sto, awv],
            "log": closing_lines("IDN", "Gzs301Asw", len(records), len(records))}


def import_sld(records):
    # The mark writes "*DEL" into TswSto, the sweep deletes the rows that still hold it.
    table = table_sld()
    for record in records:
        table.write(record)
    table.delete(lambda row: row["TswSto"] == "*DEL")
    return {"after": [table], "log": closing_lines("SLD", "O2002TSW", len(records), len(records))}


# Per sample: what its import into empty tables leaves, from the records as cut. A dict with
# "after" (the tables the import writes), "before" (rows a table needs before the import;
# optional) and "log".
EXPECTED = {
    "sample.20p": lambda records: one_table("20P", "MGSST20P", table_20p(), records,
                                            M20Dat=IMPORT_TIME),
    "sample.35p": import_35p,
    "sample.41p": lambda records: one_table("41P", "MGSST41P", table_41p(), records,
                                            M41Dat=IMPORT_TIME),
    "sample.mnd": import_mnd,
    "sample.idn": import_idn,
    "sample.sld": import_sld,
    # KidNum is converted as atoi reads it; the status is 1.
    "sample.kst": lambda records: one_table(
        "KST", "Gzs120Kid", table_kst(),
        [dict(record, KidNum=atoi(record["KidNum"])) for record in records], KidSta="1"),
    "sample.bkl": lambda records: one_table("BKL", "Gzs301Awb", table_bkl(), records, AwbSta="1",
                                            AwbDat=IMPORT_TIME),
    # FTGKAL is part of the key; a short record leaves it NULL and matches no row.
    "sample.ftg": lambda records: one_table("FTG", "MGSSTFTG", table_ftg(), records,
                                            FTGDat=IMPORT_TIME),
    "sample.mst": lambda records: one_table("MST", "MGSSTMST", table_mst(), records,
                                            MSTDat=IMPORT_TIME),
    "sample.mdt": lambda records: one_table("MDT", "MGSSTMDT", table_mdt(), records,
                                            MDTDat=IMPORT_TIME),
    "sample.fcd": lambda records: one_table("FCD", "MGSSTFCD", table_fcd(), records,
                                            FCDDat=IMPORT_TIME),
}


def encode(value):
    """A value as a field of an expected-rows file."""
    if value is None:
        return "\\N"
    if value is IMPORT_TIME:
        return "\\T"
    return (value.replace("\\", "\\\\").replace("\t", "\\t").replace("\n", "\\n")
            .replace("\r", "\\r"))


def table_text(table):
    """The expected-rows file of a table."""
    def order(row):
        key = []
        for column in table.key:
            if row[column] is IMPORT_TIME:
                raise ValueError("%s: the key column %s holds the import time"
                                 % (table.name, column))
            key.append((0, "") if row[column] is None else (1, row[column]))
        return key, [encode(row[column]) for column in table.columns]
    lines = ["\t".join(table.columns)]
    lines += ["\t".join(encode(row[column]) for column in table.columns)
              for row in sorted(table.rows, key=order)]
    return "".join(line + "\n" for line in lines)


def expected_files(name, lines):
    """The expected files of a sample: file name -> text."""
    result = EXPECTED[name]([cut(layout, values) for _, layout, values, _ in lines])
    files = {}
    for table in result.get("before", []):
        files["%s.%s.before.tsv" % (name, table.name)] = table_text(table)
    for table in result["after"]:
        files["%s.%s.tsv" % (name, table.name)] = table_text(table)
    files[name + ".log"] = "".join(line + "\n" for line in result["log"])
    return files


def write_expected(directory):
    """Writes expected/ anew: the files of every sample; removes those of earlier runs that
    no sample gives any more."""
    if set(EXPECTED) != set(name for name, _ in SAMPLES):
        raise ValueError("EXPECTED and SAMPLES name different samples")
    folder = os.path.join(directory, "expected")
    os.makedirs(folder, exist_ok=True)
    written = set()
    for name, lines in SAMPLES:
        for file_name, text in expected_files(name, lines).items():
            with open(os.path.join(folder, file_name), "w", encoding="ascii",
                      newline="\n") as out:
                out.write(text)
            written.add(file_name)
    for file_name in sorted(os.listdir(folder)):
        if file_name.startswith("sample.") and file_name not in written:
            os.remove(os.path.join(folder, file_name))
            print("%s: removed" % os.path.join(folder, file_name))
    print("%s: %d files" % (folder, len(written)))


def layout_lines():
    """The --layouts lines: per sample and record length, the fields of the layout its lines
    of that length are written with."""
    result = []
    for name, lines in SAMPLES:
        seen = set()
        for record_length, layout, _, _ in lines:
            if record_length in seen:
                continue
            seen.add(record_length)
            fields, position = [], 0
            for column, width, trimmed in layout:
                if column is not None:
                    fields.append("%s:%d:%d:%d" % (column, position, width, int(trimmed)))
                position += width
            result.append(" ".join([name, str(record_length)] + fields))
    return result


def main():
    if sys.argv[1:] == ["--layouts"]:
        print("\n".join(layout_lines()))
        return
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
    write_expected(directory)


if __name__ == "__main__":
    main()
