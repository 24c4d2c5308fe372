// The least that an import of a 20P file over ODBC can do, for the benchmark: the program's
// statements as it sends them to MariaDB, prepared once, parameters bound once to fixed
// buffers, one read per line with fgets. No log, no attempts, no checks beyond the length.
//
//   bench_odbc_loop <data source> <user> <password> <20P file>     exit 0 when imported
#include <sql.h>
#include <sqlext.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Imports a 20P file into MariaDB over ODBC with the fewest calls, to time against the program. It
// marks every row with 1900-01-01 and prepares one update and one insert, bound once to fixed
// field buffers. Per line it copies the fields into those buffers and runs the update, then the
// insert when the update reached no row. At the end it deletes the rows still marked and commits;
// with autocommit off all of it is one transaction. kLength is 271 field characters plus the line
// break.
constexpr int kLength = 272;

void TrimRight(char* text) {
  std::size_t n = std::strlen(text);
  while (n > 0 && (text[n - 1] == ' ' || text[n - 1] == '\t')) text[--n] = '\0';
}

// A connection string value in braces, a closing brace doubled.
std::string Braced(const char* value) {
  // Braces let the value hold ';' and '='; a '}' inside is doubled, so "a}b" gives "{a}}b}".
  std::string text = "{";
  for (const char* c = value; *c != '\0'; ++c) {
    text += *c;
    if (*c == '}') text += '}';
  }
  return text + "}";
}

bool Ok(SQLRETURN rc) { return rc == SQL_SUCCESS || rc == SQL_SUCCESS_WITH_INFO; }

bool Report(SQLSMALLINT type, SQLHANDLE handle, const char* what) {
  SQLCHAR state[6] = {0}, message[512] = {0};
  SQLINTEGER native = 0;
  SQLSMALLINT length = 0;
  SQLGetDiagRecA(type, handle, 1, state, &native, message, sizeof message, &length);
  std::fprintf(stderr, "%s: %s %s\n", what, state, message);
  return false;
}

bool Direct(SQLHDBC dbc, const char* sql) {
  SQLHSTMT stmt = SQL_NULL_HSTMT;
  SQLAllocHandle(SQL_HANDLE_STMT, dbc, &stmt);
  SQLRETURN rc = SQLExecDirectA(stmt, reinterpret_cast<SQLCHAR*>(const_cast<char*>(sql)), SQL_NTS);
  // SQL_NO_DATA is what ODBC 3 gives for an update or delete that reached no row, which counts as
  // success here.
  bool ok = Ok(rc) || rc == SQL_NO_DATA;
  if (!ok) Report(SQL_HANDLE_STMT, stmt, sql);
  SQLFreeHandle(SQL_HANDLE_STMT, stmt);
  return ok;
}

struct Param {
  char* buffer;
  SQLLEN size;  // buffer size, terminator included
  SQLLEN indicator;
};

void Bind(SQLHSTMT stmt, SQLUSMALLINT number, Param& param) {
  // The column size leaves out the terminator: the 256-byte key buffer declares a VARCHAR of 255.
  SQLBindParameter(stmt, number, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR,
                   static_cast<SQLULEN>(param.size - 1), 0, param.buffer, param.size,
                   &param.indicator);
}

// An empty field binds as NULL, any other as NUL-terminated text read from the buffer at each
// execute.
void Fill(Param& param) { param.indicator = param.buffer[0] == '\0' ? SQL_NULL_DATA : SQL_NTS; }

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: %s <data source> <user> <password> <20P file>\n", argv[0]);
    return 2;
  }
  SQLHENV env = SQL_NULL_HENV;
  SQLHDBC dbc = SQL_NULL_HDBC;
  SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env);
  SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
  SQLAllocHandle(SQL_HANDLE_DBC, env, &dbc);
  std::string connect =
      "DSN=" + Braced(argv[1]) + ";UID=" + Braced(argv[2]) + ";PWD=" + Braced(argv[3]) + ";";
  std::string("DSN=") + argv[1] + ";UID=" + argv[2] + ";PWD={" + argv[3] + "};";
  if (!Ok(SQLDriverConnectA(dbc, nullptr, reinterpret_cast<SQLCHAR*>(connect.data()), SQL_NTS,
                            nullptr, 0, nullptr, SQL_DRIVER_NOPROMPT))) {
    // Report always returns false, so a failed connect exits with 1.
    return Report(SQL_HANDLE_DBC, dbc, "connect") ? 0 : 1;
  }
  SQLSetConnectAttr(dbc, SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_OFF), 0);
  std::FILE* file = std::fopen(argv[4], "r");
  if (file == nullptr) return 1;
  if (!Direct(dbc, "USE GZSYSTEM") ||
      !Direct(dbc, "update GzSystem.MGSST20P  set M20Dat=TO_DATE('19000101','yyyymmdd')")) {
    return 1;
  }

  char trm[256], sch[3], tg1[2], zz2[6], ofv[5], ofb[5];
  Param pTrm{trm, 256, 0}, pSch{sch, 3, 0}, pTg1{tg1, 2, 0}, pZz2{zz2, 6, 0}, pOfv{ofv, 5, 0},
      pOfb{ofb, 5, 0};
  SQLHSTMT update = SQL_NULL_HSTMT, insert = SQL_NULL_HSTMT;
  SQLAllocHandle(SQL_HANDLE_STMT, dbc, &update);
  SQLAllocHandle(SQL_HANDLE_STMT, dbc, &insert);
  SQLPrepareA(update,
              reinterpret_cast<SQLCHAR*>(const_cast<char*>(
                  "update GzSystem.MGSST20P  set M20Ofb=?,M20Dat=SYSDATE where ((((M20Trm=? and "
                  "M20Sch=?) and M20Tg1=?) and M20Zz2=?) and M20Ofv=?)")),
              SQL_NTS);
  SQLPrepareA(insert,
              reinterpret_cast<SQLCHAR*>(const_cast<char*>(
                  "insert into GZSYSTEM.MGSST20P (M20Trm,M20Sch,M20Tg1,M20Zz2,M20Ofv,M20Ofb,"
                  "M20Dat) values (?,?,?,?,?,?,SYSDATE)")),
              SQL_NTS);
  // Both statements bind the same Param objects in a different order, so filling them once per
  // line serves the update and the insert.
  Param* updateParams[] = {&pOfb, &pTrm, &pSch, &pTg1, &pZz2, &pOfv};
  Param* insertParams[] = {&pTrm, &pSch, &pTg1, &pZz2, &pOfv, &pOfb};
  for (SQLUSMALLINT i = 0; i < 6; ++i) {
    Bind(update, static_cast<SQLUSMALLINT>(i + 1), *updateParams[i]);
    Bind(insert, static_cast<SQLUSMALLINT>(i + 1), *insertParams[i]);
  }

  char line[kLength + 2];
  int status = 0;
  // A full record with its line break measures exactly 272; a last line without its break measures
  // 271 and ends the run with status 1.
  while (std::fgets(line, kLength + 1, file) != nullptr) {
    const std::size_t length = std::strlen(line);
    if (length == 1 && line[0] == '\n') continue;
    if (length != kLength) {
      status = 1;
      break;
    }
    // Fields by offset: key 0-254, then 255-256, 257, 258-262, 263-266 and M20Ofb at 267-270; only
    // the first three lose trailing blanks.
    std::memcpy(trm, line, 255), trm[255] = '\0', TrimRight(trm);
    std::memcpy(sch, line + 255, 2), sch[2] = '\0', TrimRight(sch);
    std::memcpy(tg1, line + 257, 1), tg1[1] = '\0', TrimRight(tg1);
    std::memcpy(zz2, line + 258, 5), zz2[5] = '\0';
    std::memcpy(ofv, line + 263, 4), ofv[4] = '\0';
    std::memcpy(ofb, line + 267, 4), ofb[4] = '\0';
    for (Param* p : updateParams) Fill(*p);
    SQLRETURN rc = SQLExecute(update);
    if (!Ok(rc) && rc != SQL_NO_DATA) {
      status = Report(SQL_HANDLE_STMT, update, "update") ? 0 : 1;
      break;
    }
    SQLLEN rows = 0;
    SQLRowCount(update, &rows);
    // No row matched the key, so the record is new and is inserted with the values already in the
    // buffers.
    if (rows == 0 && !Ok(SQLExecute(insert))) {
      status = Report(SQL_HANDLE_STMT, insert, "insert") ? 0 : 1;
      break;
    }
  }
  std::fclose(file);
  SQLFreeHandle(SQL_HANDLE_STMT, update);
  SQLFreeHandle(SQL_HANDLE_STMT, insert);
  // The sweep and the commit run only when every line went through; otherwise the transaction is
  // left uncommitted.
  if (status == 0 &&
      (!Direct(dbc,
               "delete  from GZSYSTEM.MGSST20P  where M20Dat=TO_DATE('19000101','yyyymmdd')") ||
       !Ok(SQLEndTran(SQL_HANDLE_DBC, dbc, SQL_COMMIT)))) {
    status = 1;
  }
  SQLDisconnect(dbc);
  SQLFreeHandle(SQL_HANDLE_DBC, dbc);
  SQLFreeHandle(SQL_HANDLE_ENV, env);
  return status;
}
