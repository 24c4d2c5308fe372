-- Tables of the schema GZSYSTEM for the embedded SQLite database.
--
-- Only the columns that the import statements name are created. Texts are limited to the
-- width of their field in the interface file: a longer value fails its named length check,
-- as it fails on the Oracle column. Comparisons use SQLite's binary collation, so trailing
-- blanks count. Dates are held as text 'YYYY-MM-DD HH:MM:SS'. Status and number columns have
-- integer affinity, so a status bound as the text '4' is stored, and compared, as the number 4;
-- a text that is no number ('1x') fails with ORA-01722 there, as on an Oracle NUMBER column,
-- instead of being stored as text (the triggers at the end).
--
-- Key indexes serve the updates and are not unique: a record whose key holds a NULL never
-- matches an existing row and is inserted as a new row each time. Unique indexes stand where
-- a second insert of the same key has to fail.
--
-- The script can be run again on an existing file; it creates only what is missing.

-- Terminal table 20P (opening times per terminal). M20Dat carries the mark 1900-01-01
-- from the mark to the sweep, otherwise the time of the row's last write.
CREATE TABLE IF NOT EXISTS MGSST20P (
  M20Trm TEXT,
  M20Sch TEXT,
  M20Tg1 TEXT,
  M20Zz2 TEXT,
  M20Ofv TEXT,
  M20Ofb TEXT,
  M20Dat TEXT,
  CONSTRAINT MGSST20P_M20Trm_len CHECK (length(M20Trm) <= 255),
  CONSTRAINT MGSST20P_M20Sch_len CHECK (length(M20Sch) <= 2),
  CONSTRAINT MGSST20P_M20Tg1_len CHECK (length(M20Tg1) <= 1),
  CONSTRAINT MGSST20P_M20Zz2_len CHECK (length(M20Zz2) <= 5),
  CONSTRAINT MGSST20P_M20Ofv_len CHECK (length(M20Ofv) <= 4),
  CONSTRAINT MGSST20P_M20Ofb_len CHECK (length(M20Ofb) <= 4)
);
CREATE INDEX IF NOT EXISTS MGSST20P_key ON MGSST20P (M20Trm, M20Sch, M20Tg1, M20Zz2, M20Ofv);

-- Terminal table 35P (booking classes per terminal and reader). M35Dat: mark or last write.
CREATE TABLE IF NOT EXISTS MGSST35P (
  M35Trm TEXT,
  M35Fir TEXT,
  M35Bkl TEXT,
  M35Les TEXT,
  M35Wle TEXT,
  M35Wpl TEXT,
  M35Zko TEXT,
  M35Zzo TEXT,
  M35Bch TEXT,
  M35Dat TEXT,
  CONSTRAINT MGSST35P_M35Trm_len CHECK (length(M35Trm) <= 255),
  CONSTRAINT MGSST35P_M35Fir_len CHECK (length(M35Fir) <= 3),
  CONSTRAINT MGSST35P_M35Bkl_len CHECK (length(M35Bkl) <= 5),
  CONSTRAINT MGSST35P_M35Les_len CHECK (length(M35Les) <= 2),
  CONSTRAINT MGSST35P_M35Wle_len CHECK (length(M35Wle) <= 2),
  CONSTRAINT MGSST35P_M35Wpl_len CHECK (length(M35Wpl) <= 3),
  CONSTRAINT MGSST35P_M35Zko_len CHECK (length(M35Zko) <= 5),
  CONSTRAINT MGSST35P_M35Zzo_len CHECK (length(M35Zzo) <= 5),
  CONSTRAINT MGSST35P_M35Bch_len CHECK (length(M35Bch) <= 1)
);
CREATE INDEX IF NOT EXISTS MGSST35P_key ON MGSST35P (M35Trm, M35Fir, M35Bkl, M35Les, M35Wle, M35Wpl);

-- Reader assignments; the 35P import sets ZLSZKO of every row with the terminal and reader
-- of a "*ZKO" record. Several rows may share terminal and reader, so the key is not unique.
CREATE TABLE IF NOT EXISTS GZS401ZLS (
  ZLSTRM TEXT,
  ZLSLES TEXT,
  ZLSZKO TEXT,
  CONSTRAINT GZS401ZLS_ZLSTRM_len CHECK (length(ZLSTRM) <= 255),
  CONSTRAINT GZS401ZLS_ZLSLES_len CHECK (length(ZLSLES) <= 2),
  CONSTRAINT GZS401ZLS_ZLSZKO_len CHECK (length(ZLSZKO) <= 5)
);
CREATE INDEX IF NOT EXISTS GZS401ZLS_key ON GZS401ZLS (ZLSTRM, ZLSLES);

-- Terminal table 41P (time plans per terminal). M41Dat: mark or last write.
CREATE TABLE IF NOT EXISTS MGSST41P (
  M41Trm TEXT,
  M41Fir TEXT,
  M41Zpl TEXT,
  M41Wnr TEXT,
  M41Zzo TEXT,
  M41Tnr TEXT,
  M41Von TEXT,
  M41Bis TEXT,
  M41Dat TEXT,
  CONSTRAINT MGSST41P_M41Trm_len CHECK (length(M41Trm) <= 255),
  CONSTRAINT MGSST41P_M41Fir_len CHECK (length(M41Fir) <= 3),
  CONSTRAINT MGSST41P_M41Zpl_len CHECK (length(M41Zpl) <= 3),
  CONSTRAINT MGSST41P_M41Wnr_len CHECK (length(M41Wnr) <= 2),
  CONSTRAINT MGSST41P_M41Zzo_len CHECK (length(M41Zzo) <= 5),
  CONSTRAINT MGSST41P_M41Tnr_len CHECK (length(M41Tnr) <= 1),
  CONSTRAINT MGSST41P_M41Von_len CHECK (length(M41Von) <= 4),
  CONSTRAINT MGSST41P_M41Bis_len CHECK (length(M41Bis) <= 4)
);
CREATE INDEX IF NOT EXISTS MGSST41P_key ON MGSST41P (M41Trm, M41Fir, M41Zpl, M41Wnr, M41Zzo, M41Tnr, M41Von);

-- Client master. GzdSta is numeric: the mark sets it to 4, a record writes its own status
-- (given as text, stored as a number), and the sweep deletes the rows still at 4.
CREATE TABLE IF NOT EXISTS GZS112GZD (
  GzdLiz TEXT,
  GzdNum TEXT,
  GzdNam TEXT,
  GzdSta INTEGER,
  GzdDat TEXT,
  GzdErf TEXT,
  CONSTRAINT GZS112GZD_GzdLiz_len CHECK (length(GzdLiz) <= 5),
  CONSTRAINT GZS112GZD_GzdNum_len CHECK (length(GzdNum) <= 5),
  CONSTRAINT GZS112GZD_GzdNam_len CHECK (length(GzdNam) <= 50),
  CONSTRAINT GZS112GZD_GzdErf_len CHECK (length(GzdErf) <= 50)
);
CREATE INDEX IF NOT EXISTS GZS112GZD_key ON GZS112GZD (GzdLiz, GzdNum);

-- Identity master. A row is identified by AswNum, AswGvo and AswBkl; an insert of a second
-- row with the same three values fails with a unique key violation.
CREATE TABLE IF NOT EXISTS GZS301ASW (
  AswNum TEXT,
  AswSto TEXT,
  AswGvo TEXT,
  AswGbi TEXT,
  AswPnr TEXT,
  AswNam TEXT,
  AswSpr TEXT,
  AswBkl TEXT,
  AswPin TEXT,
  AswCod TEXT,
  AswGrp TEXT,
  AswLiz TEXT,
  AswMnd TEXT,
  AswAtp TEXT,
  AswAan TEXT,
  AswMta TEXT,
  AswSal TEXT,
  AswBk2 TEXT,
  AswSta TEXT,
  AswDat TEXT,
  AswErf TEXT,
  AswMap TEXT,
  AswKst TEXT,
  AswKal TEXT,
  CONSTRAINT GZS301ASW_AswNum_len CHECK (length(AswNum) <= 50),
  CONSTRAINT GZS301ASW_AswSto_len CHECK (length(AswSto) <= 8),
  CONSTRAINT GZS301ASW_AswPnr_len CHECK (length(AswPnr) <= 8),
  CONSTRAINT GZS301ASW_AswNam_len CHECK (length(AswNam) <= 50),
  CONSTRAINT GZS301ASW_AswSpr_len CHECK (length(AswSpr) <= 5),
  CONSTRAINT GZS301ASW_AswBkl_len CHECK (length(AswBkl) <= 5),
  CONSTRAINT GZS301ASW_AswPin_len CHECK (length(AswPin) <= 32),
  CONSTRAINT GZS301ASW_AswCod_len CHECK (length(AswCod) <= 5),
  CONSTRAINT GZS301ASW_AswGrp_len CHECK (length(AswGrp) <= 5),
  CONSTRAINT GZS301ASW_AswLiz_len CHECK (length(AswLiz) <= 5),
  CONSTRAINT GZS301ASW_AswMnd_len CHECK (length(AswMnd) <= 5),
  CONSTRAINT GZS301ASW_AswAtp_len CHECK (length(AswAtp) <= 2),
  CONSTRAINT GZS301ASW_AswAan_len CHECK (length(AswAan) <= 50),
  CONSTRAINT GZS301ASW_AswMta_len CHECK (length(AswMta) <= 2),
  CONSTRAINT GZS301ASW_AswSal_len CHECK (length(AswSal) <= 10),
  CONSTRAINT GZS301ASW_AswBk2_len CHECK (length(AswBk2) <= 5),
  CONSTRAINT GZS301ASW_AswSta_len CHECK (length(AswSta) <= 5),
  CONSTRAINT GZS301ASW_AswErf_len CHECK (length(AswErf) <= 50),
  CONSTRAINT GZS301ASW_AswMap_len CHECK (length(AswMap) <= 1),
  CONSTRAINT GZS301ASW_AswKst_len CHECK (length(AswKst) <= 30),
  CONSTRAINT GZS301ASW_AswKal_len CHECK (length(AswKal) <= 3)
);
CREATE UNIQUE INDEX IF NOT EXISTS GZS301ASW_uk ON GZS301ASW (AswNum, AswGvo, AswBkl);

-- Locations named by the identity import; a location already present makes the insert fail
-- (unique StoNum), which the import ignores.
CREATE TABLE IF NOT EXISTS GZS113STO (
  StoNum TEXT,
  StoSta INTEGER,
  StoErf TEXT,
  CONSTRAINT GZS113STO_StoNum_len CHECK (length(StoNum) <= 8),
  CONSTRAINT GZS113STO_StoErf_len CHECK (length(StoErf) <= 50)
);
CREATE UNIQUE INDEX IF NOT EXISTS GZS113STO_uk ON GZS113STO (StoNum);

-- Identity card register filled by the identity import; one row per identity number (AwvNum),
-- a second insert of the same number fails, which the import ignores.
CREATE TABLE IF NOT EXISTS GZS113AWV (
  AwvNum TEXT,
  AwvSto TEXT,
  AwvCod TEXT,
  AwvSta INTEGER,
  AwvDat TEXT,
  AwvErf TEXT,
  CONSTRAINT GZS113AWV_AwvNum_len CHECK (length(AwvNum) <= 50),
  CONSTRAINT GZS113AWV_AwvSto_len CHECK (length(AwvSto) <= 8),
  CONSTRAINT GZS113AWV_AwvCod_len CHECK (length(AwvCod) <= 5),
  CONSTRAINT GZS113AWV_AwvErf_len CHECK (length(AwvErf) <= 50)
);
CREATE UNIQUE INDEX IF NOT EXISTS GZS113AWV_uk ON GZS113AWV (AwvNum);

-- Balances. TswSto holds the mark "*DEL" from the mark to the sweep. TswAmp exists in newer
-- installations only; the import falls back to an insert without it.
CREATE TABLE IF NOT EXISTS O2002TSW (
  TswIdn TEXT,
  TswSto TEXT,
  Tswliz TEXT,
  TswMnd TEXT,
  TswW01 TEXT,
  TswW02 TEXT,
  TswW03 TEXT,
  TswW04 TEXT,
  TswW05 TEXT,
  TswW06 TEXT,
  TswW07 TEXT,
  TswW08 TEXT,
  TswW09 TEXT,
  TswW10 TEXT,
  TswW11 TEXT,
  TswW12 TEXT,
  TswW13 TEXT,
  TswW14 TEXT,
  TswW15 TEXT,
  TswW16 TEXT,
  TswF01 TEXT,
  TswF02 TEXT,
  TswF03 TEXT,
  TswF04 TEXT,
  TswF05 TEXT,
  TswF06 TEXT,
  TswF07 TEXT,
  TswF08 TEXT,
  TswF09 TEXT,
  TswF10 TEXT,
  TswAmp TEXT,
  CONSTRAINT O2002TSW_TswIdn_len CHECK (length(TswIdn) <= 50),
  CONSTRAINT O2002TSW_TswSto_len CHECK (length(TswSto) <= 8),
  CONSTRAINT O2002TSW_Tswliz_len CHECK (length(Tswliz) <= 5),
  CONSTRAINT O2002TSW_TswMnd_len CHECK (length(TswMnd) <= 5),
  CONSTRAINT O2002TSW_TswW01_len CHECK (length(TswW01) <= 8),
  CONSTRAINT O2002TSW_TswW02_len CHECK (length(TswW02) <= 10),
  CONSTRAINT O2002TSW_TswW03_len CHECK (length(TswW03) <= 10),
  CONSTRAINT O2002TSW_TswW04_len CHECK (length(TswW04) <= 10),
  CONSTRAINT O2002TSW_TswW05_len CHECK (length(TswW05) <= 10),
  CONSTRAINT O2002TSW_TswW06_len CHECK (length(TswW06) <= 10),
  CONSTRAINT O2002TSW_TswW07_len CHECK (length(TswW07) <= 10),
  CONSTRAINT O2002TSW_TswW08_len CHECK (length(TswW08) <= 10),
  CONSTRAINT O2002TSW_TswW09_len CHECK (length(TswW09) <= 10),
  CONSTRAINT O2002TSW_TswW10_len CHECK (length(TswW10) <= 10),
  CONSTRAINT O2002TSW_TswW11_len CHECK (length(TswW11) <= 10),
  CONSTRAINT O2002TSW_TswW12_len CHECK (length(TswW12) <= 10),
  CONSTRAINT O2002TSW_TswW13_len CHECK (length(TswW13) <= 10),
  CONSTRAINT O2002TSW_TswW14_len CHECK (length(TswW14) <= 10),
  CONSTRAINT O2002TSW_TswW15_len CHECK (length(TswW15) <= 10),
  CONSTRAINT O2002TSW_TswW16_len CHECK (length(TswW16) <= 10),
  CONSTRAINT O2002TSW_TswF01_len CHECK (length(TswF01) <= 20),
  CONSTRAINT O2002TSW_TswF02_len CHECK (length(TswF02) <= 20),
  CONSTRAINT O2002TSW_TswF03_len CHECK (length(TswF03) <= 20),
  CONSTRAINT O2002TSW_TswF04_len CHECK (length(TswF04) <= 20),
  CONSTRAINT O2002TSW_TswF05_len CHECK (length(TswF05) <= 20),
  CONSTRAINT O2002TSW_TswF06_len CHECK (length(TswF06) <= 20),
  CONSTRAINT O2002TSW_TswF07_len CHECK (length(TswF07) <= 20),
  CONSTRAINT O2002TSW_TswF08_len CHECK (length(TswF08) <= 20),
  CONSTRAINT O2002TSW_TswF09_len CHECK (length(TswF09) <= 20),
  CONSTRAINT O2002TSW_TswF10_len CHECK (length(TswF10) <= 20),
  CONSTRAINT O2002TSW_TswAmp_len CHECK (length(TswAmp) <= 5)
);
CREATE INDEX IF NOT EXISTS O2002TSW_key ON O2002TSW (TswIdn);

-- Cost centres. KidNum and KidSta are numbers; KidSta is 4 while a row is marked and 1 once
-- a record has written it.
CREATE TABLE IF NOT EXISTS GZS120KID (
  KidKst TEXT,
  KidMnd TEXT,
  KidLiz TEXT,
  KidNum INTEGER,
  KidSys TEXT,
  KidTxt TEXT,
  KidSta INTEGER,
  KidErf TEXT,
  CONSTRAINT GZS120KID_KidKst_len CHECK (length(KidKst) <= 30),
  CONSTRAINT GZS120KID_KidMnd_len CHECK (length(KidMnd) <= 5),
  CONSTRAINT GZS120KID_KidLiz_len CHECK (length(KidLiz) <= 5),
  CONSTRAINT GZS120KID_KidSys_len CHECK (length(KidSys) <= 7),
  CONSTRAINT GZS120KID_KidTxt_len CHECK (length(KidTxt) <= 30),
  CONSTRAINT GZS120KID_KidErf_len CHECK (length(KidErf) <= 50)
);
CREATE INDEX IF NOT EXISTS GZS120KID_key ON GZS120KID (KidKst, KidMnd, KidLiz);

-- Assignments of identities to booking classes. AwbSta is 4 while a row is marked and 1 once
-- a record has written it; AwbDat is the time of the last write.
CREATE TABLE IF NOT EXISTS GZS301AWB (
  AwbAsw TEXT,
  AwbBkl TEXT,
  AwbLiz TEXT,
  AwbMnd TEXT,
  AwbZuv TEXT,
  AwbSta INTEGER,
  AwbDat TEXT,
  CONSTRAINT GZS301AWB_AwbAsw_len CHECK (length(AwbAsw) <= 50),
  CONSTRAINT GZS301AWB_AwbBkl_len CHECK (length(AwbBkl) <= 5),
  CONSTRAINT GZS301AWB_AwbLiz_len CHECK (length(AwbLiz) <= 5),
  CONSTRAINT GZS301AWB_AwbMnd_len CHECK (length(AwbMnd) <= 5),
  CONSTRAINT GZS301AWB_AwbZuv_len CHECK (length(AwbZuv) <= 1)
);
CREATE INDEX IF NOT EXISTS GZS301AWB_key ON GZS301AWB (AwbAsw, AwbBkl, AwbLiz, AwbMnd);

-- Holidays. FTGDat: mark or last write. FTGKAL comes with the long record only.
CREATE TABLE IF NOT EXISTS MGSSTFTG (
  FTGTrm TEXT,
  FTGLiz TEXT,
  FTGMnd TEXT,
  FTGJhr TEXT,
  FTGDtm TEXT,
  FTGTxt TEXT,
  FTGKrt TEXT,
  FTGKAL TEXT,
  FTGDat TEXT,
  CONSTRAINT MGSSTFTG_FTGTrm_len CHECK (length(FTGTrm) <= 255),
  CONSTRAINT MGSSTFTG_FTGLiz_len CHECK (length(FTGLiz) <= 5),
  CONSTRAINT MGSSTFTG_FTGMnd_len CHECK (length(FTGMnd) <= 5),
  CONSTRAINT MGSSTFTG_FTGJhr_len CHECK (length(FTGJhr) <= 4),
  CONSTRAINT MGSSTFTG_FTGDtm_len CHECK (length(FTGDtm) <= 8),
  CONSTRAINT MGSSTFTG_FTGTxt_len CHECK (length(FTGTxt) <= 20),
  CONSTRAINT MGSSTFTG_FTGKrt_len CHECK (length(FTGKrt) <= 1),
  CONSTRAINT MGSSTFTG_FTGKAL_len CHECK (length(FTGKAL) <= 3)
);
CREATE INDEX IF NOT EXISTS MGSSTFTG_key ON MGSSTFTG (FTGTrm, FTGDtm, FTGLiz, FTGMnd, FTGKAL);

-- Employee status. MSTDat: mark or last write. MSTUh1 and MSTFcd come with the long record only.
CREATE TABLE IF NOT EXISTS MGSSTMST (
  MSTLiz TEXT,
  MSTMnd TEXT,
  MSTAsw TEXT,
  MSTSts TEXT,
  MSTVbi TEXT,
  MSTAbe TEXT,
  MSTSbe TEXT,
  MSTKrt TEXT,
  MSTKst TEXT,
  MSTVon TEXT,
  MSTAbt TEXT,
  MSTUh1 TEXT,
  MSTFcd TEXT,
  MSTDat TEXT,
  CONSTRAINT MGSSTMST_MSTLiz_len CHECK (length(MSTLiz) <= 5),
  CONSTRAINT MGSSTMST_MSTMnd_len CHECK (length(MSTMnd) <= 5),
  CONSTRAINT MGSSTMST_MSTAsw_len CHECK (length(MSTAsw) <= 13),
  CONSTRAINT MGSSTMST_MSTSts_len CHECK (length(MSTSts) <= 1),
  CONSTRAINT MGSSTMST_MSTVbi_len CHECK (length(MSTVbi) <= 23),
  CONSTRAINT MGSSTMST_MSTAbe_len CHECK (length(MSTAbe) <= 33),
  CONSTRAINT MGSSTMST_MSTSbe_len CHECK (length(MSTSbe) <= 33),
  CONSTRAINT MGSSTMST_MSTKrt_len CHECK (length(MSTKrt) <= 1),
  CONSTRAINT MGSSTMST_MSTKst_len CHECK (length(MSTKst) <= 50),
  CONSTRAINT MGSSTMST_MSTVon_len CHECK (length(MSTVon) <= 8),
  CONSTRAINT MGSSTMST_MSTAbt_len CHECK (length(MSTAbt) <= 30),
  CONSTRAINT MGSSTMST_MSTUh1_len CHECK (length(MSTUh1) <= 4),
  CONSTRAINT MGSSTMST_MSTFcd_len CHECK (length(MSTFcd) <= 3)
);
CREATE INDEX IF NOT EXISTS MGSSTMST_key ON MGSSTMST (MSTLiz, MSTMnd, MSTAsw, MSTVbi, MSTKst, MSTSts);

-- Employee detail. MDTDat: mark or last write. MDTFcd comes with the long record only.
CREATE TABLE IF NOT EXISTS MGSSTMDT (
  MDTLiz TEXT,
  MDTMnd TEXT,
  MDTAsw TEXT,
  MDTDtm TEXT,
  MDTAbe TEXT,
  MDTSbe TEXT,
  MDTSts TEXT,
  MDTKrt TEXT,
  MDTFcd TEXT,
  MDTDat TEXT,
  CONSTRAINT MGSSTMDT_MDTLiz_len CHECK (length(MDTLiz) <= 5),
  CONSTRAINT MGSSTMDT_MDTMnd_len CHECK (length(MDTMnd) <= 5),
  CONSTRAINT MGSSTMDT_MDTAsw_len CHECK (length(MDTAsw) <= 13),
  CONSTRAINT MGSSTMDT_MDTDtm_len CHECK (length(MDTDtm) <= 10),
  CONSTRAINT MGSSTMDT_MDTAbe_len CHECK (length(MDTAbe) <= 33),
  CONSTRAINT MGSSTMDT_MDTSbe_len CHECK (length(MDTSbe) <= 33),
  CONSTRAINT MGSSTMDT_MDTSts_len CHECK (length(MDTSts) <= 1),
  CONSTRAINT MGSSTMDT_MDTKrt_len CHECK (length(MDTKrt) <= 1),
  CONSTRAINT MGSSTMDT_MDTFcd_len CHECK (length(MDTFcd) <= 3)
);
CREATE INDEX IF NOT EXISTS MGSSTMDT_key ON MGSSTMDT (MDTLiz, MDTMnd, MDTAsw, MDTDtm, MDTSts);

-- Function codes. FCDDat: mark or last write. FCDTyp and FCDFcd come with the long record only.
CREATE TABLE IF NOT EXISTS MGSSTFCD (
  FCDLiz TEXT,
  FCDMnd TEXT,
  FCDNum TEXT,
  FCDKrt TEXT,
  FCDTxt TEXT,
  FCDTyp TEXT,
  FCDFcd TEXT,
  FCDDat TEXT,
  CONSTRAINT MGSSTFCD_FCDLiz_len CHECK (length(FCDLiz) <= 5),
  CONSTRAINT MGSSTFCD_FCDMnd_len CHECK (length(FCDMnd) <= 5),
  CONSTRAINT MGSSTFCD_FCDNum_len CHECK (length(FCDNum) <= 3),
  CONSTRAINT MGSSTFCD_FCDKrt_len CHECK (length(FCDKrt) <= 2),
  CONSTRAINT MGSSTFCD_FCDTxt_len CHECK (length(FCDTxt) <= 50),
  CONSTRAINT MGSSTFCD_FCDTyp_len CHECK (length(FCDTyp) <= 5),
  CONSTRAINT MGSSTFCD_FCDFcd_len CHECK (length(FCDFcd) <= 5)
);
CREATE INDEX IF NOT EXISTS MGSSTFCD_key ON MGSSTFCD (FCDLiz, FCDMnd, FCDNum);

-- Number columns take numbers only. SQLite keeps a text that does not read as a number as text
-- in a column of integer affinity; Oracle refuses it ("ORA-01722: invalid number"), and so do
-- these triggers, with Oracle's message, which the program reads as Oracle's code. They look at
-- the value as the column holds it: ' 12', '+1', '1e2' and '1.5' are numbers there.
CREATE TRIGGER IF NOT EXISTS GZS112GZD_GzdSta_num_ins BEFORE INSERT ON GZS112GZD
  WHEN typeof(NEW.GzdSta) = 'text'
  BEGIN SELECT RAISE(ABORT, 'ORA-01722: invalid number'); END;
CREATE TRIGGER IF NOT EXISTS GZS112GZD_GzdSta_num_upd BEFORE UPDATE OF GzdSta ON GZS112GZD
  WHEN typeof(NEW.GzdSta) = 'text'
  BEGIN SELECT RAISE(ABORT, 'ORA-01722: invalid number'); END;
CREATE TRIGGER IF NOT EXISTS GZS113STO_StoSta_num_ins BEFORE INSERT ON GZS113STO
  WHEN typeof(NEW.StoSta) = 'text'
  BEGIN SELECT RAISE(ABORT, 'ORA-01722: invalid number'); END;
CREATE TRIGGER IF NOT EXISTS GZS113STO_StoSta_num_upd BEFORE UPDATE OF StoSta ON GZS113STO
  WHEN typeof(NEW.StoSta) = 'text'
  BEGIN SELECT RAISE(ABORT, 'ORA-01722: invalid number'); END;
CREATE TRIGGER IF NOT EXISTS GZS113AWV_AwvSta_num_ins BEFORE INSERT ON GZS113AWV
  WHEN typeof(NEW.AwvSta) = 'text'
  BEGIN SELECT RAISE(ABORT, 'ORA-01722: invalid number'); END;
CREATE TRIGGER IF NOT EXISTS GZS113AWV_AwvSta_num_upd BEFORE UPDATE OF AwvSta ON GZS113AWV
  WHEN typeof(NEW.AwvSta) = 'text'
  BEGIN SELECT RAISE(ABORT, 'ORA-01722: invalid number'); END;
CREATE TRIGGER IF NOT EXISTS GZS120KID_KidNum_num_ins BEFORE INSERT ON GZS120KID
  WHEN typeof(NEW.KidNum) = 'text'
  BEGIN SELECT RAISE(ABORT, 'ORA-01722: invalid number'); END;
CREATE TRIGGER IF NOT EXISTS GZS120KID_KidNum_num_upd BEFORE UPDATE OF KidNum ON GZS120KID
  WHEN typeof(NEW.KidNum) = 'text'
  BEGIN SELECT RAISE(ABORT, 'ORA-01722: invalid number'); END;
CREATE TRIGGER IF NOT EXISTS GZS120KID_KidSta_num_ins BEFORE INSERT ON GZS120KID
  WHEN typeof(NEW.KidSta) = 'text'
  BEGIN SELECT RAISE(ABORT, 'ORA-01722: invalid number'); END;
CREATE TRIGGER IF NOT EXISTS GZS120KID_KidSta_num_upd BEFORE UPDATE OF KidSta ON GZS120KID
  WHEN typeof(NEW.KidSta) = 'text'
  BEGIN SELECT RAISE(ABORT, 'ORA-01722: invalid number'); END;
CREATE TRIGGER IF NOT EXISTS GZS301AWB_AwbSta_num_ins BEFORE INSERT ON GZS301AWB
  WHEN typeof(NEW.AwbSta) = 'text'
  BEGIN SELECT RAISE(ABORT, 'ORA-01722: invalid number'); END;
CREATE TRIGGER IF NOT EXISTS GZS301AWB_AwbSta_num_upd BEFORE UPDATE OF AwbSta ON GZS301AWB
  WHEN typeof(NEW.AwbSta) = 'text'
  BEGIN SELECT RAISE(ABORT, 'ORA-01722: invalid number'); END;
