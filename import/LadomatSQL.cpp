#include "import/LadomatSQL.h"

// The statement texts go to the database exactly as they stand here, the two blanks after a
// table name included.

namespace import {

// ---- 20P ------------------------------------------------------------------------------

int SQL_MGSST20P_SetDelete(db::Connection& db) {
  return Run(db, "update GzSystem.MGSST20P  set M20Dat=TO_DATE('19000101','yyyymmdd')");
}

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

int SQL_SST20P_Delete(db::Connection& db) {
  return Run(db, "delete  from GZSYSTEM.MGSST20P  where M20Dat=TO_DATE('19000101','yyyymmdd')");
}

// ---- 35P ------------------------------------------------------------------------------

int SQL_MGSST35P_SetDelete(db::Connection& db) {
  return Run(db, "update GzSystem.MGSST35P  set M35Dat=TO_DATE('19000101','yyyymmdd')");
}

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

int SQL_SST35P_Delete(db::Connection& db) {
  return Run(db, "delete  from GZSYSTEM.MGSST35P  where M35Dat=TO_DATE('19000101','yyyymmdd')");
}

// ---- 41P ------------------------------------------------------------------------------

int SQL_MGSST41P_SetDelete(db::Connection& db) {
  return Run(db, "update GzSystem.MGSST41P  set M41Dat=TO_DATE('19000101','yyyymmdd')");
}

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

int SQL_SST41P_Delete(db::Connection& db) {
  return Run(db, "delete  from GZSYSTEM.MGSST41P  where M41Dat=TO_DATE('19000101','yyyymmdd')");
}

// ---- MND ------------------------------------------------------------------------------

int SQL_Gzs112Gzd_SetDelete(db::Connection& db) {
  return Run(db, "update GzSystem.Gzs112Gzd  set GZDSTA=4");
}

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

int SQL_Gzs112Mnd_Delete(db::Connection& db) {
  return Run(db, "delete  from GZSYSTEM.GZS112GZD  where GZDSTA=4");
}

std::vector<NamedStatement> StatementsWithBinds() {
  return {
      {"20P", "SQL_MGSST20P_Write", &kMGSST20PWriteUpdate},
      {"20P", "SQL_MGSST20P_Write", &kMGSST20PWriteInsert},
      {"35P", "SQL_MGSST35P_Write", &kMGSST35PWriteUpdate},
      {"35P", "SQL_MGSST35P_Write", &kMGSST35PWriteInsert},
      {"35P", "SQL_Gzs401Zls_Update", &kGzs401ZlsUpdate},
      {"41P", "SQL_MGSST41P_Write", &kMGSST41PWriteUpdate},
      {"41P", "SQL_MGSST41P_Write", &kMGSST41PWriteInsert},
      {"MND", "SQL_Gzs112Gzd_Write", &kGzs112GzdWriteUpdate},
      {"MND", "SQL_Gzs112Gzd_Write", &kGzs112GzdWriteInsert},
  };
}

}  // namespace import
