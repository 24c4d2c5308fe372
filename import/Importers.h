// The file types of the system and the registry that assembles them. Each type lives in its
// own import/Import<type>.cpp: its layout, its statements and their operations, its FileType,
// and its registration, the one object kRegistration<type> (named after its file) that the
// registry takes it from. The run, ladomat_check, the fuzz target and the tests that go
// through every type take the types from here.
//
// Names. Some names are fixed outside the code, and each is written exactly as there:
// - the operations, by the failure messages that name them ("Fehler in SQL_SST20P_Delete():
//   %ld"). They do not follow one pattern: 20P marks with SQL_MGSST20P_SetDelete and sweeps
//   with SQL_SST20P_Delete, MND marks with SQL_Gzs112Gzd_SetDelete and sweeps with
//   SQL_Gzs112Mnd_Delete, KST and BKL sweep with SQL_<table>_Adjust, FTG, MST, MDT and FCD
//   name their operations SQL_SST<type>_..., and 35P adds SQL_Gzs401Zls_Update. The message
//   texts of a FileType, its statement list and the function that runs each operation all
//   carry the message's name (a test holds the messages and the list together);
// - the tables as the closing lines print them ("... Datensaetze in Gzs112Gzd eingefuegt",
//   "... in O2002TSW eingefuegt");
// - schema, tables and columns as the statement texts spell them (GzSystem and GZSYSTEM,
//   GZS301Asw and GZS301ASW, TSWSTO and TswSto): the texts go to the database unchanged, and
//   the database reads unquoted names without regard to case.
// Everything else has one spelling in every type file: the field enum Field<type> with
// k<type><column> (k20PTrm, kIdnPin), the layout kLayout, the statements by their role in the
// statement list (kMark, kUpdate, kInsert, kSweep; kZlsUpdate, kStoInsert, kUpdateExtended, ...
// where a type has more), the description kFileType and the registration kRegistration<type
// file>. Comments name tables in upper case (GZS112GZD). A type added to these has no message
// fixed beforehand: its operations are SQL_<TABLE>_SetDelete (mark), SQL_<TABLE>_Write (update,
// then insert) and SQL_<TABLE>_Delete (sweep), <TABLE> its table as its closing line writes it.
#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "import/Cycle.h"
#include "import/Record.h"
#include "import/RowKeys.h"

namespace import {

// One statement of a type, named by the operation that runs it and its role there: "mark",
// "sweep", "update", "insert", or what tells apart the statements of one operation ("update
// extended", "GZS113STO insert"). The checks of the layouts bind them by name, and the tests
// of the backends run them as the system does.
struct TypeStatement {
  std::string_view operation;  // as the failure message names it: "SQL_MGSST20P_Write"
  std::string_view role;
  const Statement* statement;
};

// The names of the operations of a registered type, from its statement list: its "mark", its
// first update or insert (a role that holds "update" or "insert"), its "sweep"; empty for one
// it lacks, and all three for a type that is not registered.
Operations OperationsOf(const FileType& type);

// The key of a registered type, made from its registration (its key fields, its layout and
// its sweep); nullptr for a type that is not registered or lists no keys (no key fields, or
// a key that names a secret field or a field without a column).
const RowKey* RowKeyOf(const FileType& type);

// The importer of a type: the import cycle with its description and its operations' names.
template <const FileType& kType>
ImportStatus ImportAs(support::TextFile& file, const ImportContext& context) {
  return RunImportCycle(kType, OperationsOf(kType), file, context);
}

// One registered file type: its description, the importer that runs the cycle with it, and
// what the registry orders and lists it by. Written with named members in the type's file:
//
//   extern constinit const RegisteredType kRegistration41P{
//       .type = kFileType,
//       .importer = ImportAs<kFileType>,
//       .compareOrder = 30,
//       .usageLine = "41p  f. Datei MGSST41P",
//       .usageOrder = 30,
//       .statements = kStatements,
//       .key = kKey,
//   };
//
// constinit: the registration, and the FileType and statement list it refers to, are complete
// before any code of the program runs, so the registry may be read from the initializer of any
// static object (a test's parameter list). The statements themselves (their bind lists) are
// made when the program starts, before main.
struct RegisteredType {
  const FileType& type;
  Importer importer;
  // The place in which the run compares the type argument with this type; unique among the
  // types, spaced out (10, 20, ...) so that a new type finds a place between two others.
  int compareOrder;
  // The type's line in the program's usage text, in its own spelling: "Mnd  f. Datei
  // MNDSTAMM". The usage text lists the lines by usageOrder, unique among the types.
  std::string_view usageLine;
  int usageOrder;
  // Every statement the type's operations run.
  std::span<const TypeStatement> statements;
  // The fields whose columns identify a row of the type's table: the columns that the
  // condition of the update compares, in its order (constexpr int kKey[] = {k20PTrm, ...};
  // a test holds the two together for every type). The key order of the lists of keys (the
  // rows a /MAXDEL stop names, the keys ladomat_check --db --liste prints) is this order. A
  // secret field is never a key field: a type whose key names one lists no keys at all.
  std::span<const int> key;

  std::string_view code() const { return type.name; }  // upper case, as the run compares it
};

// Whether code can be a type code: three characters, each an upper-case letter A-Z or a digit.
// A type argument is compared by its first three characters in upper case, so no code of
// another form could ever be found.
constexpr bool IsTypeCode(std::string_view code) {
  if (code.size() != 3) return false;
  for (char c : code) {
    if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
  }
  return true;
}

// Every file type, in the order in which the run compares them with the type argument.
std::span<const RegisteredType> FileTypes();

// The registered type with this code (upper case), or nullptr.
const RegisteredType* FindFileType(std::string_view code);

// Every file type, in the order of their lines in the usage text.
std::vector<const RegisteredType*> FileTypesInUsageOrder();

// What the run dispatches on: a type code and the importer that imports a file of it. The
// run takes them from FileTypes(); tests put importers of their own in place.
struct ImporterEntry {
  std::string_view fileType;  // upper case, as the run compares it
  Importer importer;
};

}  // namespace import
