#include "db/Odbc.h"

#ifdef _WIN32
#include <windows.h>
#endif
#include <odbcinst.h>
#include <sql.h>
#include <sqlext.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "db/Engine.h"
#include "db/ErrorMap.h"
#include "db/FoundRows.h"
#include "db/SecretMask.h"
#include "db/StatementCache.h"
#include "db/Translate.h"
#include "support/Secure.h"
#include "support/Text.h"

namespace db {
namespace {

// One ODBC handle of type kType, freed when its owner goes.
template <SQLSMALLINT kType>
class Handle {
 public:
  Handle() = default;
  ~Handle() { Reset(); }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;

  SQLRETURN Allocate(SQLHANDLE parent) {
    Reset();
    return SQLAllocHandle(kType, parent, &handle_);
  }
  void Reset() {
    if (handle_ != SQL_NULL_HANDLE) SQLFreeHandle(kType, handle_);
    handle_ = SQL_NULL_HANDLE;
  }
  SQLHANDLE get() const { return handle_; }
  explicit operator bool() const { return handle_ != SQL_NULL_HANDLE; }

 private:
  SQLHANDLE handle_ = SQL_NULL_HANDLE;
};

using EnvHandle = Handle<SQL_HANDLE_ENV>;
using DbcHandle = Handle<SQL_HANDLE_DBC>;
using StmtHandle = Handle<SQL_HANDLE_STMT>;

// Drivers and the driver manager put their names in brackets before the engine's message
// ("[unixODBC][ma-3.1.15]Access denied ...", "[Oracle][ODBC][Ora]ORA-01017: ...").
std::string_view StripVendorPrefixes(std::string_view message) {
  while (!message.empty() && message.front() == '[') {
    std::size_t close = message.find(']');
    if (close == std::string_view::npos) break;
    message.remove_prefix(close + 1);
  }
  return message;
}

// The one way into ODBC's results: every call's return passes here. Success gives 0, and so
// does success with information; SQL_NO_DATA gives 1403 (no row fetched, no row updated or
// deleted). Either fails, though, when a diagnostic record that comes with it carries an error
// of the error table (RefusalCode: MariaDB's driver reports a value that strict mode refuses,
// "Data truncated", as information, the statement having done nothing). A failure gives the
// Oracle number of the first diagnostic record of the handle, or ORA-03114 where there is
// none: a driver that reports nothing has lost its connection or never had one. Before the
// connection has told its DBMS name, the driver's message prefixes decide which engine
// reported the failure.
struct Checker {
  SQLSMALLINT handleType;
  SQLHANDLE handle;
  EngineDescription engine;
  bool engineKnown;
  Diagnostic* diagnostic;  // receives what the driver said of a failure

  int operator()(SQLRETURN rc) const {
    if (rc == SQL_SUCCESS) return kSqlOk;
    if (rc == SQL_SUCCESS_WITH_INFO || rc == SQL_NO_DATA) {
      const int refused = RefusalAmongRecords();
      if (refused < 0) return refused;
      return rc == SQL_NO_DATA ? kSqlNotFound : kSqlOk;
    }
    if (rc == SQL_INVALID_HANDLE || !Read(1)) {
      *diagnostic = Diagnostic{};
      return kSqlNotConnected;
    }
    int code = OracleCode(Error());
    return code < 0 ? code : kSqlNotConnected;
  }

 private:
  // The most diagnostic records of one call that are looked at for a refusal.
  static constexpr SQLSMALLINT kMostRecords = 32;

  // Reads diagnostic record number into *diagnostic; false when there is none.
  bool Read(SQLSMALLINT number) const {
    if (handle == SQL_NULL_HANDLE) return false;
    SQLCHAR state[6] = {0};
    SQLINTEGER native = 0;
    SQLCHAR message[1024] = {0};
    SQLSMALLINT length = 0;
    if (!SQL_SUCCEEDED(SQLGetDiagRec(handleType, handle, number, state, &native, message,
                                     static_cast<SQLSMALLINT>(sizeof message), &length))) {
      return false;
    }
    *diagnostic =
        Diagnostic{std::string(reinterpret_cast<const char*>(state)), static_cast<long>(native),
                   std::string(reinterpret_cast<const char*>(message))};
    return true;
  }

  // The record in *diagnostic as the error table reads it.
  EngineError Error() const {
    const std::string_view full = diagnostic->message;
    const std::string_view text = StripVendorPrefixes(full);
    const EngineDescription reporter =
        engineKnown ? engine : EngineFromPrefixes(full.substr(0, full.size() - text.size()));
    return EngineError{reporter.errors, diagnostic->native, diagnostic->sqlState, text};
  }

  // The Oracle number of the first record that carries an error of the table, which
  // *diagnostic then holds; 0 when none does, *diagnostic as it was.
  int RefusalAmongRecords() const {
    const Diagnostic before = *diagnostic;
    for (SQLSMALLINT number = 1; number <= kMostRecords && Read(number); ++number) {
      const int code = RefusalCode(Error());
      if (code < 0) return code;
    }
    *diagnostic = before;
    return 0;
  }
};

// Appends a value of a connection string to text, braced where ODBC would otherwise read
// part of it as the next attribute: "{...}" with every "}" doubled. Appends in place, so that
// no temporary text holds a copy of the password.
void AppendConnectValue(std::string& text, std::string_view value) {
  bool braced = value.find_first_of(";{}=[]()?*!@,") != std::string_view::npos ||
                (!value.empty() && (value.front() == ' ' || value.back() == ' '));
  if (!braced) {
    text.append(value);
    return;
  }
  text.push_back('{');
  for (char c : value) {
    text.push_back(c);
    if (c == '}') text.push_back('}');
  }
  text.push_back('}');
}

// The most characters that AppendConnectValue appends for value.
std::size_t ConnectValueRoom(std::string_view value) { return 2 * value.size() + 2; }

// One bound "?" of a prepared statement. A text is bound where the caller holds it; as the
// system runs its statements with the same record from line to line, the text stays where
// it is, and a run only sets its length. The "?" is bound again only when its text has moved,
// outgrows the declared size or is of another kind. An integer is bound to the slot here.
struct BoundParam {
  bool bound = false;
  HostVar::Kind kind = HostVar::Kind::kText;
  const char* boundAt = nullptr;  // where the text was bound
  std::size_t columnSize = 0;     // the declared size of the text
  SQLINTEGER value = 0;
  SQLLEN indicator = 0;
};

// A statement prepared once on its connection, with the storage of its parameters.
struct Prepared {
  StmtHandle stmt;
  Translated translated;
  bool countsRows = false;
  std::vector<BoundParam> params;
};

class OdbcConnection : public MaskingConnection {
 public:
  ~OdbcConnection() override {
    statements_.Clear();
    if (connected_) {
      // An open transaction is given up, never committed behind the caller's back.
      (void)Check(SQL_HANDLE_DBC, dbc_.get())(SQLEndTran(SQL_HANDLE_DBC, dbc_.get(), SQL_ROLLBACK));
      (void)Check(SQL_HANDLE_DBC, dbc_.get())(SQLDisconnect(dbc_.get()));
    }
  }

  int Open(const Login& login) {
    int rc = Check(SQL_HANDLE_ENV, SQL_NULL_HANDLE)(env_.Allocate(SQL_NULL_HANDLE));
    if (rc != kSqlOk) return rc;
    rc = Check(SQL_HANDLE_ENV, env_.get())(SQLSetEnvAttr(
        env_.get(), SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0));
    if (rc != kSqlOk) return rc;
    rc = Check(SQL_HANDLE_ENV, env_.get())(dbc_.Allocate(env_.get()));
    if (rc != kSqlOk) return rc;

    rc = DriverConnect(login, {});
    if (rc != kSqlOk) return rc;

    SQLCHAR name[256] = {0};
    SQLSMALLINT nameLength = 0;
    rc = Check(SQL_HANDLE_DBC, dbc_.get())(SQLGetInfo(
        dbc_.get(), SQL_DBMS_NAME, name, static_cast<SQLSMALLINT>(sizeof name), &nameLength));
    if (rc != kSqlOk) return rc;
    dbmsName_ = reinterpret_cast<const char*>(name);
    engine_ = EngineFromDbmsName(dbmsName_);
    engineKnown_ = true;
    if (engine_.engine == Engine::kMariaDb) {
      rc = EnsureFoundRows(login);
      if (rc != kSqlOk) return rc;
    }

    return Check(SQL_HANDLE_DBC, dbc_.get())(SQLSetConnectAttr(
        dbc_.get(), SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_OFF), 0));
  }

  int ExecuteImmediate(std::string_view statement) override {
    ForgetLastCall();
    if (!connected_) return kSqlNotConnected;
    StmtHandle stmt;
    int rc = Check(SQL_HANDLE_DBC, dbc_.get())(stmt.Allocate(dbc_.get()));
    if (rc != kSqlOk) return rc;
    Translated translated = Translate(statement, engine_.engine);
    if (!translated.params.empty() || translated.into >= 0) return kSqlHostMissing;
    return Check(SQL_HANDLE_STMT, stmt.get())(
        SQLExecDirect(stmt.get(), reinterpret_cast<SQLCHAR*>(translated.text.data()),
                      static_cast<SQLINTEGER>(translated.text.size())));
  }

  int Commit() override { return EndTransaction(SQL_COMMIT); }
  int Rollback() override { return EndTransaction(SQL_ROLLBACK); }

 private:
  // Forgets the words of the call before, prepares the statement (once per connection),
  // binds the hosts and executes it. prepared is left nullptr when the statement did not
  // prepare; otherwise the caller closes its cursor.
  int PrepareAndExecute(std::string_view statement, const HostVars& hosts, Prepared*& prepared) {
    ForgetLastCall();
    prepared = nullptr;
    int rc = Prepare(statement, prepared);
    if (rc != kSqlOk) return rc;
    rc = Bind(*prepared, hosts);
    if (rc != kSqlOk) return rc;
    return Check(SQL_HANDLE_STMT, prepared->stmt.get())(SQLExecute(prepared->stmt.get()));
  }

  int ExecuteBound(std::string_view statement, const HostVars& hosts) override {
    Prepared* prepared = nullptr;
    int rc = PrepareAndExecute(statement, hosts, prepared);
    if (prepared == nullptr) return rc;
    const Checker check = Check(SQL_HANDLE_STMT, prepared->stmt.get());
    if (rc == kSqlOk && prepared->countsRows) {
      SQLLEN rows = 0;
      rc = check(SQLRowCount(prepared->stmt.get(), &rows));
      if (rc == kSqlOk) rows_ = rows > 0 ? static_cast<long>(rows) : 0;
      if (rc == kSqlOk && rows == 0) rc = kSqlNotFound;
    }
    // An INSERT, UPDATE or DELETE leaves no cursor to close.
    if (!prepared->countsRows) CloseCursor(*prepared);
    return rc;
  }

  int SelectBound(std::string_view statement, const HostVars& hosts, std::string& out,
                  std::size_t outBufferSize) override {
    Prepared* prepared = nullptr;
    int rc = PrepareAndExecute(statement, hosts, prepared);
    if (prepared == nullptr) return rc;
    SQLHSTMT stmt = prepared->stmt.get();
    const Checker check = Check(SQL_HANDLE_STMT, stmt);
    if (rc == kSqlOk) rc = check(SQLFetch(stmt));
    if (rc == kSqlOk) {
      // The buffer of the host: what does not fit is cut off.
      std::string value(std::max<std::size_t>(outBufferSize, 1), '\0');
      SQLLEN indicator = 0;
      rc = check(SQLGetData(stmt, 1, SQL_C_CHAR, value.data(), static_cast<SQLLEN>(value.size()),
                            &indicator));
      if (rc == kSqlOk && indicator == SQL_NULL_DATA) rc = kSqlNullFetched;
      if (rc == kSqlOk) {
        value.resize(value.find('\0'));
        out = std::move(value);
      }
    }
    CloseCursor(*prepared);
    return rc;
  }

  int SelectRowsBound(std::string_view statement, const HostVars& hosts, std::size_t maxRows,
                      std::vector<std::vector<std::string>>& rows) override {
    rows.clear();
    Prepared* prepared = nullptr;
    int rc = PrepareAndExecute(statement, hosts, prepared);
    if (prepared == nullptr) return rc;
    SQLHSTMT stmt = prepared->stmt.get();
    const Checker check = Check(SQL_HANDLE_STMT, stmt);
    SQLSMALLINT columns = 0;
    if (rc == kSqlOk) rc = check(SQLNumResultCols(stmt, &columns));
    while (rc == kSqlOk && rows.size() < maxRows) {
      rc = check(SQLFetch(stmt));
      if (rc != kSqlOk) break;
      std::vector<std::string>& row = rows.emplace_back();
      for (SQLUSMALLINT column = 1; rc == kSqlOk && column <= columns; ++column) {
        rc = ColumnText(stmt, check, column, row.emplace_back());
      }
    }
    if (rc == kSqlNotFound) rc = kSqlOk;  // past the last row
    if (rc != kSqlOk) rows.clear();
    CloseCursor(*prepared);
    return rc;
  }

  // The text of a column of the fetched row, read piece by piece whatever its length; NULL
  // gives an empty text.
  static int ColumnText(SQLHSTMT stmt, const Checker& check, SQLUSMALLINT column,
                        std::string& text) {
    std::array<char, 256> piece{};
    for (;;) {
      SQLLEN indicator = 0;
      const SQLRETURN got = SQLGetData(stmt, column, SQL_C_CHAR, piece.data(),
                                       static_cast<SQLLEN>(piece.size()), &indicator);
      if (got == SQL_NO_DATA) return kSqlOk;  // the whole value was read before
      const int rc = check(got);
      if (rc != kSqlOk || indicator == SQL_NULL_DATA) return rc;
      // A piece that filled the buffer leaves its terminator in the last place, and more to
      // read where the driver says so (01004, a length beyond the buffer or none known).
      const bool more = got == SQL_SUCCESS_WITH_INFO &&
                        (indicator == SQL_NO_TOTAL || indicator >= static_cast<SQLLEN>(piece.size()));
      const std::size_t length =
          more ? piece.size() - 1 : std::min(static_cast<std::size_t>(indicator), piece.size() - 1);
      text.append(piece.data(), length);
      if (!more) return kSqlOk;
    }
  }

  Checker Check(SQLSMALLINT type, SQLHANDLE handle) {
    return Checker{type, handle, engine_, engineKnown_, &diagnostic_};
  }

  // Connects to the data source with the login, attribute appended to the connection text.
  int DriverConnect(const Login& login, std::string_view attribute) {
    // The text holds the password: it is never logged and is wiped after use. Its buffer is
    // reserved whole beforehand, so that no growing leaves a copy behind in freed memory.
    std::string text;
    text.reserve(sizeof "DSN=;UID=;PWD=" + ConnectValueRoom(login.service) +
                 ConnectValueRoom(login.user) + ConnectValueRoom(login.password) +
                 attribute.size());
    text += "DSN=";
    AppendConnectValue(text, login.service);
    text += ";UID=";
    AppendConnectValue(text, login.user);
    text += ";PWD=";
    AppendConnectValue(text, login.password);
    text += attribute;
    SQLSMALLINT outLength = 0;
    SQLRETURN connectRc =
        SQLDriverConnect(dbc_.get(), nullptr, reinterpret_cast<SQLCHAR*>(text.data()),
                         static_cast<SQLSMALLINT>(std::min<std::size_t>(text.size(), INT16_MAX)),
                         nullptr, 0, &outLength, SQL_DRIVER_NOPROMPT);
    support::SecureWipe(text);
    int rc = Check(SQL_HANDLE_DBC, dbc_.get())(connectRc);
    if (rc == kSqlNotFound) rc = kSqlNotConnected;  // SQL_NO_DATA: a dialog cancelled
    if (rc == kSqlOk) connected_ = true;
    return rc;
  }

  // MariaDB and MySQL must report the rows an UPDATE matched: where the data source does not
  // ask for that, the connection is made again with its options and found rows; where that
  // cannot be ensured, the connect fails.
  int EnsureFoundRows(const Login& login) {
    SQLCHAR driver[256] = {0};
    SQLSMALLINT driverLength = 0;
    int rc = Check(SQL_HANDLE_DBC,
                   dbc_.get())(SQLGetInfo(dbc_.get(), SQL_DRIVER_NAME, driver,
                                          static_cast<SQLSMALLINT>(sizeof driver), &driverLength));
    if (rc != kSqlOk) return rc;
    FoundRowsPlan plan =
        PlanFoundRows(reinterpret_cast<const char*>(driver), ReadDataSource(login.service));
    if (plan.action == FoundRowsPlan::Action::kCounted) return kSqlOk;
    if (plan.action == FoundRowsPlan::Action::kReconnect) {
      (void)Check(SQL_HANDLE_DBC, dbc_.get())(SQLDisconnect(dbc_.get()));
      connected_ = false;
      return DriverConnect(login, plan.attribute);
    }
    diagnostic_ = Diagnostic{"", 0, plan.reason};
    return kFoundRowsNotEnsured;
  }

  // The data source's entries, as the ODBC installer reads them (odbc.ini of unixODBC, the
  // registry on Windows: user data sources, then system ones), with the values of those that
  // decide found rows and the driver's other flags (the password is never read).
  static DataSourceOptions ReadDataSource(const std::string& name) {
    auto entry = [&name](const char* key) {
      char value[256] = {0};
      int length = SQLGetPrivateProfileString(name.c_str(), key, "", value,
                                              static_cast<int>(sizeof value), "odbc.ini");
      return length > 0 ? std::string(value, std::min<std::size_t>(static_cast<std::size_t>(length),
                                                                   sizeof value - 1))
                        : std::string();
    };
    DataSourceOptions options;
    options.readable = !entry("Driver").empty();
    if (!options.readable) return options;
    // Without an entry name the installer lists the names of the section, each ended by a NUL.
    // A list that fills the buffer may have lost names at its end: it is read again into a
    // larger one, and one that never fits leaves the data source unreadable.
    constexpr std::size_t kLongestName = 256;
    for (std::size_t size = 4096; size <= 262144; size *= 4) {
      std::vector<char> names(size, '\0');
      const int length = SQLGetPrivateProfileString(name.c_str(), nullptr, "", names.data(),
                                                    static_cast<int>(size), "odbc.ini");
      if (length < 0 || static_cast<std::size_t>(length) + kLongestName >= size) continue;
      const std::string_view list(names.data(), static_cast<std::size_t>(length));
      for (std::size_t at = 0; at < list.size();) {
        std::size_t end = list.find('\0', at);
        if (end == std::string_view::npos) end = list.size();
        const std::string key(list.substr(at, end - at));
        if (!key.empty()) {
          options.entries.emplace_back(key, DecidesFlags(key) ? entry(key.c_str()) : "");
        }
        at = end + 1;
      }
      // The list holds the entry that named the driver, or it is not the data source's.
      options.readable =
          std::any_of(options.entries.begin(), options.entries.end(),
                      [](const auto& e) { return support::Uppercased(e.first) == "DRIVER"; });
      return options;
    }
    options.readable = false;
    return options;
  }

  int EndTransaction(SQLSMALLINT completion) {
    ForgetLastCall();
    if (!connected_) return kSqlNotConnected;
    return Check(SQL_HANDLE_DBC, dbc_.get())(SQLEndTran(SQL_HANDLE_DBC, dbc_.get(), completion));
  }

  // The prepared form of statement, made on first use; a text that fails to prepare is
  // not kept, so that it is prepared anew next time.
  int Prepare(std::string_view statement, Prepared*& prepared) {
    if (!connected_) return kSqlNotConnected;
    if (std::unique_ptr<Prepared>* found = statements_.Find(statement)) {
      prepared = found->get();
      return kSqlOk;
    }
    auto entry = std::make_unique<Prepared>();
    int rc = Check(SQL_HANDLE_DBC, dbc_.get())(entry->stmt.Allocate(dbc_.get()));
    if (rc != kSqlOk) return rc;
    entry->translated = Translate(statement, engine_.engine);
    entry->countsRows = CountsRows(statement);
    rc = Check(SQL_HANDLE_STMT, entry->stmt.get())(
        SQLPrepare(entry->stmt.get(), reinterpret_cast<SQLCHAR*>(entry->translated.text.data()),
                   static_cast<SQLINTEGER>(entry->translated.text.size())));
    if (rc != kSqlOk) return rc;
    entry->params.resize(entry->translated.params.size());
    prepared = entry.get();
    statements_.Insert(statement, std::move(entry));
    return kSqlOk;
  }

  // Fills every "?" of the statement from its host: a text as VARCHAR of the host's declared
  // length, NULL when empty; an integer as INTEGER. Either is NULL when its indicator host
  // holds a negative value.
  int Bind(Prepared& prepared, const HostVars& hosts) {
    const std::vector<Param>& params = prepared.translated.params;
    const Checker check = Check(SQL_HANDLE_STMT, prepared.stmt.get());
    for (std::size_t i = 0; i < params.size(); ++i) {
      const Param& param = params[i];
      if (param.host < 0 || static_cast<std::size_t>(param.host) >= hosts.size() ||
          (param.indicator >= 0 && static_cast<std::size_t>(param.indicator) >= hosts.size())) {
        return kSqlHostMissing;
      }
      const HostVar& host = hosts[param.host];
      const bool null = param.indicator >= 0 && hosts[param.indicator].value < 0;
      BoundParam& slot = prepared.params[i];
      const SQLUSMALLINT number = static_cast<SQLUSMALLINT>(i + 1);
      if (host.kind == HostVar::Kind::kText) {
        static char empty = '\0';
        const char* at = host.text.empty() ? &empty : host.text.data();
        const std::size_t size = std::max<std::size_t>(
            {host.bufferSize > 0 ? host.bufferSize - 1 : 0, host.text.size(), 1});
        if (!slot.bound || slot.kind != HostVar::Kind::kText || slot.boundAt != at ||
            slot.columnSize < size) {
          slot.kind = HostVar::Kind::kText;
          slot.boundAt = at;
          slot.columnSize = size;
          // The driver only reads the text, whatever the pointer's type says.
          int code = check(SQLBindParameter(prepared.stmt.get(), number, SQL_PARAM_INPUT,
                                            SQL_C_CHAR, SQL_VARCHAR, size, 0, const_cast<char*>(at),
                                            static_cast<SQLLEN>(size), &slot.indicator));
          slot.bound = code == kSqlOk;
          if (code != kSqlOk) return code;
        }
        slot.indicator =
            null || host.text.empty() ? SQL_NULL_DATA : static_cast<SQLLEN>(host.text.size());
      } else {
        if (!slot.bound || slot.kind != HostVar::Kind::kInt) {
          slot.kind = HostVar::Kind::kInt;
          int code =
              check(SQLBindParameter(prepared.stmt.get(), number, SQL_PARAM_INPUT, SQL_C_SLONG,
                                     SQL_INTEGER, 0, 0, &slot.value, 0, &slot.indicator));
          slot.bound = code == kSqlOk;
          if (code != kSqlOk) return code;
        }
        slot.value = host.value;
        slot.indicator = null ? SQL_NULL_DATA : 0;
      }
    }
    return kSqlOk;
  }

  // Closes the cursor of a statement that produced one; the result does not matter.
  void CloseCursor(Prepared& prepared) {
    (void)Check(SQL_HANDLE_STMT, prepared.stmt.get())(SQLFreeStmt(prepared.stmt.get(), SQL_CLOSE));
  }

  EnvHandle env_;
  DbcHandle dbc_;
  bool connected_ = false;
  bool engineKnown_ = false;  // engine_ holds what the DBMS name tells
  StatementCache<std::unique_ptr<Prepared>> statements_;
};

class OdbcBackend : public Backend {
 public:
  int Connect(const Login& login, std::unique_ptr<Connection>& connection) override {
    auto opened = std::make_unique<OdbcConnection>();
    int rc = opened->Open(login);
    if (rc != kSqlOk) {
      diagnostic_ = opened->LastDiagnostic();
      return rc;
    }
    connection = std::move(opened);
    return kSqlOk;
  }
};

}  // namespace

std::unique_ptr<Backend> MakeOdbcBackend() { return std::make_unique<OdbcBackend>(); }

}  // namespace db
