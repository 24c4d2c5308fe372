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
// BENCH_PREFIX runs program and loop under another command, e.g. a profiler.
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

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

}  // namespace

int main(int argc, char** argv) {
  long records = 200000;
  bool odbc = false;
  int runs = 0;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--odbc") == 0) {
      odbc = true;
    } else if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc) {
      runs = std::atoi(argv[++i]);
    } else {
      records = std::atol(argv[i]);
    }
  }
  if (records <= 0) {
    std::fprintf(stderr, "usage: %s <records> [--odbc] [--runs N]\n", argv[0]);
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

  // BENCH_PREFIX: a command that runs program and loop, for profiling them
  // ("/usr/bin/valgrind --tool=callgrind"); blanks separate its words.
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
