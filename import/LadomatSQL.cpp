#include "import/LadomatSQL.h"

// The statement texts go to the database exactly as they stand here, the two blanks after a
// table name included.

namespace import {

// ORA-00904 "invalid identifier": a column the table does not have.
static constexpr int kSqlInvalidIdentifier = -904;

// ---- 20P ------------------------------------------------------------------------------

static const Statement kMGSST20PSetDelete{
    "update GzSystem.MGSST20P  set M20Dat=TO_DATE('19000101','yyyymmdd')", {}};

int SQL_MGSST20P_SetDelete(db::Connection& db) { return Run(db, kMGSST20PSetDelete.text); }

static const Statement kMGSST20PWriteUpdate{
    "update GzSystem.MGSST20P  set M20Ofb=:b0,M20Dat=SYSDATE where ((((M20Trm=:b1 and "
    "M20Sch=:b2) and M20Tg1=:b3) and M20Zz2=:b4) and M20Ofv=:b5)",
    {k20POfb, k20PTrm, k20PSch, k20PTg1, k20PZz2, k20POfv}};

static const Statement kMGSST20PWriteInsert{
    "insert into GZSYSTEM.MGSST20P (M20Trm,M20Sch,M20Tg1,M20Zz2,M20Ofv,M20Ofb,M20Dat) values "
    "(:b0,:b1,:b2,:b3,:b4,:b5,SYSDATE)",
    {k20PTrm, k20PSch, k20PTg1, k20PZz2, k20POfv, k20POfb}};

int SQL_MGSST20P_Write(db::Connection& db, const Record& record) {
  return UpdateThenInsert(db, kMGSST20PWriteUpdate, kMGSST20PWriteInsert, record);
}

static const Statement kSST20PDelete{
    "delete  from GZSYSTEM.MGSST20P  where M20Dat=TO_DATE('19000101','yyyymmdd')", {}};

int SQL_SST20P_Delete(db::Connection& db) { return Run(db, kSST20PDelete.text); }

// ---- 35P ------------------------------------------------------------------------------

static const Statement kMGSST35PSetDelete{
    "update GzSystem.MGSST35P  set M35Dat=TO_DATE('19000101','yyyymmdd')", {}};

int SQL_MGSST35P_SetDelete(db::Connection& db) { return Run(db, kMGSST35PSetDelete.text); }

static const Statement kMGSST35PWriteUpdate{
    "update GzSystem.MGSST35P  set M35Zko=:b0,M35Zzo=:b1,M35Bch=:b2,M35Dat=SYSDATE where "
    "(((((M35Trm=:b3 and M35Fir=:b4) and M35Bkl=:b5) and M35Les=:b6) and M35Wle=:b7) and "
    "M35Wpl=:b8)",
    {k35PZko, k35PZzo, k35PBch, k35PTrm, k35PFir, k35PBkl, k35PLes, k35PWle, k35PWpl}};

static const Statement kMGSST35PWriteInsert{
    "insert into GZSYSTEM.MGSST35P (M35Trm,M35Fir,M35Bkl,M35Les,M35Wle,M35Wpl,M35Zko,M35Zzo,"
    "M35Bch,M35Dat) values (:b0,:b1,:b2,:b3,:b4,:b5,:b6,:b7,:b8,SYSDATE)",
    {k35PTrm, k35PFir, k35PBkl, k35PLes, k35PWle, k35PWpl, k35PZko, k35PZzo, k35PBch}};

int SQL_MGSST35P_Write(db::Connection& db, const Record& record) {
  return UpdateThenInsert(db, kMGSST35PWriteUpdate, kMGSST35PWriteInsert, record);
}

static const Statement kGzs401ZlsUpdate{
    "update GZSYSTEM.GZS401ZLS  set ZLSZKO=:b0 where (ZLSTRM=:b1 and ZLSLES=:b2)",
    {k35PZko, k35PTrm, k35PLes}};

int SQL_Gzs401Zls_Update(db::Connection& db, const Record& record) {
  return Run(db, kGzs401ZlsUpdate, record);
}

static const Statement kSST35PDelete{
    "delete  from GZSYSTEM.MGSST35P  where M35Dat=TO_DATE('19000101','yyyymmdd')", {}};

int SQL_SST35P_Delete(db::Connection& db) { return Run(db, kSST35PDelete.text); }

// ---- 41P ------------------------------------------------------------------------------

static const Statement kMGSST41PSetDelete{
    "update GzSystem.MGSST41P  set M41Dat=TO_DATE('19000101','yyyymmdd')", {}};

int SQL_MGSST41P_SetDelete(db::Connection& db) { return Run(db, kMGSST41PSetDelete.text); }

static const Statement kMGSST41PWriteUpdate{
    "update GzSystem.MGSST41P  set M41Bis=:b0,M41Dat=SYSDATE where ((((((M41Trm=:b1 and "
    "M41Fir=:b2) and M41Zpl=:b3) and M41Wnr=:b4) and M41Zzo=:b5) and M41Tnr=:b6) and "
    "M41Von=:b7)",
    {k41PBis, k41PTrm, k41PFir, k41PZpl, k41PWnr, k41PZzo, k41PTnr, k41PVon}};

static const Statement kMGSST41PWriteInsert{
    "insert into GZSYSTEM.MGSST41P (M41Trm,M41Fir,M41Zpl,M41Wnr,M41Zzo,M41Tnr,M41Von,M41Bis,"
    "M41Dat) values (:b0,:b1,:b2,:b3,:b4,:b5,:b6,:b7,SYSDATE)",
    {k41PTrm, k41PFir, k41PZpl, k41PWnr, k41PZzo, k41PTnr, k41PVon, k41PBis}};

int SQL_MGSST41P_Write(db::Connection& db, const Record& record) {
  return UpdateThenInsert(db, kMGSST41PWriteUpdate, kMGSST41PWriteInsert, record);
}

static const Statement kSST41PDelete{
    "delete  from GZSYSTEM.MGSST41P  where M41Dat=TO_DATE('19000101','yyyymmdd')", {}};

int SQL_SST41P_Delete(db::Connection& db) { return Run(db, kSST41PDelete.text); }

// ---- MND ------------------------------------------------------------------------------

static const Statement kGzs112GzdSetDelete{"update GzSystem.Gzs112Gzd  set GZDSTA=4", {}};

int SQL_Gzs112Gzd_SetDelete(db::Connection& db) { return Run(db, kGzs112GzdSetDelete.text); }

static const Statement kGzs112GzdWriteUpdate{
    "update GZSYSTEM.GZS112GZD  set GZDNAM=:b0,GZDSTA= nullif (:b1,''),GZDDAT=to_date( nullif "
    "(:b2,''),'YYYYMMDDHH24MISS'),GZDERF=:b3 where (GZDLIZ=:b4 and GZDNUM=:b5)",
    {kMndNam, kMndSta, kMndDat, kMndErf, kMndLiz, kMndNum}};

static const Statement kGzs112GzdWriteInsert{
    "insert into GZSYSTEM.GZS112GZD (GzdLiz,GzdNum,GzdNam,GzdSta,GzdDat,GzdErf) values "
    "(:b0,:b1,:b2,:b3,to_date( nullif (:b4,''),'YYYYMMDDHH24MISS'),:b5)",
    {kMndLiz, kMndNum, kMndNam, kMndSta, kMndDat, kMndErf}};

int SQL_Gzs112Gzd_Write(db::Connection& db, const Record& record) {
  return UpdateThenInsert(db, kGzs112GzdWriteUpdate, kGzs112GzdWriteInsert, record);
}

static const Statement kGzs112MndDelete{"delete  from GZSYSTEM.GZS112GZD  where GZDSTA=4", {}};

int SQL_Gzs112Mnd_Delete(db::Connection& db) { return Run(db, kGzs112MndDelete.text); }

// ---- IDN ------------------------------------------------------------------------------

static const Statement kGzs113StoInsert{
    "insert into GZSYSTEM.GZS113STO (StoNum,StoSta,StoErf) values (:b0,'1','GzImport')", {kIdnSto}};

static const Statement kGzs113AwvInsert{
    "insert into GZSYSTEM.GZS113AWV (AwvNum,AwvSto,AwvCod,AwvSta,AwvDat,AwvErf) values "
    "(:b0,:b1,:b2,'1',SYSDATE,'GzImport')",
    {kIdnNum, kIdnSto, kIdnCod}};

// :b0 .. :b21 bind the fields kIdnNum .. kIdnMap in order; the extended statements add
// :b22 (AswKst) and :b23 (AswKal).
static std::vector<Bind> IdnBinds(bool extended) {
  std::vector<Bind> binds;
  for (int field = kIdnNum; field <= (extended ? kIdnKal : kIdnMap); ++field) {
    binds.emplace_back(field);
  }
  return binds;
}

static const Statement kGzs301AswUpdateExtended{
    "update GZSYSTEM.GZS301Asw  set AswNum=:b0,AswSto=:b1,AswGvo=to_date(:b2,'yyyymmdd'),"
    "AswGbi=to_date( nullif (:b3,''),'yyyymmdd'),AswPnr=:b4,AswNam=:b5,AswSpr=:b6,AswBkl=:b7,"
    "AswPin=:b8,AswCod=:b9,AswGrp=:b10,AswLiz=:b11,AswMnd=:b12,AswAtp=:b13,AswAan=:b14,"
    "AswMta=:b15,AswSal=:b16,AswBk2=:b17,AswSta=:b18,AswDat=to_date( nullif (:b19,''),"
    "'yyyymmddhh24miss'),AswErf=:b20,AswMap=:b21,AswKst=:b22,AswKal=:b23 where ((AswNum=:b0 "
    "and AswGvo=to_date(:b2,'yyyymmdd')) and AswBkl=:b7)",
    IdnBinds(true)};

static const Statement kGzs301AswUpdateBasic{
    "update GZSYSTEM.GZS301Asw  set AswNum=:b0,AswSto=:b1,AswGvo=to_date(:b2,'yyyymmdd'),"
    "AswGbi=to_date( nullif (:b3,''),'yyyymmdd'),AswPnr=:b4,AswNam=:b5,AswSpr=:b6,AswBkl=:b7,"
    "AswPin=:b8,AswCod=:b9,AswGrp=:b10,AswLiz=:b11,AswMnd=:b12,AswAtp=:b13,AswAan=:b14,"
    "AswMta=:b15,AswSal=:b16,AswBk2=:b17,AswSta=:b18,AswDat=to_date( nullif (:b19,''),"
    "'yyyymmddhh24miss'),AswErf=:b20,AswMap=:b21 where ((AswNum=:b0 and "
    "AswGvo=to_date(:b2,'yyyymmdd')) and AswBkl=:b7)",
    IdnBinds(false)};

static const Statement kGzs301AswInsertExtended{
    "insert into GZSYSTEM.GZS301ASW (AswNum,AswSto,AswGvo,AswGbi,AswPnr,AswNam,AswSpr,AswBkl,"
    "AswPin,AswCod,AswGrp,AswLiz,AswMnd,AswAtp,AswAan,AswMta,AswSal,AswBk2,AswSta,AswDat,AswErf,"
    "AswMap,AswKst,AswKal) values (:b0,:b1,to_date(:b2,'yyyymmdd'),to_date( nullif "
    "(:b3,''),'yyyymmdd'),:b4,:b5,:b6,:b7,:b8,:b9,:b10,:b11,:b12,:b13,:b14,:b15,:b16,:b17,:b18,"
    "to_date( nullif (:b19,''),'yyyymmddhh24miss'),:b20,:b21,:b22,:b23)",
    IdnBinds(true)};

static const Statement kGzs301AswInsertBasic{
    "insert into GZSYSTEM.GZS301ASW (AswNum,AswSto,AswGvo,AswGbi,AswPnr,AswNam,AswSpr,AswBkl,"
    "AswPin,AswCod,AswGrp,AswLiz,AswMnd,AswAtp,AswAan,AswMta,AswSal,AswBk2,AswSta,AswDat,AswErf,"
    "AswMap) values (:b0,:b1,to_date(:b2,'yyyymmdd'),to_date( nullif (:b3,''),'yyyymmdd'),:b4,"
    ":b5,:b6,:b7,:b8,:b9,:b10,:b11,:b12,:b13,:b14,:b15,:b16,:b17,:b18,to_date( nullif "
    "(:b19,''),'yyyymmddhh24miss'),:b20,:b21)",
    IdnBinds(false)};

// The side inserts first, whatever they return (a location or identity already there makes
// them fail). Then the statements with AswKst and AswKal; where they fail (a table without
// those columns), the basic ones, decided anew for every record.
int SQL_Gzs301Asw_Write(db::Connection& db, const Record& record) {
  Run(db, kGzs113StoInsert, record);
  Run(db, kGzs113AwvInsert, record);
  constexpr WriteOutcome kUpdated = WriteOutcome::kUpdated;
  constexpr WriteOutcome kInserted = WriteOutcome::kInserted;
  int code = RunWrite(db, kGzs301AswUpdateExtended, record, kUpdated);
  const bool extendedFailed = code != 0 && code != db::kSqlNotFound;
  if (extendedFailed) code = RunWrite(db, kGzs301AswUpdateBasic, record, kUpdated);
  if (code != db::kSqlNotFound) return code;
  if (!extendedFailed) {
    code = RunWrite(db, kGzs301AswInsertExtended, record, kInserted);
    if (code == 0 || code == db::kSqlNotFound) return code;
  }
  return RunWrite(db, kGzs301AswInsertBasic, record, kInserted);
}

// ---- SLD ------------------------------------------------------------------------------

static const Statement kO2002TswSetDelete{"update GZSYSTEM.O2002TSW  set TSWSTO='*DEL'", {}};

int SQL_O2002Tsw_SetDelete(db::Connection& db) { return Run(db, kO2002TswSetDelete.text); }

// Update: :b0 .. :b29 the fields after TswIdn in file order, :b30 TswIdn. Inserts: every
// field in file order, with or without TswAmp.
static std::vector<Bind> SldUpdateBinds() {
  std::vector<Bind> binds;
  for (int field = kSldSto; field <= kSldAmp; ++field) binds.emplace_back(field);
  binds.emplace_back(kSldIdn);
  return binds;
}
static std::vector<Bind> SldInsertBinds(bool withAmp) {
  std::vector<Bind> binds;
  for (int field = kSldIdn; field <= (withAmp ? kSldAmp : kSldAmp - 1); ++field) {
    binds.emplace_back(field);
  }
  return binds;
}

static const Statement kO2002TswUpdate{
    "update GZSYSTEM.O2002TSW  set TswSto=RTRIM(:b0),Tswliz=RTRIM(:b1),TswMnd=RTRIM(:b2),"
    "TswW01=:b3,TswW02=:b4,TswW03=:b5,TswW04=:b6,TswW05=:b7,TswW06=:b8,TswW07=:b9,TswW08=:b10,"
    "TswW09=:b11,TswW10=:b12,TswW11=:b13,TswW12=:b14,TswW13=:b15,TswW14=:b16,TswW15=:b17,"
    "TswW16=:b18,TswF01=:b19,TswF02=:b20,TswF03=:b21,TswF04=:b22,TswF05=:b23,TswF06=:b24,"
    "TswF07=:b25,TswF08=:b26,TswF09=:b27,TswF10=:b28,TswAmp=:b29 where TswIdn=RTRIM(:b30)",
    SldUpdateBinds()};

static const Statement kO2002TswInsertWithAmp{
    "insert into GZSYSTEM.O2002TSW (TswIdn,TswSto,Tswliz,TswMnd,TswW01,TswW02,TswW03,TswW04,"
    "TswW05,TswW06,TswW07,TswW08,TswW09,TswW10,TswW11,TswW12,TswW13,TswW14,TswW15,TswW16,TswF01,"
    "TswF02,TswF03,TswF04,TswF05,TswF06,TswF07,TswF08,TswF09,TswF10,TswAmp) values (:b0,:b1,:b2,"
    ":b3,:b4,:b5,:b6,:b7,:b8,:b9,:b10,:b11,:b12,:b13,:b14,:b15,:b16,:b17,:b18,:b19,:b20,:b21,"
    ":b22,:b23,:b24,:b25,:b26,:b27,:b28,:b29,:b30)",
    SldInsertBinds(true)};

static const Statement kO2002TswInsert{
    "insert into GZSYSTEM.O2002TSW (TswIdn,TswSto,Tswliz,TswMnd,TswW01,TswW02,TswW03,TswW04,"
    "TswW05,TswW06,TswW07,TswW08,TswW09,TswW10,TswW11,TswW12,TswW13,TswW14,TswW15,TswW16,TswF01,"
    "TswF02,TswF03,TswF04,TswF05,TswF06,TswF07,TswF08,TswF09,TswF10) values (:b0,:b1,:b2,:b3,"
    ":b4,:b5,:b6,:b7,:b8,:b9,:b10,:b11,:b12,:b13,:b14,:b15,:b16,:b17,:b18,:b19,:b20,:b21,:b22,"
    ":b23,:b24,:b25,:b26,:b27,:b28,:b29)",
    SldInsertBinds(false)};

// Whether the insert names TswAmp. Set for the process; cleared for good, and for every later
// import of the process, the first time that insert finds no such column (-904).
static bool tswAmpInsert = true;

int SQL_O2002Tsw_Write(db::Connection& db, const Record& record) {
  int code = RunWrite(db, kO2002TswUpdate, record, WriteOutcome::kUpdated);
  if (code != db::kSqlNotFound) return code;
  if (tswAmpInsert) {
    code = RunWrite(db, kO2002TswInsertWithAmp, record, WriteOutcome::kInserted);
    if (code != kSqlInvalidIdentifier) return code;
    tswAmpInsert = false;
  }
  return RunWrite(db, kO2002TswInsert, record, WriteOutcome::kInserted);
}

static const Statement kO2002TswDelete{"delete  from GZSYSTEM.O2002TSW  where TSWSTO='*DEL'", {}};

int SQL_O2002Tsw_Delete(db::Connection& db) { return Run(db, kO2002TswDelete.text); }

// ---- KST ------------------------------------------------------------------------------

static const Statement kGzs120KidSetDelete{"update GZSYSTEM.GZS120KID  set KidSta=4", {}};

int SQL_Gzs120Kid_SetDelete(db::Connection& db) { return Run(db, kGzs120KidSetDelete.text); }

// KidNum binds with its indicator (":b0:b1", ":b3:b4"), KidSta as an integer.
static const Statement kGzs120KidUpdate{
    "update GZSYSTEM.GZS120KID  set KidNum=:b0:b1,KidSys=:b2,KidTxt=:b3,KidSta=:b4,KidErf=:b5 "
    "where ((KidKst=:b6 and KidMnd=:b7) and KidLiz=:b8)",
    {IntSlot(kKstNum), IntSlot(kKstNumIndicator), kKstSys, kKstTxt, IntSlot(kKstSta), kKstErf,
     kKstKst, kKstMnd, kKstLiz}};

static const Statement kGzs120KidInsert{
    "insert into GZSYSTEM.GZS120KID (KidKst,KidMnd,KidLiz,KidNum,KidSys,KidTxt,KidSta,KidErf) "
    "values (:b0,:b1,:b2,:b3:b4,:b5,:b6,:b7,:b8)",
    {kKstKst, kKstMnd, kKstLiz, IntSlot(kKstNum), IntSlot(kKstNumIndicator), kKstSys, kKstTxt,
     IntSlot(kKstSta), kKstErf}};

int SQL_Gzs120Kid_Write(db::Connection& db, const Record& record) {
  return UpdateThenInsert(db, kGzs120KidUpdate, kGzs120KidInsert, record);
}

static const Statement kGzs120KidAdjust{"delete  from GZSYSTEM.GZS120KID  where KidSta=4", {}};

int SQL_Gzs120Kid_Adjust(db::Connection& db) { return Run(db, kGzs120KidAdjust.text); }

// ---- BKL ------------------------------------------------------------------------------

static const Statement kGzs301AwbSetDelete{"update GZSYSTEM.GZS301AWB  set AWBSTA=4", {}};

int SQL_Gzs301Awb_SetDelete(db::Connection& db) { return Run(db, kGzs301AwbSetDelete.text); }

static const Statement kGzs301AwbUpdate{
    "update GZSYSTEM.GZS301AWB  set AWBZUV=:b0,AWBSTA=:b1,AWBDAT=sysdate where (((AWBASW=:b2 "
    "and AWBBKL=:b3) and AWBLIZ=:b4) and AWBMND=:b5)",
    {kBklZuv, IntSlot(kBklSta), kBklAsw, kBklBkl, kBklLiz, kBklMnd}};

static const Statement kGzs301AwbInsert{
    "insert into GZSYSTEM.GZS301AWB (AwbAsw,AwbBkl,AwbLiz,AwbMnd,AwbZuv,AwbSta,AwbDat) values "
    "(:b0,:b1,:b2,:b3,:b4,:b5,sysdate)",
    {kBklAsw, kBklBkl, kBklLiz, kBklMnd, kBklZuv, IntSlot(kBklSta)}};

int SQL_Gzs301Awb_Write(db::Connection& db, const Record& record) {
  return UpdateThenInsert(db, kGzs301AwbUpdate, kGzs301AwbInsert, record);
}

static const Statement kGzs301AwbAdjust{"delete  from GZSYSTEM.GZS301AWB  where AWBSTA=4", {}};

int SQL_Gzs301Awb_Adjust(db::Connection& db) { return Run(db, kGzs301AwbAdjust.text); }

// ---- FTG ------------------------------------------------------------------------------

static const Statement kSSTFtgSetDelete{
    "update GzSystem.MGSSTFTG  set FTGDAT=TO_DATE('19000101','yyyymmdd')", {}};

int SQL_SSTFtg_SetDelete(db::Connection& db) { return Run(db, kSSTFtgSetDelete.text); }

static const Statement kMGSSTFTGUpdate{
    "update GZSYSTEM.MGSSTFTG  set FTGJHR=:b0,FTGTXT=:b1,FTGKRT=:b2,FTGDAT=SYSDATE where "
    "((((FTGTRM=:b3 and FTGDTM=:b4) and FTGLIZ=:b5) and FTGMND=:b6) and FTGKAL=:b7)",
    {kFtgJhr, kFtgTxt, kFtgKrt, kFtgTrm, kFtgDtm, kFtgLiz, kFtgMnd, kFtgKal}};

static const Statement kMGSSTFTGInsert{
    "insert into GZSYSTEM.MGSSTFTG (FTGTrm,FTGLiz,FTGMnd,FTGJhr,FTGDtm,FTGTxt,FTGKrt,FTGKAL,"
    "FTGDat) values (:b0,:b1,:b2,:b3,:b4,:b5,:b6,:b7,SYSDATE)",
    {kFtgTrm, kFtgLiz, kFtgMnd, kFtgJhr, kFtgDtm, kFtgTxt, kFtgKrt, kFtgKal}};

int SQL_SSTFtg_Write(db::Connection& db, const Record& record) {
  return UpdateThenInsert(db, kMGSSTFTGUpdate, kMGSSTFTGInsert, record);
}

static const Statement kSSTFtgDelete{
    "delete  from GZSYSTEM.MGSSTFTG  where FTGDAT=TO_DATE('19000101','yyyymmdd')", {}};

int SQL_SSTFtg_Delete(db::Connection& db) { return Run(db, kSSTFtgDelete.text); }

// ---- MST ------------------------------------------------------------------------------

static const Statement kSSTMstSetDelete{
    "update GZSYSTEM.MGSSTMST  set MSTDAT=TO_DATE('19000101','yyyymmdd')", {}};

int SQL_SSTMst_SetDelete(db::Connection& db) { return Run(db, kSSTMstSetDelete.text); }

static const Statement kMGSSTMSTUpdate{
    "update GZSYSTEM.MGSSTMST  set MSTAbe=:b0,MSTSbe=:b1,MSTKrt=:b2,MSTVon=:b3,MSTAbt=:b4,"
    "MSTUh1=:b5,MSTFCD=:b6,MSTDat=SYSDATE where (((((MSTLIZ=:b7 and MSTMND=:b8) and "
    "MSTASW=:b9) and MSTVBI=:b10) and MSTKST=:b11) and MSTSTS=:b12)",
    {kMstAbe, kMstSbe, kMstKrt, kMstVon, kMstAbt, kMstUh1, kMstFcd, kMstLiz, kMstMnd, kMstAsw,
     kMstVbi, kMstKst, kMstSts}};

static const Statement kMGSSTMSTInsert{
    "insert into GZSYSTEM.MGSSTMST (MSTLiz,MSTMnd,MSTAsw,MSTSts,MSTVbi,MSTAbe,MSTSbe,MSTKrt,"
    "MSTKst,MSTVon,MSTAbt,MSTUh1,MSTFcd,MSTDat) values (:b0,:b1,:b2,:b3,:b4,:b5,:b6,:b7,:b8,:b9,"
    ":b10,:b11,:b12,SYSDATE)",
    {kMstLiz, kMstMnd, kMstAsw, kMstSts, kMstVbi, kMstAbe, kMstSbe, kMstKrt, kMstKst, kMstVon,
     kMstAbt, kMstUh1, kMstFcd}};

int SQL_SSTMst_Write(db::Connection& db, const Record& record) {
  return UpdateThenInsert(db, kMGSSTMSTUpdate, kMGSSTMSTInsert, record);
}

static const Statement kSSTMstDelete{
    "delete  from GZSYSTEM.MGSSTMST  where MSTDAT=TO_DATE('19000101','yyyymmdd')", {}};

int SQL_SSTMst_Delete(db::Connection& db) { return Run(db, kSSTMstDelete.text); }

// ---- MDT ------------------------------------------------------------------------------

static const Statement kSSTMdtSetDelete{
    "update GZSYSTEM.MGSSTMDT  set MDTDAT=TO_DATE('19000101','yyyymmdd')", {}};

int SQL_SSTMdt_SetDelete(db::Connection& db) { return Run(db, kSSTMdtSetDelete.text); }

static const Statement kMGSSTMDTUpdate{
    "update GZSYSTEM.MGSSTMDT  set MDTAbe=:b0,MDTSbe=:b1,MDTKrt=:b2,MDTFCD=:b3,MDTDat=SYSDATE "
    "where ((((MDTLIZ=:b4 and MDTMND=:b5) and MDTASW=:b6) and MDTDTM=:b7) and MDTSTS=:b8)",
    {kMdtAbe, kMdtSbe, kMdtKrt, kMdtFcd, kMdtLiz, kMdtMnd, kMdtAsw, kMdtDtm, kMdtSts}};

static const Statement kMGSSTMDTInsert{
    "insert into GZSYSTEM.MGSSTMDT (MDTLiz,MDTMnd,MDTAsw,MDTDtm,MDTAbe,MDTSbe,MDTSts,MDTKrt,"
    "MDTFcd,MDTDat) values (:b0,:b1,:b2,:b3,:b4,:b5,:b6,:b7,:b8,SYSDATE)",
    {kMdtLiz, kMdtMnd, kMdtAsw, kMdtDtm, kMdtAbe, kMdtSbe, kMdtSts, kMdtKrt, kMdtFcd}};

int SQL_SSTMdt_Write(db::Connection& db, const Record& record) {
  return UpdateThenInsert(db, kMGSSTMDTUpdate, kMGSSTMDTInsert, record);
}

static const Statement kSSTMdtDelete{
    "delete  from GZSYSTEM.MGSSTMDT  where MDTDAT=TO_DATE('19000101','yyyymmdd')", {}};

int SQL_SSTMdt_Delete(db::Connection& db) { return Run(db, kSSTMdtDelete.text); }

// ---- FCD ------------------------------------------------------------------------------

static const Statement kSSTFcdSetDelete{
    "update GZSYSTEM.MGSSTFCD  set FCDDAT=TO_DATE('19000101','yyyymmdd')", {}};

int SQL_SSTFcd_SetDelete(db::Connection& db) { return Run(db, kSSTFcdSetDelete.text); }

static const Statement kMGSSTFCDUpdate{
    "update GZSYSTEM.MGSSTFCD  set FCDKrt=:b0,FCDTxt=:b1,FCDTyp=:b2,FCDFcd=:b3,FCDDat=SYSDATE "
    "where ((FCDLIZ=:b4 and FCDMND=:b5) and FCDNUM=:b6)",
    {kFcdKrt, kFcdTxt, kFcdTyp, kFcdFcd, kFcdLiz, kFcdMnd, kFcdNum}};

static const Statement kMGSSTFCDInsert{
    "insert into GZSYSTEM.MGSSTFCD (FCDLiz,FCDMnd,FCDNum,FCDKrt,FCDTxt,FCDTyp,FCDFcd,FCDDat) "
    "values (:b0,:b1,:b2,:b3,:b4,:b5,:b6,SYSDATE)",
    {kFcdLiz, kFcdMnd, kFcdNum, kFcdKrt, kFcdTxt, kFcdTyp, kFcdFcd}};

int SQL_SSTFcd_Write(db::Connection& db, const Record& record) {
  return UpdateThenInsert(db, kMGSSTFCDUpdate, kMGSSTFCDInsert, record);
}

static const Statement kSSTFcdDelete{
    "delete  from GZSYSTEM.MGSSTFCD  where FCDDAT=TO_DATE('19000101','yyyymmdd')", {}};

int SQL_SSTFcd_Delete(db::Connection& db) { return Run(db, kSSTFcdDelete.text); }

const std::vector<NamedStatement>& SystemStatements() {
  static const std::vector<NamedStatement> statements = {
      {"20P", "SQL_MGSST20P_SetDelete", "mark", &kMGSST20PSetDelete},
      {"20P", "SQL_MGSST20P_Write", "update", &kMGSST20PWriteUpdate},
      {"20P", "SQL_MGSST20P_Write", "insert", &kMGSST20PWriteInsert},
      {"20P", "SQL_SST20P_Delete", "sweep", &kSST20PDelete},
      {"35P", "SQL_MGSST35P_SetDelete", "mark", &kMGSST35PSetDelete},
      {"35P", "SQL_MGSST35P_Write", "update", &kMGSST35PWriteUpdate},
      {"35P", "SQL_MGSST35P_Write", "insert", &kMGSST35PWriteInsert},
      {"35P", "SQL_Gzs401Zls_Update", "update", &kGzs401ZlsUpdate},
      {"35P", "SQL_SST35P_Delete", "sweep", &kSST35PDelete},
      {"41P", "SQL_MGSST41P_SetDelete", "mark", &kMGSST41PSetDelete},
      {"41P", "SQL_MGSST41P_Write", "update", &kMGSST41PWriteUpdate},
      {"41P", "SQL_MGSST41P_Write", "insert", &kMGSST41PWriteInsert},
      {"41P", "SQL_SST41P_Delete", "sweep", &kSST41PDelete},
      {"MND", "SQL_Gzs112Gzd_SetDelete", "mark", &kGzs112GzdSetDelete},
      {"MND", "SQL_Gzs112Gzd_Write", "update", &kGzs112GzdWriteUpdate},
      {"MND", "SQL_Gzs112Gzd_Write", "insert", &kGzs112GzdWriteInsert},
      {"MND", "SQL_Gzs112Mnd_Delete", "sweep", &kGzs112MndDelete},
      {"IDN", "SQL_Gzs301Asw_Write", "GZS113STO insert", &kGzs113StoInsert},
      {"IDN", "SQL_Gzs301Asw_Write", "GZS113AWV insert", &kGzs113AwvInsert},
      {"IDN", "SQL_Gzs301Asw_Write", "update extended", &kGzs301AswUpdateExtended},
      {"IDN", "SQL_Gzs301Asw_Write", "update basic", &kGzs301AswUpdateBasic},
      {"IDN", "SQL_Gzs301Asw_Write", "insert extended", &kGzs301AswInsertExtended},
      {"IDN", "SQL_Gzs301Asw_Write", "insert basic", &kGzs301AswInsertBasic},
      {"SLD", "SQL_O2002Tsw_SetDelete", "mark", &kO2002TswSetDelete},
      {"SLD", "SQL_O2002Tsw_Write", "update", &kO2002TswUpdate},
      {"SLD", "SQL_O2002Tsw_Write", "insert with TswAmp", &kO2002TswInsertWithAmp},
      {"SLD", "SQL_O2002Tsw_Write", "insert", &kO2002TswInsert},
      {"SLD", "SQL_O2002Tsw_Delete", "sweep", &kO2002TswDelete},
      {"KST", "SQL_Gzs120Kid_SetDelete", "mark", &kGzs120KidSetDelete},
      {"KST", "SQL_Gzs120Kid_Write", "update", &kGzs120KidUpdate},
      {"KST", "SQL_Gzs120Kid_Write", "insert", &kGzs120KidInsert},
      {"KST", "SQL_Gzs120Kid_Adjust", "sweep", &kGzs120KidAdjust},
      {"BKL", "SQL_Gzs301Awb_SetDelete", "mark", &kGzs301AwbSetDelete},
      {"BKL", "SQL_Gzs301Awb_Write", "update", &kGzs301AwbUpdate},
      {"BKL", "SQL_Gzs301Awb_Write", "insert", &kGzs301AwbInsert},
      {"BKL", "SQL_Gzs301Awb_Adjust", "sweep", &kGzs301AwbAdjust},
      {"FTG", "SQL_SSTFtg_SetDelete", "mark", &kSSTFtgSetDelete},
      {"FTG", "SQL_SSTFtg_Write", "update", &kMGSSTFTGUpdate},
      {"FTG", "SQL_SSTFtg_Write", "insert", &kMGSSTFTGInsert},
      {"FTG", "SQL_SSTFtg_Delete", "sweep", &kSSTFtgDelete},
      {"MST", "SQL_SSTMst_SetDelete", "mark", &kSSTMstSetDelete},
      {"MST", "SQL_SSTMst_Write", "update", &kMGSSTMSTUpdate},
      {"MST", "SQL_SSTMst_Write", "insert", &kMGSSTMSTInsert},
      {"MST", "SQL_SSTMst_Delete", "sweep", &kSSTMstDelete},
      {"MDT", "SQL_SSTMdt_SetDelete", "mark", &kSSTMdtSetDelete},
      {"MDT", "SQL_SSTMdt_Write", "update", &kMGSSTMDTUpdate},
      {"MDT", "SQL_SSTMdt_Write", "insert", &kMGSSTMDTInsert},
      {"MDT", "SQL_SSTMdt_Delete", "sweep", &kSSTMdtDelete},
      {"FCD", "SQL_SSTFcd_SetDelete", "mark", &kSSTFcdSetDelete},
      {"FCD", "SQL_SSTFcd_Write", "update", &kMGSSTFCDUpdate},
      {"FCD", "SQL_SSTFcd_Write", "insert", &kMGSSTFCDInsert},
      {"FCD", "SQL_SSTFcd_Delete", "sweep", &kSSTFcdDelete},
  };
  return statements;
}

const Statement* FindStatement(std::string_view operation, std::string_view role) {
  for (const NamedStatement& named : SystemStatements()) {
    if (named.operation == operation && named.role == role) return named.statement;
  }
  return nullptr;
}

}  // namespace import
