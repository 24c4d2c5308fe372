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

// Every statement with binds, named by the operation that runs it (for the checks of the
// bind lists against the layouts).
struct NamedStatement {
  std::string_view fileType;
  std::string_view operation;
  const Statement* statement;
};
std::vector<NamedStatement> StatementsWithBinds();

}  // namespace import
