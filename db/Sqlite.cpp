#include "db/Sqlite.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <array>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <ctime>

#include "db/ErrorMap.h"
#include "db/SecretMask.h"
#include "db/StatementCache.h"
#include "db/Translate.h"
#include "support/Env.h"
#include "support/Text.h"

namespace db {
namespace {

struct DbCloser {
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct StmtFinalizer {
  void operator()(sqlite3_stmt* stmt) const { sqlite3_finalize(stmt); }
};
using UniqueDb = std::unique_ptr<sqlite3, DbCloser>;
using UniqueStmt = std::unique_ptr<sqlite3_stmt, StmtFinalizer>;

// ---------------------------------------------------------------------------------------
// The Oracle functions that the statements use, as SQLite functions. Dates are SQLite's own
// text form "YYYY-MM-DD HH:MM:SS". Errors carry the Oracle number in their message
// ("ORA-01843: ..."), which the error mapping keeps.

struct DateParts {
  int year = 0, month = 1, day = 1, hour = 0, minute = 0, second = 0;
};

bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }
int DaysInMonth(int y, int m) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && IsLeap(y) ? 29 : kDays[m - 1];
}

bool StartsWithNoCase(std::string_view text, std::size_t at, std::string_view token) {
  if (at + token.size() > text.size()) return false;
  for (std::size_t i = 0; i < token.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(text[at + i])) != token[i]) return false;
  }
  return true;
}

// The format elements the system uses, longest first.
struct FormatElement {
  std::string_view token;
  int width;
  int DateParts::*part;
};
constexpr FormatElement kElements[] = {
    {"yyyy", 4, &DateParts::year}, {"hh24", 2, &DateParts::hour}, {"mm", 2, &DateParts::month},
    {"dd", 2, &DateParts::day},    {"mi", 2, &DateParts::minute}, {"ss", 2, &DateParts::second},
};

const FormatElement* ElementAt(std::string_view format, std::size_t at) {
  for (const FormatElement& element : kElements) {
    if (StartsWithNoCase(format, at, element.token)) return &element;
  }
  return nullptr;
}

// Parses text by format as Oracle's TO_DATE; returns nullptr or the error message.
const char* ParseDate(std::string_view text, std::string_view format, DateParts& date) {
  std::size_t t = 0;
  for (std::size_t f = 0; f < format.size();) {
    const FormatElement* element = ElementAt(format, f);
    if (element == nullptr) {  // a literal character of the format
      if (t >= text.size() || text[t] != format[f])
        return "ORA-01861: literal does not match format string";
      ++t;
      ++f;
      continue;
    }
    if (t >= text.size()) return "ORA-01840: input value not long enough for date format";
    int value = 0, digits = 0;
    while (digits < element->width && t < text.size() &&
           std::isdigit(static_cast<unsigned char>(text[t]))) {
      value = value * 10 + (text[t] - '0');
      ++t;
      ++digits;
    }
    if (digits == 0)
      return "ORA-01858: a non-numeric character was found where a numeric was expected";
    date.*(element->part) = value;
    f += element->token.size();
  }
  if (t != text.size())
    return "ORA-01830: date format picture ends before converting entire input string";
  if (date.year < 1 || date.year > 9999)
    return "ORA-01841: (full) year must be between -4713 and +9999, and not be 0";
  if (date.month < 1 || date.month > 12) return "ORA-01843: not a valid month";
  if (date.day < 1 || date.day > DaysInMonth(date.year, date.month))
    return "ORA-01847: day of month must be between 1 and last day of month";
  if (date.hour > 23) return "ORA-01850: hour must be between 0 and 23";
  if (date.minute > 59) return "ORA-01851: minutes must be between 0 and 59";
  if (date.second > 59) return "ORA-01852: seconds must be between 0 and 59";
  return nullptr;
}

std::string DateText(const DateParts& d) {
  std::array<char, 80> buffer{};  // room for six ints of any value, as the compiler counts
  std::snprintf(buffer.data(), buffer.size(), "%04d-%02d-%02d %02d:%02d:%02d", d.year, d.month,
                d.day, d.hour, d.minute, d.second);
  return buffer.data();
}

std::string_view TextArg(sqlite3_value* value) {
  const unsigned char* text = sqlite3_value_text(value);
  return text == nullptr ? std::string_view()
                         : std::string_view(reinterpret_cast<const char*>(text),
                                            static_cast<std::size_t>(sqlite3_value_bytes(value)));
}

void ToDate(sqlite3_context* context, int, sqlite3_value** argv) {
  // Oracle reads an empty text as NULL.
  if (sqlite3_value_type(argv[0]) == SQLITE_NULL || TextArg(argv[0]).empty()) {
    sqlite3_result_null(context);
    return;
  }
  DateParts date;
  if (const char* error = ParseDate(TextArg(argv[0]), TextArg(argv[1]), date)) {
    sqlite3_result_error(context, error, -1);
    return;
  }
  std::string text = DateText(date);
  sqlite3_result_text(context, text.c_str(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

void ToChar(sqlite3_context* context, int, sqlite3_value** argv) {
  if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
    sqlite3_result_null(context);
    return;
  }
  DateParts date;
  if (ParseDate(TextArg(argv[0]), "yyyy-mm-dd hh24:mi:ss", date) != nullptr) {
    sqlite3_result_error(context, "ORA-01861: literal does not match format string", -1);
    return;
  }
  std::string_view format = TextArg(argv[1]);
  std::string out;
  for (std::size_t f = 0; f < format.size();) {
    if (const FormatElement* element = ElementAt(format, f)) {
      std::array<char, 8> buffer{};
      std::snprintf(buffer.data(), buffer.size(), "%0*d", element->width, date.*(element->part));
      out += buffer.data();
      f += element->token.size();
    } else {
      out += format[f++];
    }
  }
  sqlite3_result_text(context, out.c_str(), static_cast<int>(out.size()), SQLITE_TRANSIENT);
}

// The local time; formatted once per second, as a run writes many rows in one. The text
// stays where it is, so SQLite takes it without a copy: a statement uses the value of one
// call before it makes the next.
void Sysdate(sqlite3_context* context, int, sqlite3_value**) {
  static std::time_t formattedAt = -1;
  static std::array<char, 20> text{};
  const std::time_t now = std::time(nullptr);
  if (now != formattedAt) {
    std::tm local{};
    localtime_r(&now, &local);
    const std::string formatted =
        DateText(DateParts{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                           local.tm_min, local.tm_sec});
    text.fill('\0');
    formatted.copy(text.data(), text.size() - 1);
    formattedAt = now;
  }
  sqlite3_result_text(context, text.data(), -1, SQLITE_STATIC);
}

// ---------------------------------------------------------------------------------------

// The code of a failure, and what SQLite said of it into diagnostic.
int Code(sqlite3* db, int rc, Diagnostic& diagnostic) {
  int extended = db != nullptr ? sqlite3_extended_errcode(db) : rc;
  const char* message = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  diagnostic = Diagnostic{"", static_cast<long>(extended), message != nullptr ? message : ""};
  return OracleCode(EngineError{kEmbeddedSqlite.errors, extended, {}, message});
}

class SqliteConnection final : public MaskingConnection {
 public:
  explicit SqliteConnection(UniqueDb db) : db_(std::move(db)) {
    dbmsName_ = "SQLite";
    engine_ = kEmbeddedSqlite;
  }

  ~SqliteConnection() override {
    statements_.Clear();
    // An open transaction is lost with the connection, as a broken connection loses it.
    sqlite3_exec(db_.get(), "ROLLBACK", nullptr, nullptr, nullptr);
  }

  int Begin() { return Exec("BEGIN"); }

  int ExecuteImmediate(std::string_view statement) override {
    ForgetLastCall();
    Translated t = Translate(statement, kEmbeddedSqlite.engine);
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db_.get(), t.text.c_str(), static_cast<int>(t.text.size()), &raw,
                                nullptr);
    UniqueStmt stmt(raw);
    if (rc != SQLITE_OK) return Code(db_.get(), rc, diagnostic_);
    while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) {
    }
    return Settle(rc == SQLITE_DONE ? 0 : Code(db_.get(), rc, diagnostic_));
  }

  int Commit() override { return EndTransaction("COMMIT"); }
  int Rollback() override { return EndTransaction("ROLLBACK"); }

 private:
  int ExecuteBound(std::string_view statement, const HostVars& hosts) override {
    ForgetLastCall();
    sqlite3_stmt* stmt = nullptr;
    int code = Prepare(statement, hosts, stmt);
    if (code != 0) return code;
    int rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) rc = SQLITE_DONE;  // no statement of the system returns rows here
    code = rc == SQLITE_DONE ? 0 : Code(db_.get(), rc, diagnostic_);
    Finish(stmt);
    if (code == 0 && CountsRows(statement)) {
      rows_ = sqlite3_changes(db_.get());
      if (rows_ == 0) code = kSqlNotFound;
    }
    return Settle(code);
  }

  int SelectBound(std::string_view statement, const HostVars& hosts, std::string& out,
                  std::size_t outBufferSize) override {
    ForgetLastCall();
    sqlite3_stmt* stmt = nullptr;
    int code = Prepare(statement, hosts, stmt);
    if (code != 0) return code;
    int rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW && sqlite3_column_type(stmt, 0) == SQLITE_NULL) {
      code = kSqlNullFetched;
    } else if (rc == SQLITE_ROW) {
      std::string_view value = TextArg(sqlite3_column_value(stmt, 0));
      out.assign(value.substr(0, outBufferSize > 0 ? outBufferSize - 1 : 0));
      code = 0;
    } else {
      code = rc == SQLITE_DONE ? kSqlNotFound : Code(db_.get(), rc, diagnostic_);
    }
    Finish(stmt);
    return Settle(code);
  }

  int SelectRowsBound(std::string_view statement, const HostVars& hosts, std::size_t maxRows,
                      std::vector<std::vector<std::string>>& rows) override {
    ForgetLastCall();
    rows.clear();
    sqlite3_stmt* stmt = nullptr;
    int code = Prepare(statement, hosts, stmt);
    if (code != 0) return code;
    const int columns = sqlite3_column_count(stmt);
    int rc = SQLITE_DONE;
    while (rows.size() < maxRows && (rc = sqlite3_step(stmt)) == SQLITE_ROW) {
      std::vector<std::string>& row = rows.emplace_back();
      for (int column = 0; column < columns; ++column) {
        row.emplace_back(TextArg(sqlite3_column_value(stmt, column)));
      }
    }
    code = rc == SQLITE_ROW || rc == SQLITE_DONE ? 0 : Code(db_.get(), rc, diagnostic_);
    if (code != 0) rows.clear();
    Finish(stmt);
    return Settle(code);
  }

  int Exec(const char* sql) {
    int rc = sqlite3_exec(db_.get(), sql, nullptr, nullptr, nullptr);
    return rc == SQLITE_OK ? 0 : Code(db_.get(), rc, diagnostic_);
  }

  int EndTransaction(const char* sql) {
    ForgetLastCall();
    int code = Exec(sql);
    // The next transaction's BEGIN fails as well after a failed COMMIT; what is reported is
    // why the COMMIT failed.
    Diagnostic ended = diagnostic_;
    int begin = Begin();
    if (code != 0) diagnostic_ = std::move(ended);
    return code != 0 ? code : begin;
  }

  // Some errors (a full disk, for one) make SQLite roll the whole transaction back; the
  // connection then goes on in a new one, as every connection works in an open transaction.
  // A statement that succeeded leaves the transaction as it was.
  int Settle(int code) {
    if (code != 0 && code != kSqlNotFound && sqlite3_get_autocommit(db_.get()) != 0) Begin();
    return code;
  }

  // Ends a run of a statement. The texts were bound without a copy (they stay put until the
  // statement has run), so no binding may outlive the run.
  static void Finish(sqlite3_stmt* stmt) {
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
  }

  // Finds or prepares the statement and binds its hosts.
  int Prepare(std::string_view statement, const HostVars& hosts, sqlite3_stmt*& out) {
    Prepared* found = statements_.Find(statement);
    if (found == nullptr) {
      Prepared prepared;
      prepared.translated = Translate(statement, kEmbeddedSqlite.engine);
      const std::string& text = prepared.translated.text;
      sqlite3_stmt* raw = nullptr;
      int rc =
          sqlite3_prepare_v2(db_.get(), text.c_str(), static_cast<int>(text.size()), &raw, nullptr);
      prepared.stmt.reset(raw);
      if (rc != SQLITE_OK) return Code(db_.get(), rc, diagnostic_);
      found = &statements_.Insert(statement, std::move(prepared));
    }
    sqlite3_stmt* stmt = found->stmt.get();
    const std::vector<Param>& params = found->translated.params;
    for (std::size_t i = 0; i < params.size(); ++i) {
      int index = static_cast<int>(i) + 1;
      const Param& param = params[i];
      if (param.host < 0 || static_cast<std::size_t>(param.host) >= hosts.size()) {
        sqlite3_clear_bindings(stmt);
        return kSqlHostMissing;
      }
      const HostVar& host = hosts[static_cast<std::size_t>(param.host)];
      bool null = param.indicator >= 0 &&
                  static_cast<std::size_t>(param.indicator) < hosts.size() &&
                  hosts[static_cast<std::size_t>(param.indicator)].value < 0;
      int rc = SQLITE_OK;
      if (host.kind == HostVar::Kind::kText) {
        null = null || host.text.empty();
        rc = null ? sqlite3_bind_null(stmt, index)
                  // A length of -1 tells SQLite that the text ends in a NUL, which spares it
                  // a terminated copy where it needs one.
                  : sqlite3_bind_text(stmt, index, host.text.data(),
                                      host.nulTerminated ? -1 : static_cast<int>(host.text.size()),
                                      SQLITE_STATIC);
      } else {
        rc = null ? sqlite3_bind_null(stmt, index) : sqlite3_bind_int(stmt, index, host.value);
      }
      if (rc != SQLITE_OK) {
        sqlite3_clear_bindings(stmt);
        return Code(db_.get(), rc, diagnostic_);
      }
    }
    out = stmt;
    return 0;
  }

  struct Prepared {
    Translated translated;
    UniqueStmt stmt;
  };

  UniqueDb db_;
  StatementCache<Prepared> statements_;
};

class SqliteBackend final : public Backend {
 public:
  explicit SqliteBackend(std::string path) : path_(std::move(path)) {}

  bool NeedsLogin() const override { return false; }

  std::string DescribeTarget(const Login&) const override {
    std::string target = " zur SQLite-Datei '" + path_ + "' (LADOMAT_DB)";
    const support::FileStatus status = support::CurrentEnv().Examine(path_);
    if (status.error != 0 || status.kind == support::FileKind::kNone) {
      target += ": " + support::SystemErrorText(status.error != 0 ? status.error : ENOENT);
    }
    return target;
  }

  int Connect(const Login&, std::unique_ptr<Connection>& connection) override {
    sqlite3* raw = nullptr;
    // One thread uses a connection: SQLite's own locking of it would only cost time.
    int rc =
        sqlite3_open_v2(path_.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    UniqueDb db(raw);
    if (rc != SQLITE_OK) return Code(nullptr, rc, diagnostic_);
    sqlite3_extended_result_codes(db.get(), 1);
    sqlite3_busy_timeout(db.get(), 5000);
    constexpr int kText = SQLITE_UTF8;
    sqlite3_create_function(db.get(), "TO_DATE", 2, kText | SQLITE_DETERMINISTIC, nullptr, ToDate,
                            nullptr, nullptr);
    sqlite3_create_function(db.get(), "TO_CHAR", 2, kText | SQLITE_DETERMINISTIC, nullptr, ToChar,
                            nullptr, nullptr);
    sqlite3_create_function(db.get(), "SYSDATE", 0, kText, nullptr, Sysdate, nullptr, nullptr);
    // A file that is no database shows on the first read, not at the open.
    rc = sqlite3_exec(db.get(), "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return Code(db.get(), rc, diagnostic_);
    auto result = std::make_unique<SqliteConnection>(std::move(db));
    int code = result->Begin();
    if (code != 0) {
      diagnostic_ = result->LastDiagnostic();
      return code;
    }
    connection = std::move(result);
    return 0;
  }

 private:
  std::string path_;
};

}  // namespace

std::unique_ptr<Backend> MakeSqliteBackend(std::string path) {
  return std::make_unique<SqliteBackend>(std::move(path));
}

}  // namespace db
