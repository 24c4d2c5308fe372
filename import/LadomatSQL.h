// The statement operations of every file type, named after their table and operation as the
// log messages name them. Each returns the SQLCODE of the last statement it ran.
//
// The field enums give the order of each type's record (its layout in Import<type>.cpp);
// the statements bind the record's fields by them.
#pragma once

#include <string_view>
#include <vector>

#include "db/Client.h"
#include "import/Record.h"

namespace import {

// ---- 20P: MGSST20P ---------------------------------------------------------------------
enum Field20P : int { k20PTrm, k20PSch, k20PTg1, k20PZz2, k20POfv, k20POfb, k20PRest };
int SQL_MGSST20P_SetDelete(db::Connection& db);
int SQL_MGSST20P_Write(db::Connection& db, const Record& record);
int SQL_SST20P_Delete(db::Connection& db);

// ---- 35P: MGSST35P, and GZS401ZLS for ZKO records ---------------------------------------
enum Field35P : int {
  k35PTrm,
  k35PFir,
  k35PBkl,
  k35PLes,
  k35PWle,
  k35PWpl,
  k35PZko,
  k35PZzo,
  k35PBch,
  k35PRest
};
int SQL_MGSST35P_SetDelete(db::Connection& db);
int SQL_MGSST35P_Write(db::Connection& db, const Record& record);
int SQL_Gzs401Zls_Update(db::Connection& db, const Record& record);
int SQL_SST35P_Delete(db::Connection& db);

// ---- 41P: MGSST41P ---------------------------------------------------------------------
enum Field41P : int {
  k41PTrm,
  k41PFir,
  k41PZpl,
  k41PWnr,
  k41PZzo,
  k41PTnr,
  k41PVon,
  k41PBis,
  k41PRest
};
int SQL_MGSST41P_SetDelete(db::Connection& db);
int SQL_MGSST41P_Write(db::Connection& db, const Record& record);
int SQL_SST41P_Delete(db::Connection& db);

// ---- MND: GZS112GZD --------------------------------------------------------------------
enum FieldMnd : int { kMndLiz, kMndNum, kMndNam, kMndSta, kMndDat, kMndErf };
int SQL_Gzs112Gzd_SetDelete(db::Connection& db);
int SQL_Gzs112Gzd_Write(db::Connection& db, const Record& record);
int SQL_Gzs112Mnd_Delete(db::Connection& db);

// ---- IDN: GZS301ASW, with GZS113STO and GZS113AWV ----------------------------------------
enum FieldIdn : int {
  kIdnNum,
  kIdnSto,
  kIdnGvo,
  kIdnGbi,
  kIdnPnr,
  kIdnNam,
  kIdnSpr,
  kIdnBkl,
  kIdnPin,
  kIdnCod,
  kIdnGrp,
  kIdnLiz,
  kIdnMnd,
  kIdnAtp,
  kIdnAan,
  kIdnMta,
  kIdnSal,
  kIdnBk2,
  kIdnSta,
  kIdnDat,
  kIdnErf,
  kIdnMap,
  kIdnKst,
  kIdnKal
};
int SQL_Gzs301Asw_Write(db::Connection& db, const Record& record);

// ---- SLD: O2002TSW -----------------------------------------------------------------------
enum FieldSld : int {
  kSldIdn,
  kSldSto,
  kSldLiz,
  kSldMnd,
  kSldW01,
  kSldW02,
  kSldW03,
  kSldW04,
  kSldW05,
  kSldW06,
  kSldW07,
  kSldW08,
  kSldW09,
  kSldW10,
  kSldW11,
  kSldW12,
  kSldW13,
  kSldW14,
  kSldW15,
  kSldW16,
  kSldF01,
  kSldF02,
  kSldF03,
  kSldF04,
  kSldF05,
  kSldF06,
  kSldF07,
  kSldF08,
  kSldF09,
  kSldF10,
  kSldAmp
};
int SQL_O2002Tsw_SetDelete(db::Connection& db);
int SQL_O2002Tsw_Write(db::Connection& db, const Record& record);
int SQL_O2002Tsw_Delete(db::Connection& db);

// ---- KST: GZS120KID ----------------------------------------------------------------------
// kKstNumText is the KidNum text; the integers it converts to are the record's int slots.
enum FieldKst : int { kKstKst, kKstMnd, kKstLiz, kKstNumText, kKstSys, kKstTxt, kKstErf };
enum SlotKst : int { kKstNum, kKstNumIndicator, kKstSta };
int SQL_Gzs120Kid_SetDelete(db::Connection& db);
int SQL_Gzs120Kid_Write(db::Connection& db, const Record& record);
int SQL_Gzs120Kid_Adjust(db::Connection& db);

// ---- BKL: GZS301AWB ----------------------------------------------------------------------
enum FieldBkl : int { kBklAsw, kBklBkl, kBklLiz, kBklMnd, kBklZuv };
enum SlotBkl : int { kBklSta };
int SQL_Gzs301Awb_SetDelete(db::Connection& db);
int SQL_Gzs301Awb_Write(db::Connection& db, const Record& record);
int SQL_Gzs301Awb_Adjust(db::Connection& db);

// ---- FTG: MGSSTFTG -----------------------------------------------------------------------
enum FieldFtg : int { kFtgTrm, kFtgLiz, kFtgMnd, kFtgJhr, kFtgDtm, kFtgTxt, kFtgKrt, kFtgKal };
int SQL_SSTFtg_SetDelete(db::Connection& db);
int SQL_SSTFtg_Write(db::Connection& db, const Record& record);
int SQL_SSTFtg_Delete(db::Connection& db);

// ---- MST: MGSSTMST -----------------------------------------------------------------------
// In the order of the file: MSTVon stands before MSTAbt.
enum FieldMst : int {
  kMstLiz,
  kMstMnd,
  kMstAsw,
  kMstSts,
  kMstVbi,
  kMstAbe,
  kMstSbe,
  kMstKrt,
  kMstKst,
  kMstVon,
  kMstAbt,
  kMstUh1,
  kMstFcd
};
int SQL_SSTMst_SetDelete(db::Connection& db);
int SQL_SSTMst_Write(db::Connection& db, const Record& record);
int SQL_SSTMst_Delete(db::Connection& db);

// ---- MDT: MGSSTMDT -----------------------------------------------------------------------
enum FieldMdt : int {
  kMdtLiz,
  kMdtMnd,
  kMdtAsw,
  kMdtDtm,
  kMdtAbe,
  kMdtSbe,
  kMdtSts,
  kMdtKrt,
  kMdtFcd
};
int SQL_SSTMdt_SetDelete(db::Connection& db);
int SQL_SSTMdt_Write(db::Connection& db, const Record& record);
int SQL_SSTMdt_Delete(db::Connection& db);

// ---- FCD: MGSSTFCD -----------------------------------------------------------------------
enum FieldFcd : int { kFcdLiz, kFcdMnd, kFcdNum, kFcdKrt, kFcdTxt, kFcdTyp, kFcdFcd };
int SQL_SSTFcd_SetDelete(db::Connection& db);
int SQL_SSTFcd_Write(db::Connection& db, const Record& record);
int SQL_SSTFcd_Delete(db::Connection& db);

// Every statement of the file types, named by the operation that runs it and its role there:
// "mark", "sweep", "update", "insert", or what tells apart the statements of one operation
// ("update extended", "GZS113STO insert"). The checks of the layouts bind them by name, and
// the tests of the backends run them as the system does.
struct NamedStatement {
  std::string_view fileType;   // "20P"
  std::string_view operation;  // as the failure message names it: "SQL_MGSST20P_Write"
  std::string_view role;
  const Statement* statement;
};
const std::vector<NamedStatement>& SystemStatements();

// The statement of operation with role, or nullptr.
const Statement* FindStatement(std::string_view operation, std::string_view role);

}  // namespace import
