// The least that an import of a 20P file into SQLite can do, for the benchmark: the program's
// statements as it sends them to SQLite, prepared once, bound to fixed buffers, one read per
// line with fgets. No log, no attempts, no checks beyond the record length.
//
//   bench_sqlite_loop <database file> <20P file>     exit 0 when imported
#include <sqlite3.h>

#include <cstdio>
#include <cstring>
#include <ctime>

namespace {

// Imports a 20P file into a SQLite database with the fewest calls, to time against the program.
// Inside one transaction it marks every row with 1900-01-01 and updates each record's row by key.
// It inserts the record when no row changed, then deletes the rows still marked and commits.
// TO_DATE and SYSDATE are supplied as SQL functions so the statements keep their Oracle form;
// kLength is 271 field characters plus the line break.
constexpr int kLength = 272;

// TO_DATE for the one format of the 20P statements: 'yyyymmdd' -> 'YYYY-MM-DD 00:00:00'.
void ToDate(sqlite3_context* context, int, sqlite3_value** argv) {
  // Only an 8-character text converts: '19000101' gives '1900-01-01 00:00:00'; anything else gives
  // NULL.
  const unsigned char* text = sqlite3_value_text(argv[0]);
  if (text == nullptr || std::strlen(reinterpret_cast<const char*>(text)) != 8) {
    sqlite3_result_null(context);
    return;
  }
  char out[20];
  std::snprintf(out, sizeof out, "%.4s-%.2s-%.2s 00:00:00", text, text + 4, text + 6);
  sqlite3_result_text(context, out, -1, SQLITE_TRANSIENT);
}

// SYSDATE(): the local time, formatted once per second.
void Sysdate(sqlite3_context* context, int, sqlite3_value**) {
  static std::time_t last = -1;
  static char text[20];
  std::time_t now = std::time(nullptr);
  // The text is reformatted only when the second changes; calls within the same second return the
  // cached text.
  if (now != last) {
    std::tm local{};
    localtime_r(&now, &local);
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    last = now;
  }
  sqlite3_result_text(context, text, -1, SQLITE_STATIC);
}

void TrimRight(char* text) {
  std::size_t n = std::strlen(text);
  while (n > 0 && (text[n - 1] == ' ' || text[n - 1] == '\t')) text[--n] = '\0';
}

bool Exec(sqlite3* db, const char* sql) {
  if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK) return true;
  std::fprintf(stderr, "%s: %s\n", sql, sqlite3_errmsg(db));
  return false;
}

void BindText(sqlite3_stmt* statement, int index, const char* text) {
  if (*text == '\0') {
    sqlite3_bind_null(statement, index);
  } else {
    // The length is measured at bind time, so the binds are redone for every line although the
    // buffers stay the same.
    sqlite3_bind_text(statement, index, text, -1, SQLITE_STATIC);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s <database file> <20P file>\n", argv[0]);
    return 2;
  }
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(argv[1], &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) return 1;
  // Both functions are registered before the statements that call them are prepared, which would
  // otherwise fail on an unknown function.
  sqlite3_create_function(db, "TO_DATE", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, ToDate,
                          nullptr, nullptr);
  sqlite3_create_function(db, "SYSDATE", 0, SQLITE_UTF8, nullptr, Sysdate, nullptr, nullptr);
  std::FILE* file = std::fopen(argv[2], "r");
  if (file == nullptr) return 1;

  sqlite3_stmt* update = nullptr;
  sqlite3_stmt* insert = nullptr;
  if (!Exec(db, "BEGIN") ||
      !Exec(db, "update main.MGSST20P  set M20Dat=TO_DATE('19000101','yyyymmdd')") ||
      sqlite3_prepare_v2(db,
                         "update main.MGSST20P  set M20Ofb=?,M20Dat=SYSDATE() where ((((M20Trm=? "
                         "and M20Sch=?) and M20Tg1=?) and M20Zz2=?) and M20Ofv=?)",
                         -1, &update, nullptr) != SQLITE_OK ||
      sqlite3_prepare_v2(db,
                         "insert into main.MGSST20P (M20Trm,M20Sch,M20Tg1,M20Zz2,M20Ofv,M20Ofb,"
                         "M20Dat) values (?,?,?,?,?,?,SYSDATE())",
                         -1, &insert, nullptr) != SQLITE_OK) {
    std::fprintf(stderr, "%s\n", sqlite3_errmsg(db));
    return 1;
  }

  char line[kLength + 2];
  char trm[256], sch[3], tg1[2], zz2[6], ofv[5], ofb[5];
  int status = 0;
  while (std::fgets(line, kLength + 1, file) != nullptr) {
    const std::size_t length = std::strlen(line);
    // A blank line is skipped; any other must be exactly 272 long, so a last line without its
    // break stops the run.
    if (length == 1 && line[0] == '\n') continue;
    if (length != kLength) {
      std::fprintf(stderr, "wrong length %zu\n", length);
      status = 1;
      break;
    }
    std::memcpy(trm, line, 255), trm[255] = '\0', TrimRight(trm);
    std::memcpy(sch, line + 255, 2), sch[2] = '\0', TrimRight(sch);
    std::memcpy(tg1, line + 257, 1), tg1[1] = '\0', TrimRight(tg1);
    std::memcpy(zz2, line + 258, 5), zz2[5] = '\0';
    std::memcpy(ofv, line + 263, 4), ofv[4] = '\0';
    std::memcpy(ofb, line + 267, 4), ofb[4] = '\0';

    BindText(update, 1, ofb);
    BindText(update, 2, trm);
    BindText(update, 3, sch);
    BindText(update, 4, tg1);
    BindText(update, 5, zz2);
    BindText(update, 6, ofv);
    int rc = sqlite3_step(update);
    // Resetting keeps the bindings and readies the statement for the next line.
    sqlite3_reset(update);
    if (rc != SQLITE_DONE) {
      status = 1;
      break;
    }
    // sqlite3_changes counts the rows the update just changed; 0 means no row has this key yet.
    if (sqlite3_changes(db) == 0) {
      BindText(insert, 1, trm);
      BindText(insert, 2, sch);
      BindText(insert, 3, tg1);
      BindText(insert, 4, zz2);
      BindText(insert, 5, ofv);
      BindText(insert, 6, ofb);
      rc = sqlite3_step(insert);
      sqlite3_reset(insert);
      if (rc != SQLITE_DONE) {
        status = 1;
        break;
      }
    }
  }
  std::fclose(file);
  sqlite3_finalize(update);
  sqlite3_finalize(insert);
  // On a failure COMMIT is not reached, and closing the connection with the transaction open rolls
  // it back.
  if (status == 0 &&
      (!Exec(db, "delete  from main.MGSST20P  where M20Dat=TO_DATE('19000101','yyyymmdd')") ||
       !Exec(db, "COMMIT"))) {
    status = 1;
  }
  sqlite3_close(db);
  return status;
}
