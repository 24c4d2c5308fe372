// Programs that the tests start: the program under test, a database server, its tools.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <map>
#include <string>
#include <vector>

namespace testing_support {

struct Spawn {
  std::vector<std::string> argv;  // argv[0] is a path
  std::string workDir;            // "" for the working directory of the test
  // Set on top of the environment of the test process (an empty value sets it empty).
  std::map<std::string, std::string> env;
  std::string stdinPath;       // "" for /dev/null
  std::string outputPath;      // standard output and error, appended; "" for /dev/null
  bool dieWithParent = false;  // SIGKILL when the test process ends
};

// Starts a program; -1 when it could not be forked. A program that cannot be executed ends
// with exit code 127.
pid_t Launch(const Spawn& spawn);

// How a program ended.
struct Ending {
  bool exited = false;  // by exit(); else by a signal, or not at all
  int code = -1;        // exit code when exited
  int signal = 0;       // the signal that ended it
};

// A started program, killed and reaped when it is still running at destruction.
class Process {
 public:
  explicit Process(const Spawn& spawn);
  ~Process();
  Process(const Process&) = delete;
  Process& operator=(const Process&) = delete;

  bool started() const { return pid_ > 0; }
  pid_t pid() const { return pid_; }
  // True while the program runs; reaps it when it has ended.
  bool Running();
  void Kill();  // SIGKILL
  // Waits for the end; a program still running at the deadline is killed (and then ended by
  // SIGKILL, which tells a test that it hung).
  Ending Wait(std::chrono::milliseconds timeout = std::chrono::minutes(5));

 private:
  pid_t pid_;
  bool reaped_ = false;
  Ending ending_;
};

// Runs a program to its end; its exit code, or -1 when it did not exit by itself.
int RunProgram(const Spawn& spawn);

// The first of the names found in PATH or in the directories where distributions put servers
// and helpers; "" when none is there.
std::string FindProgram(std::initializer_list<const char*> names,
                        std::initializer_list<const char*> moreDirs = {});

}  // namespace testing_support
