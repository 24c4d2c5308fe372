-- Tables of the schema GZSYSTEM for MariaDB (run in the database GZSYSTEM).
--
-- Only the columns that the import statements name are created. Texts are VARCHAR of the
-- width of their field in the interface file; in strict mode a longer value fails the
-- statement, as it fails on the Oracle column. The tables use latin1 with the binary no-pad
-- collation: single-byte texts pass unchanged and compare byte by byte, trailing blanks
-- included. Dates are DATETIME; status and number columns are INT.
--
-- Key indexes serve the updates and are not unique: a record whose key holds a NULL never
-- matches an existing row and is inserted as a new row each time. Unique indexes stand where
-- a second insert of the same key has to fail.
--
-- The script can be run again on an existing database; it creates only what is missing.

-- Terminal table 20P (opening times per terminal). M20Dat carries the mark 1900-01-01
-- from the mark to the sweep, otherwise the time of the row's last write.
CREATE TABLE IF NOT EXISTS MGSST20P (
  M20Trm VARCHAR(255),
  M20Sch VARCHAR(2),
  M20Tg1 VARCHAR(1),
  M20Zz2 VARCHAR(5),
  M20Ofv VARCHAR(4),
  M20Ofb VARCHAR(4),
  M20Dat DATETIME
) ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE=latin1_nopad_bin;
CREATE INDEX IF NOT EXISTS MGSST20P_key ON MGSST20P (M20Trm, M20Sch, M20Tg1, M20Zz2, M20Ofv);

-- Terminal table 35P (booking classes per terminal and reader). M35Dat: mark or last write.
CREATE TABLE IF NOT EXISTS MGSST35P (
  M35Trm VARCHAR(255),
  M35Fir VARCHAR(3),
  M35Bkl VARCHAR(5),
  M35Les VARCHAR(2),
  M35Wle VARCHAR(2),
  M35Wpl VARCHAR(3),
  M35Zko VARCHAR(5),
  M35Zzo VARCHAR(5),
  M35Bch VARCHAR(1),
  M35Dat DATETIME
) ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE=latin1_nopad_bin;
CREATE INDEX IF NOT EXISTS MGSST35P_key ON MGSST35P (M35Trm, M35Fir, M35Bkl, M35Les, M35Wle, M35Wpl);

-- Reader assignments; the 35P import sets ZLSZKO of every row with the terminal and reader
-- of a "*ZKO" record. Several rows may share terminal and reader, so the key is not unique.
CREATE TABLE IF NOT EXISTS GZS401ZLS (
  ZLSTRM VARCHAR(255),
  ZLSLES VARCHAR(2),
  ZLSZKO VARCHAR(5)
) ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE=latin1_nopad_bin;
CREATE INDEX IF NOT EXISTS GZS401ZLS_key ON GZS401ZLS (ZLSTRM, ZLSLES);

-- Terminal table 41P (time plans per terminal). M41Dat: mark or last write.
CREATE TABLE IF NOT EXISTS MGSST41P (
  M41Trm VARCHAR(255),
  M41Fir VARCHAR(3),
  M41Zpl VARCHAR(3),
  M41Wnr VARCHAR(2),
  M41Zzo VARCHAR(5),
  M41Tnr VARCHAR(1),
  M41Von VARCHAR(4),
  M41Bis VARCHAR(4),
  M41Dat DATETIME
) ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE=latin1_nopad_bin;
CREATE INDEX IF NOT EXISTS MGSST41P_key ON MGSST41P (M41Trm, M41Fir, M41Zpl, M41Wnr, M41Zzo, M41Tnr, M41Von);

-- Client master. GzdSta is numeric: the mark sets it to 4, a record writes its own status
-- (given as text, stored as a number), and the sweep deletes the rows still at 4.
CREATE TABLE IF NOT EXISTS GZS112GZD (
  GzdLiz VARCHAR(5),
  GzdNum VARCHAR(5),
  GzdNam VARCHAR(50),
  GzdSta INT,
  GzdDat DATETIME,
  GzdErf VARCHAR(50)
) ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE=latin1_nopad_bin;
CREATE INDEX IF NOT EXISTS GZS112GZD_key ON GZS112GZD (GzdLiz, GzdNum);

-- Identity master. A row is identified by AswNum, AswGvo and AswBkl; an insert of a second
-- row with the same three values fails with a unique key violation.
CREATE TABLE IF NOT EXISTS GZS301ASW (
  AswNum VARCHAR(50),
  AswSto VARCHAR(8),
  AswGvo DATETIME,
  AswGbi DATETIME,
  AswPnr VARCHAR(8),
  AswNam VARCHAR(50),
  AswSpr VARCHAR(5),
  AswBkl VARCHAR(5),
  AswPin VARCHAR(32),
  AswCod VARCHAR(5),
  AswGrp VARCHAR(5),
  AswLiz VARCHAR(5),
  AswMnd VARCHAR(5),
  AswAtp VARCHAR(2),
  AswAan VARCHAR(50),
  AswMta VARCHAR(2),
  AswSal VARCHAR(10),
  AswBk2 VARCHAR(5),
  AswSta VARCHAR(5),
  AswDat DATETIME,
  AswErf VARCHAR(50),
  AswMap VARCHAR(1),
  AswKst VARCHAR(30),
  AswKal VARCHAR(3)
) ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE=latin1_nopad_bin;
CREATE UNIQUE INDEX IF NOT EXISTS GZS301ASW_uk ON GZS301ASW (AswNum, AswGvo, AswBkl);

-- Locations named by the identity import; a location already present makes the insert fail
-- (unique StoNum), which the import ignores.
CREATE TABLE IF NOT EXISTS GZS113STO (
  StoNum VARCHAR(8),
  StoSta INT,
  StoErf VARCHAR(50)
) ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE=latin1_nopad_bin;
CREATE UNIQUE INDEX IF NOT EXISTS GZS113STO_uk ON GZS113STO (StoNum);

-- Identity card register filled by the identity import; one row per identity number (AwvNum),
-- a second insert of the same number fails, which the import ignores.
CREATE TABLE IF NOT EXISTS GZS113AWV (
  AwvNum VARCHAR(50),
  AwvSto VARCHAR(8),
  AwvCod VARCHAR(5),
  AwvSta INT,
  AwvDat DATETIME,
  AwvErf VARCHAR(50)
) ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE=latin1_nopad_bin;
CREATE UNIQUE INDEX IF NOT EXISTS GZS113AWV_uk ON GZS113AWV (AwvNum);

-- Balances. TswSto holds the mark "*DEL" from the mark to the sweep. TswAmp exists in newer
-- installations only; the import falls back to an insert without it.
CREATE TABLE IF NOT EXISTS O2002TSW (
  TswIdn VARCHAR(50),
  TswSto VARCHAR(8),
  Tswliz VARCHAR(5),
  TswMnd VARCHAR(5),
  TswW01 VARCHAR(8),
  TswW02 VARCHAR(10),
  TswW03 VARCHAR(10),
  TswW04 VARCHAR(10),
  TswW05 VARCHAR(10),
  TswW06 VARCHAR(10),
  TswW07 VARCHAR(10),
  TswW08 VARCHAR(10),
  TswW09 VARCHAR(10),
  TswW10 VARCHAR(10),
  TswW11 VARCHAR(10),
  TswW12 VARCHAR(10),
  TswW13 VARCHAR(10),
  TswW14 VARCHAR(10),
  TswW15 VARCHAR(10),
  TswW16 VARCHAR(10),
  TswF01 VARCHAR(20),
  TswF02 VARCHAR(20),
  TswF03 VARCHAR(20),
  TswF04 VARCHAR(20),
  TswF05 VARCHAR(20),
  TswF06 VARCHAR(20),
  TswF07 VARCHAR(20),
  TswF08 VARCHAR(20),
  TswF09 VARCHAR(20),
  TswF10 VARCHAR(20),
  TswAmp VARCHAR(5)
) ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE=latin1_nopad_bin;
CREATE INDEX IF NOT EXISTS O2002TSW_key ON O2002TSW (TswIdn);

-- Cost centres. KidNum and KidSta are numbers; KidSta is 4 while a row is marked and 1 once
-- a record has written it.
CREATE TABLE IF NOT EXISTS GZS120KID (
  KidKst VARCHAR(30),
  KidMnd VARCHAR(5),
  KidLiz VARCHAR(5),
  KidNum INT,
  KidSys VARCHAR(7),
  KidTxt VARCHAR(30),
  KidSta INT,
  KidErf VARCHAR(50)
) ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE=latin1_nopad_bin;
CREATE INDEX IF NOT EXISTS GZS120KID_key ON GZS120KID (KidKst, KidMnd, KidLiz);

-- Assignments of identities to booking classes. AwbSta is 4 while a row is marked and 1 once
-- a record has written it; AwbDat is the time of the last write.
CREATE TABLE IF NOT EXISTS GZS301AWB (
  AwbAsw VARCHAR(50),
  AwbBkl VARCHAR(5),
  AwbLiz VARCHAR(5),
  AwbMnd VARCHAR(5),
  AwbZuv VARCHAR(1),
  AwbSta INT,
  AwbDat DATETIME
) ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE=latin1_nopad_bin;
CREATE INDEX IF NOT EXISTS GZS301AWB_key ON GZS301AWB (AwbAsw, AwbBkl, AwbLiz, AwbMnd);

-- Holidays. FTGDat: mark or last write. FTGKAL comes with the long record only.
CREATE TABLE IF NOT EXISTS MGSSTFTG (
  FTGTrm VARCHAR(255),
  FTGLiz VARCHAR(5),
  FTGMnd VARCHAR(5),
  FTGJhr VARCHAR(4),
  FTGDtm VARCHAR(8),
  FTGTxt VARCHAR(20),
  FTGKrt VARCHAR(1),
  FTGKAL VARCHAR(3),
  FTGDat DATETIME
) ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE=latin1_nopad_bin;
CREATE INDEX IF NOT EXISTS MGSSTFTG_key ON MGSSTFTG (FTGTrm, FTGDtm, FTGLiz, FTGMnd, FTGKAL);

-- Employee status. MSTDat: mark or last write. MSTUh1 and MSTFcd come with the long record only.
CREATE TABLE IF NOT EXISTS MGSSTMST (
  MSTLiz VARCHAR(5),
  MSTMnd VARCHAR(5),
  MSTAsw VARCHAR(13),
  MSTSts VARCHAR(1),
  MSTVbi VARCHAR(23),
  MSTAbe VARCHAR(33),
  MSTSbe VARCHAR(33),
  MSTKrt VARCHAR(1),
  MSTKst VARCHAR(50),
  MSTVon VARCHAR(8),
  MSTAbt VARCHAR(30),
  MSTUh1 VARCHAR(4),
  MSTFcd VARCHAR(3),
  MSTDat DATETIME
) ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE=latin1_nopad_bin;
CREATE INDEX IF NOT EXISTS MGSSTMST_key ON MGSSTMST (MSTLiz, MSTMnd, MSTAsw, MSTVbi, MSTKst, MSTSts);

-- Employee detail. MDTDat: mark or last write. MDTFcd comes with the long record only.
CREATE TABLE IF NOT EXISTS MGSSTMDT (
  MDTLiz VARCHAR(5),
  MDTMnd VARCHAR(5),
  MDTAsw VARCHAR(13),
  MDTDtm VARCHAR(10),
  MDTAbe VARCHAR(33),
  MDTSbe VARCHAR(33),
  MDTSts VARCHAR(1),
  MDTKrt VARCHAR(1),
  MDTFcd VARCHAR(3),
  MDTDat DATETIME
) ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE=latin1_nopad_bin;
CREATE INDEX IF NOT EXISTS MGSSTMDT_key ON MGSSTMDT (MDTLiz, MDTMnd, MDTAsw, MDTDtm, MDTSts);

-- Function codes. FCDDat: mark or last write. FCDTyp and FCDFcd come with the long record only.
CREATE TABLE IF NOT EXISTS MGSSTFCD (
  FCDLiz VARCHAR(5),
  FCDMnd VARCHAR(5),
  FCDNum VARCHAR(3),
  FCDKrt VARCHAR(2),
  FCDTxt VARCHAR(50),
  FCDTyp VARCHAR(5),
  FCDFcd VARCHAR(5),
  FCDDat DATETIME
) ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE=latin1_nopad_bin;
CREATE INDEX IF NOT EXISTS MGSSTFCD_key ON MGSSTFCD (FCDLiz, FCDMnd, FCDNum);
