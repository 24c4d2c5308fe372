#include "tests/common/Wine.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "tests/common/MariaDbServer.h"
#include "tests/common/Process.h"

namespace fs = std::filesystem;

namespace testing_support {
namespace {

std::string EnvOr(const char* name, const std::string& fallback) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0' ? value : fallback;
}

// An exclusive lock on a file for the lifetime of the guard, held across processes.
class FileLock {
 public:
  explicit FileLock(const std::string& path)
      : fd_(open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600)) {
    if (fd_ >= 0) flock(fd_, LOCK_EX);
  }
  ~FileLock() {
    if (fd_ >= 0) close(fd_);  // releases the lock
  }
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

 private:
  int fd_;
};

// The data sources of the tests' MariaDB server as the ODBC administrator of Windows keeps
// user data sources: under HKEY_CURRENT_USER\Software\ODBC\ODBC.INI. Wine's odbc32 finds the
// data source itself through unixODBC; the program reads its entries (its OPTION) here.
std::string RegisterDataSources(const Program& program, const std::string& prefix,
                                const std::vector<DataSource>& sources) {
  auto quoted = [](const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
      if (c == '\\' || c == '"') out += '\\';
      out += c;
    }
    return out + "\"";
  };
  std::string reg = "REGEDIT4\r\n";
  for (const DataSource& source : sources) {
    reg += "\r\n[HKEY_CURRENT_USER\\Software\\ODBC\\ODBC.INI\\" + source.name + "]\r\n";
    for (const auto& [key, value] : source.entries) {
      reg += quoted(key) + "=" + quoted(value) + "\r\n";
    }
  }
  const std::string file = prefix + ".datasources.reg";
  WriteFile(file, reg);
  const std::string log = prefix + ".regedit.log";
  std::vector<std::string> command = program.command;
  command.resize(1);
  command.insert(command.end(), {"regedit", "/S", file});
  int rc = RunProgram(Spawn{command, "", program.env, "", log});
  return rc == 0 ? std::string() : "regedit failed:\n" + ReadFile(log);
}

WineSetup SetUp() {
  WineSetup setup;
  const std::string exe = EnvOr("LADOMAT_WINE_EXE", "");
  if (exe.empty()) {
    setup.error =
        "Windows build not tested: LADOMAT_WINE_EXE is not set (the path of the cross-built "
        "Ladomat_Oracle.exe)";
    return setup;
  }
  const std::string loader =
      EnvOr("LADOMAT_WINE", FindProgram({"wine64", "wine"}, {"/usr/lib/wine"}));
  if (loader.empty()) {
    setup.error = "Windows build not tested: wine is not installed (package wine64)";
    return setup;
  }
  setup.skip = false;
  if (!FileExists(exe)) {
    setup.error = "LADOMAT_WINE_EXE names no file: " + exe;
    return setup;
  }
  std::string server = (fs::path(loader).parent_path() / "wineserver").string();
  if (access(server.c_str(), X_OK) != 0) server = FindProgram({"wineserver"}, {"/usr/lib/wine"});

  const std::string prefix = fs::absolute(EnvOr("WINEPREFIX", BinaryDir() + "/wine-prefix"));
  setup.program.command = {loader, fs::absolute(exe).string()};
  // No display: a program that tried to show a dialog would fail instead of waiting. Wine
  // maps the names of files through the character set of the locale: UTF-8, as the tests
  // write them, with code page 1252 on the Windows side, as a German Windows has it. Without
  // .NET and the HTML engine, making the prefix offers no downloads.
  setup.program.env = {{"WINEPREFIX", prefix}, {"WINEDEBUG", "-all"},
                       {"LC_ALL", "C.UTF-8"},  {"WINEDLLOVERRIDES", "mscoree,mshtml="},
                       {"DISPLAY", ""},        {"WAYLAND_DISPLAY", ""}};

  FileLock lock(prefix + ".lock");
  if (!FileExists(prefix + "/system.reg")) {
    // The registry reaches its files when the server ends: wait for that.
    const std::string log = prefix + ".log";
    RunProgram(Spawn{{loader, "wineboot", "--init"}, "", setup.program.env, "", log});
    if (!server.empty()) RunProgram(Spawn{{server, "-w"}, "", setup.program.env, "", log});
    if (!FileExists(prefix + "/system.reg")) {
      setup.error = "wineboot made no prefix in " + prefix + ":\n" + ReadFile(log);
      return setup;
    }
  }
  if (!server.empty()) {
    // Exits at once when a server already runs for the prefix.
    RunProgram(Spawn{{server, "-p30"}, "", setup.program.env, "", ""});
  }
  const MariaDbServer& mariadb = SharedMariaDb();
  if (mariadb.ready()) {
    setup.error = RegisterDataSources(setup.program, prefix, mariadb.dataSources());
    if (!setup.error.empty()) return setup;
  }
  setup.ready = true;
  return setup;
}

}  // namespace

const WineSetup& Wine() {
  static const WineSetup setup = SetUp();
  return setup;
}

Program WindowsSibling(const std::string& exe) {
  Program program = Wine().program;
  if (!program.command.empty()) {
    program.command.back() = (fs::path(program.command.back()).parent_path() / exe).string();
  }
  return program;
}

}  // namespace testing_support
