// Benchmark of the 20P import against a minimal hand-written loop that sends the same
// statements (bench_sqlite_loop, bench_odbc_loop), on the same data:
//
//   ladomat_bench <records> [--odbc] [--runs N]
//
// A file of <records> 20P records; a table that holds 90% of its keys (with another M20Ofb)
// and 10% stale rows that the sweep deletes. Program and loop run alternately, each from the
// same starting table, as separate processes; the medians of their wall times, the ratio
// loop time / program time (above 1 the program is faster), the client CPU per record and
// the program's peak memory are printed. Both must leave the same table. A benchmark, not a
// test: it fails only when a run fails or the tables differ.
//
//   ladomat_bench --log [runs] [--runs N]
//
// times ladomat_check --log instead, on logs of <runs> runs (default 40,000), the file types
// in turn: whole runs with their summary lines, and runs that have none (every run killed),
// untagged and with LADOMAT_LOG_TAG's tags. The report reads a log in one pass whatever its
// runs look like, so the three take about as long.
//
// BENCH_PREFIX runs the programs measured under another command, e.g. a profiler.
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "import/Importers.h"
#include "tests/common/MariaDbServer.h"
#include "tests/common/Testing.h"
#include "tests/common/WorkTree.h"

namespace fs = std::filesystem;
using testing_support::BinaryDir;

namespace {

struct Measure {
  double seconds = 0;
  double cpuSeconds = 0;  // user and system time of the process
  long peakKb = 0;
  int exitCode = -1;
};

// Runs argv in dir with the environment additions; waits and measures.
Measure Spawn(const std::vector<std::string>& argv, const std::string& dir,
              const std::map<std::string, std::string>& env) {
  Measure m;
  // What this process printed so far must not go out a second time from the child.
  std::fflush(stdout);
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = fork();
  if (pid == 0) {
    if (chdir(dir.c_str()) != 0) _exit(127);
    for (const auto& [name, value] : env) setenv(name.c_str(), value.c_str(), 1);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    if (std::freopen("/dev/null", "w", stdout) == nullptr) _exit(127);
    execv(args[0], args.data());
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  m.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  m.cpuSeconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                 static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
  m.peakKb = usage.ru_maxrss;
  m.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return m;
}

std::string Field(const std::string& text, std::size_t width) {
  std::string field = text;
  field.resize(width, ' ');
  return field;
}

// Record i: key T<i>, M20Ofb i % 10000; 271 characters and the line break.
std::string Record(long i) {
  char key[24], ofb[24];
  std::snprintf(key, sizeof key, "T%08ld", i);
  std::snprintf(ofb, sizeof ofb, "%04ld", i % 10000);
  return Field(key, 255) + "01" + "A" + "12345" + "0600" + ofb + "\n";
}

std::string SeedValues(long i, bool stale) {
  char row[96];
  std::snprintf(row, sizeof row, "('%c%08ld','01','A','12345','0600','9999','2020-01-01 00:00:00')",
                stale ? 'S' : 'T', i);
  return row;
}

// The seed rows as INSERT statements of 1000 rows each.
std::string SeedSql(long records, const std::string& table) {
  std::string sql;
  const long kept = records * 9 / 10, stale = records / 10;
  long n = 0;
  auto add = [&](long i, bool isStale) {
    sql += (n % 1000 == 0 ? (n ? ";\ninsert into " : "insert into ") + table +
                                " (M20Trm,M20Sch,M20Tg1,M20Zz2,M20Ofv,M20Ofb,M20Dat) values "
                          : std::string(","));
    sql += SeedValues(i, isStale);
    ++n;
  };
  for (long i = 0; i < kept; ++i) add(i, false);
  for (long i = 0; i < stale; ++i) add(i, true);
  if (n) sql += ";\n";
  return sql;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// The key and value columns of every row, in order, folded into one number, and the count.
std::string SqliteDigest(const std::string& path) {
  sqlite3* db = nullptr;
  sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* stmt = nullptr;
  sqlite3_prepare_v2(db,
                     "select count(*), sum(length(M20Trm||M20Sch||M20Tg1||M20Zz2||M20Ofv||M20Ofb)"
                     " * 1.0), sum(cast(M20Ofb as integer)), min(M20Dat) > '2000' "
                     "from MGSST20P",
                     -1, &stmt, nullptr);
  std::string digest;
  if (sqlite3_step(stmt) == SQLITE_ROW) {
    for (int c = 0; c < 4; ++c) {
      const unsigned char* text = sqlite3_column_text(stmt, c);
      digest += std::string(text ? reinterpret_cast<const char*>(text) : "NULL") + " ";
    }
  }
  sqlite3_finalize(stmt);
  sqlite3_close(db);
  return digest;
}

struct Engine {
  std::function<void()> reset;           // back to the seed table
  std::function<std::string()> digest;   // of the table as the last run left it
  std::vector<std::string> loopCommand;  // the minimal loop, before the file argument
  std::map<std::string, std::string> env;
};

// BENCH_PREFIX: a command that runs the programs measured, for profiling them
// ("/usr/bin/valgrind --tool=callgrind"); blanks separate its words.
std::vector<std::string> Prefix() {
  std::vector<std::string> prefix;
  if (const char* text = std::getenv("BENCH_PREFIX")) {
    std::string word;
    for (const char* c = text;; ++c) {
      if (*c == ' ' || *c == '\0') {
        if (!word.empty()) prefix.push_back(word);
        word.clear();
        if (*c == '\0') break;
      } else {
        word += *c;
      }
    }
  }
  return prefix;
}

// ---- ladomat_check --log ----

enum class LogShape { kWhole, kUnended, kUnendedTagged };

// A log of count runs of the program, one a minute, the file types in turn; each run's lines
// as the program writes them for a delivery imported, or for a run killed while it waited for
// its database (no summary line).
std::string BenchLog(long count, LogShape shape) {
  const std::span<const import::RegisteredType> types = import::FileTypes();
  std::string log;
  log.reserve(static_cast<std::size_t>(count) * 700);
  const std::time_t first = 1767225600;  // 2026-01-01 00:00:00 UTC
  for (long i = 0; i < count; ++i) {
    const std::string type(types[static_cast<std::size_t>(i) % types.size()].code());
    const std::string pid = std::to_string(10000 + i);
    const std::time_t at = first + static_cast<std::time_t>(i) * 60;
    std::tm utc{};
    gmtime_r(&at, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S ", &utc);
    const std::string line = std::string(stamp) +
                             (shape == LogShape::kUnendedTagged ? "[" + type + " " + pid + "] " : "");
    const std::string source = "E:\\Import\\lieferung" + std::to_string(i % 100);
    log += line + "Ladomat: Start Dateityp=" + type + " Prozess=" + pid +
           " Version=1.1.0 Optionen='/MAXDEL:10%' Quelldatei='" + source + "." + type +
           "' Arbeitsdatei='" + source + ".wrk'\n";
    if (shape == LogShape::kWhole) {
      log += line + "1523 von 1523 Datensaetze eingefuegt\n";
      log += line + "Die Schnittstellendatei vom Dateityp '" + type + "' wurde importiert!\n";
      log += line + "Ladomat: Ende Dateityp=" + type +
             " Ergebnis=importiert Exitcode=0 Lieferung=keine gelesen=1523 aktualisiert=1519 "
             "eingefuegt=4 geloescht=0 zko=0 fehlerhaft=0 verworfen_aktualisiert=0 "
             "verworfen_eingefuegt=0 verworfen_geloescht=0 verworfen_zko=0 Versuche=1 "
             "Sekunden=2 Prozess=" +
             pid + "\n";
    } else {
      log += line + "Datenbankverbindung fehlgeschlagen, Fehler: -3114\n";
      log += line + "1. Versuch zur Wiederherstellung der Datenbankverbindung!\n";
      log += line + "Fehler dbConnect(dbReconnect)! RC: -3114 Versuch-Nr.: 1\n";
    }
  }
  return log;
}

// Times ladomat_check --log on each shape of log; 0, or 1 when a report ended otherwise than
// its log asks.
int LogBench(long count, int repeats) {
  struct Shape {
    LogShape shape;
    const char* name;
    int exitCode;  // of the report: 0 every run ended with 0, 1 not
  };
  const Shape shapes[] = {
      {LogShape::kWhole, "whole runs", 0},
      {LogShape::kUnended, "no summary lines", 1},
      {LogShape::kUnendedTagged, "no summary lines, tagged", 1},
  };
  testing_support::TempDir dir;
  std::printf("ladomat_check --log, %ld runs, %d reports each (medians)\n", count, repeats);
  for (const Shape& shape : shapes) {
    const std::string log = dir / "ladomat.log";
    const std::string content = BenchLog(count, shape.shape);
    testing_support::WriteFile(log, content);
    std::vector<double> times;
    long peakKb = 0;
    for (int i = 0; i < repeats; ++i) {
      std::vector<std::string> command = Prefix();
      command.insert(command.end(), {BinaryDir() + "/ladomat_check", "--log", log});
      const Measure m = Spawn(command, dir.path().string(), {});
      if (m.exitCode != shape.exitCode) {
        std::fprintf(stderr, "%s: the report ended with %d\n", shape.name, m.exitCode);
        return 1;
      }
      times.push_back(m.seconds);
      peakKb = std::max(peakKb, m.peakKb);
    }
    std::printf("  %-26s %9zu lines %8.3f s   peak memory %.1f MB\n", shape.name,
                static_cast<std::size_t>(std::count(content.begin(), content.end(), '\n')),
                Median(times), static_cast<double>(peakKb) / 1024.0);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  long records = 200000;
  bool odbc = false;
  bool log = false;
  bool counted = false;  // records (with --log: runs) given
  int runs = 0;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--odbc") == 0) {
      odbc = true;
    } else if (std::strcmp(argv[i], "--log") == 0) {
      log = true;
    } else if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc) {
      runs = std::atoi(argv[++i]);
    } else {
      records = std::atol(argv[i]);
      counted = true;
    }
  }
  if (log && (!counted || records > 0)) {
    return LogBench(counted ? records : 40000, runs > 0 ? runs : 5);
  }
  if (records <= 0) {
    std::fprintf(stderr,
                 "usage: %s <records> [--odbc] [--runs N]\n"
                 "       %s --log [runs] [--runs N]\n",
                 argv[0], argv[0]);
    return 2;
  }
  if (runs <= 0) runs = records >= 1000000 ? 3 : 5;

  testing_support::TempDir dir;
  testing_support::WorkTree tree;
  const std::string file = dir / "bench.20p";
  {
    std::string content;
    content.reserve(static_cast<std::size_t>(records) * 272);
    for (long i = 0; i < records; ++i) content += Record(i);
    testing_support::WriteFile(file, content);
  }

  Engine engine;
  testing_support::SqliteDb sqlite;
  const std::string seed = sqlite.path();
  const std::string live = dir / "live.db";
  if (!odbc) {
    sqlite.Exec("begin;\n" + SeedSql(records, "MGSST20P") + "commit;");
    tree.WriteConfig("gzimport", "geheim", "ORACLE", "GZDEMO");
    engine.reset = [&] { fs::copy_file(seed, live, fs::copy_options::overwrite_existing); };
    engine.digest = [&] { return SqliteDigest(live); };
    engine.loopCommand = {BinaryDir() + "/bench/bench_sqlite_loop", live};
    engine.env = {{"LADOMAT_DB", "sqlite:" + live}};
  } else {
    testing_support::MariaDbServer& server = testing_support::SharedMariaDb();
    if (!server.ready()) {
      std::fprintf(stderr, "MariaDB: %s\n", server.error().c_str());
      return 1;
    }
    server.RunSql("create table MGSST20P_seed like MGSST20P;\n" +
                  SeedSql(records, "MGSST20P_seed"));
    tree.WriteConfig(server.user(), server.password(), "ORACLE", server.dsn());
    engine.reset = [&] {
      server.RunSql("delete from MGSST20P; insert into MGSST20P select * from MGSST20P_seed;");
    };
    engine.digest = [&] {
      return server.QueryValue(
          "select concat(count(*),' ',sum(length(concat(M20Trm,M20Sch,M20Tg1,M20Zz2,M20Ofv,"
          "M20Ofb))),' ',sum(cast(M20Ofb as integer)),' ',min(M20Dat) > '2000') from MGSST20P");
    };
    engine.loopCommand = {BinaryDir() + "/bench/bench_odbc_loop", server.dsn(), server.user(),
                          server.password()};
    engine.env = {
        {"LADOMAT_DB", ""}, {"ODBCSYSINI", server.odbcSysIni()}, {"ODBCINI", server.odbcIni()}};
  }
  std::map<std::string, std::string> programEnv = engine.env;
  programEnv["LADOMAT_KEY"] = testing_support::WorkTree::kKey;
  programEnv["LADOMAT_WAIT_SCALE"] = "0";

  const std::vector<std::string> prefix = Prefix();

  std::vector<double> programTimes, loopTimes, programCpu, loopCpu;
  long peakKb = 0;
  std::string programDigest, loopDigest;
  for (int run = 0; run < runs; ++run) {
    for (int which = 0; which < 2; ++which) {
      const bool program = (run + which) % 2 == 0;  // alternate who goes first
      engine.reset();
      Measure m;
      if (program) {
        const std::string source = tree.Path("bench.20p");
        fs::copy_file(file, source, fs::copy_options::overwrite_existing);
        std::vector<std::string> command = prefix;
        command.insert(command.end(), {BinaryDir() + "/Ladomat_Oracle", source, "20P"});
        m = Spawn(command, tree.Path(""), programEnv);
        programTimes.push_back(m.seconds);
        programCpu.push_back(m.cpuSeconds);
        peakKb = std::max(peakKb, m.peakKb);
        programDigest = engine.digest();
      } else {
        std::vector<std::string> command = prefix;
        command.insert(command.end(), engine.loopCommand.begin(), engine.loopCommand.end());
        command.push_back(file);
        m = Spawn(command, dir.path().string(), engine.env);
        loopTimes.push_back(m.seconds);
        loopCpu.push_back(m.cpuSeconds);
        loopDigest = engine.digest();
      }
      if (m.exitCode != 0) {
        std::fprintf(stderr, "%s run failed with exit code %d\n", program ? "program" : "loop",
                     m.exitCode);
        return 1;
      }
    }
  }
  if (programDigest != loopDigest) {
    std::fprintf(stderr, "tables differ: program %s, loop %s\n", programDigest.c_str(),
                 loopDigest.c_str());
    return 1;
  }
  const double program = Median(programTimes), loop = Median(loopTimes);
  std::printf("engine %s, %ld records, %d runs each (medians)\n", odbc ? "MariaDB/ODBC" : "SQLite",
              records, runs);
  std::printf("  program  %8.3f s   client CPU %6.2f us/record\n", program,
              Median(programCpu) * 1e6 / static_cast<double>(records));
  std::printf("  loop     %8.3f s   client CPU %6.2f us/record\n", loop,
              Median(loopCpu) * 1e6 / static_cast<double>(records));
  std::printf("  ratio (loop time / program time) %.2f\n", loop / program);
  std::printf("  program peak memory %.1f MB\n", static_cast<double>(peakKb) / 1024.0);
  std::printf("  table: %s\n", programDigest.c_str());
  return 0;
}
