/*
 * Starts test programs with fork and execve and watches them to their end. Launch builds argv and
 * the environment before the fork. In the child it redirects standard input, output and error,
 * changes directory and execs, exiting with 127 on any failure. Process owns one child: Running
 * polls it without blocking and records its Ending once reaped, Wait polls Running until then, and
 * the destructor kills and reaps a child still running. FindProgram searches PATH, then the usual
 * server directories.
 */
#include "tests/common/Process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <sstream>
#include <thread>

extern char** environ;

namespace testing_support {

pid_t Launch(const Spawn& spawn) {
  // Everything the child needs is made before the fork: after it only calls that are safe
  // in a child of a process with threads.
  std::vector<char*> argv;
  for (const std::string& arg : spawn.argv) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  std::vector<std::string> envText;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    std::string name = *entry;
    // For "HOME=/root" this keeps "HOME"; an entry without '=' has find return npos, and min keeps
    // the whole entry.
    name.resize(std::min(name.size(), name.find('=')));
    // Names that spawn.env sets are dropped here, so each name appears once, with the spawn's
    // value.
    if (spawn.env.count(name) == 0) envText.emplace_back(*entry);
  }
  for (const auto& [name, value] : spawn.env) envText.push_back(name + "=" + value);
  std::vector<char*> envp;
  // The pointers point into envText's strings, so envText must stay unchanged until execve.
  for (std::string& entry : envText) envp.push_back(entry.data());
  envp.push_back(nullptr);
  const char* in = spawn.stdinPath.empty() ? "/dev/null" : spawn.stdinPath.c_str();
  const char* out = spawn.outputPath.empty() ? "/dev/null" : spawn.outputPath.c_str();
  const char* dir = spawn.workDir.empty() ? nullptr : spawn.workDir.c_str();
  const pid_t parent = getpid();

  pid_t pid = fork();
  // The parent gets the child's pid, or -1 when fork failed; only the child goes on.
  if (pid != 0) return pid;
  if (spawn.dieWithParent) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    // If the parent died before prctl took effect, the child has already been reparented and would
    // never get the signal, so it exits.
    if (getppid() != parent) _exit(127);
  }
  int inFd = open(in, O_RDONLY);
  int outFd = open(out, O_WRONLY | O_CREAT | O_APPEND, 0600);
  if (inFd < 0 || outFd < 0) _exit(127);
  dup2(inFd, 0);
  dup2(outFd, 1);
  dup2(outFd, 2);
  // A descriptor that open returned as 0, 1 or 2 is now one of the standard ones, and closing it
  // would close that stream.
  if (inFd > 2) close(inFd);
  if (outFd > 2) close(outFd);
  if (dir != nullptr && chdir(dir) != 0) _exit(127);
  // execve returns only on failure.
  execve(argv[0], argv.data(), envp.data());
  _exit(127);
}

Process::Process(const Spawn& spawn) : pid_(Launch(spawn)) {}

Process::~Process() {
  if (pid_ > 0 && !reaped_) {
    kill(pid_, SIGKILL);
    Wait();
  }
}

bool Process::Running() {
  if (pid_ <= 0 || reaped_) return false;
  int status = 0;
  pid_t done = waitpid(pid_, &status, WNOHANG);
  // 0 means still running. EINTR counts as running so the next call asks again. Any other error
  // marks the child reaped and leaves ending_ at its defaults.
  if (done == 0 || (done < 0 && errno == EINTR)) return true;
  reaped_ = true;
  if (done == pid_) {
    ending_.exited = WIFEXITED(status);
    ending_.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    ending_.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
  }
  return false;
}

void Process::Kill() {
  if (pid_ > 0 && !reaped_) kill(pid_, SIGKILL);
}

Ending Process::Wait(std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  // Short programs (a client call) end within a millisecond; long ones are polled less often.
  std::chrono::microseconds pause(50);
  while (Running()) {
    // Kills on every pass after the deadline and keeps polling until the child is reaped, so its
    // Ending carries SIGKILL.
    if (std::chrono::steady_clock::now() > deadline) Kill();
    std::this_thread::sleep_for(pause);
    // The pause doubles: 50, 100, ... 6400 microseconds, then stays at 10 ms.
    pause = std::min(pause * 2, std::chrono::microseconds(10000));
  }
  return ending_;
}

int RunProgram(const Spawn& spawn) {
  Process process(spawn);
  if (!process.started()) return -1;
  Ending ending = process.Wait();
  return ending.exited ? ending.code : -1;
}

std::string FindProgram(std::initializer_list<const char*> names,
                        std::initializer_list<const char*> moreDirs) {
  std::vector<std::string> dirs;
  if (const char* path = std::getenv("PATH")) {
    std::stringstream in(path);
    for (std::string dir; std::getline(in, dir, ':');) {
      if (!dir.empty()) dirs.push_back(dir);
    }
  }
  // Appended after PATH, so a PATH entry wins; since names form the outer loop, the first name
  // found in any directory beats later names.
  for (const char* dir : {"/usr/sbin", "/usr/local/sbin", "/usr/libexec", "/sbin"}) {
    dirs.push_back(dir);
  }
  dirs.insert(dirs.end(), moreDirs.begin(), moreDirs.end());
  for (const char* name : names) {
    for (const std::string& dir : dirs) {
      std::string candidate = dir + "/" + name;
      if (access(candidate.c_str(), X_OK) == 0) return candidate;
    }
  }
  return "";
}

}  // namespace testing_support
