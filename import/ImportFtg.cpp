// FTG: holidays MGSSTFTG, a row identified by FTGTrm, FTGDtm, FTGLiz, FTGMnd and FTGKAL.
// Records of 299 and 303 characters, each line by its own length; only the long one carries
// FTGKAL, so a short record (FTGKAL NULL) never finds its row and is inserted anew. Update
// mode has no effect. Its length message ends with a blank.
#include "import/Importers.h"

namespace import {
namespace {

enum FieldFtg : int { kFtgTrm, kFtgLiz, kFtgMnd, kFtgJhr, kFtgDtm, kFtgTxt, kFtgKrt, kFtgKal };

// Position 298 of a short and 301 and 302 of a long record are not read.
constexpr Field kLayout[] = {
    {.id = kFtgTrm, .name = "FTGTrm", .position = 0, .width = 255},
    {.id = kFtgLiz, .name = "FTGLiz", .position = 255, .width = 5},
    {.id = kFtgMnd, .name = "FTGMnd", .position = 260, .width = 5},
    {.id = kFtgJhr, .name = "FTGJhr", .position = 265, .width = 4},
    {.id = kFtgDtm, .name = "FTGDtm", .position = 269, .width = 8},
    {.id = kFtgTxt, .name = "FTGTxt", .position = 277, .width = 20},
    {.id = kFtgKrt, .name = "FTGKrt", .position = 297, .width = 1},
    {.id = kFtgKal, .name = "FTGKAL", .position = 298, .width = 3, .longOnly = true},
};

// The statement texts go to the database exactly as they stand here, the two blanks after a
// table name included.

const Statement kMark{"update GzSystem.MGSSTFTG  set FTGDAT=TO_DATE('19000101','yyyymmdd')", {}};

int SQL_SSTFtg_SetDelete(db::Connection& db) { return Run(db, kMark.text); }

const Statement kUpdate{
    "update GZSYSTEM.MGSSTFTG  set FTGJHR=:b0,FTGTXT=:b1,FTGKRT=:b2,FTGDAT=SYSDATE where "
    "((((FTGTRM=:b3 and FTGDTM=:b4) and FTGLIZ=:b5) and FTGMND=:b6) and FTGKAL=:b7)",
    {kFtgJhr, kFtgTxt, kFtgKrt, kFtgTrm, kFtgDtm, kFtgLiz, kFtgMnd, kFtgKal}};

const Statement kInsert{
    "insert into GZSYSTEM.MGSSTFTG (FTGTrm,FTGLiz,FTGMnd,FTGJhr,FTGDtm,FTGTxt,FTGKrt,FTGKAL,"
    "FTGDat) values (:b0,:b1,:b2,:b3,:b4,:b5,:b6,:b7,SYSDATE)",
    {kFtgTrm, kFtgLiz, kFtgMnd, kFtgJhr, kFtgDtm, kFtgTxt, kFtgKrt, kFtgKal}};

int SQL_SSTFtg_Write(db::Connection& db, const Record& record) {
  return UpdateThenInsert(db, kUpdate, kInsert, record);
}

const Statement kSweep{
    "delete  from GZSYSTEM.MGSSTFTG  where FTGDAT=TO_DATE('19000101','yyyymmdd')", {}};

int SQL_SSTFtg_Delete(db::Connection& db) { return Run(db, kSweep.text); }

constexpr TypeStatement kStatements[] = {
    {"SQL_SSTFtg_SetDelete", "mark", &kMark},
    {"SQL_SSTFtg_Write", "update", &kUpdate},
    {"SQL_SSTFtg_Write", "insert", &kInsert},
    {"SQL_SSTFtg_Delete", "sweep", &kSweep},
};

// What identifies a row: the columns that the update's condition compares.
constexpr int kKey[] = {kFtgTrm, kFtgDtm, kFtgLiz, kFtgMnd, kFtgKal};

constexpr FileType kFileType{
    .name = "FTG",
    .lengths = {303, 299},
    .layout = kLayout,
    .mark = SQL_SSTFtg_SetDelete,
    .write = SQL_SSTFtg_Write,
    .sweep = SQL_SSTFtg_Delete,
    .markMessage = "Fehler in SQL_SSTFtg_SetDelete(): %ld",
    .writeMessage = "Fehler in SQL_SSTFtg_Write(): %ld",
    .writeArgs = WriteMessageArgs::kCode,
    .sweepMessage = "Fehler in SQL_SSTFtg_Delete(): %ld",
    .closingMessage = "%ld von %ld Datensaetze in MGSSTFTG eingefuegt",
    .lengthMessage = "Falsche Satzlaenge! '%s' Laenge Soll/Ist (%ld/%ld) ",
};

}  // namespace

extern constinit const RegisteredType kRegistrationFtg{
    .type = kFileType,
    .importer = ImportAs<kFileType>,
    .compareOrder = 90,
    .usageLine = "ftg  f. Datei Feiertag",
    .usageOrder = 90,
    .statements = kStatements,
    .key = kKey,
};

}  // namespace import
