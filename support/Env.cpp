#include "support/Env.h"

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <thread>

#include <utility>
#include <vector>

#include "support/Text.h"

#if defined(_WIN32)
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <io.h>
#include <process.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace support {
namespace {

class SystemEnv final : public Env {
 public:
  std::time_t Now() override { return std::time(nullptr); }
  void SleepSeconds(double seconds) override {
    if (seconds > 0) std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
  }
};

SystemEnv& SystemInstance() {
  static SystemEnv env;
  return env;
}

Env* g_env = nullptr;

class StdioFile final : public ReadableFile {
 public:
  explicit StdioFile(UniqueFile file) : file_(std::move(file)) {}
  std::size_t Read(char* buffer, std::size_t size, int& error) override {
    errno = 0;
    const std::size_t n = std::fread(buffer, 1, size, file_.get());
    if (n < size && std::ferror(file_.get()) != 0) error = errno != 0 ? errno : EIO;
    return n;
  }
  bool Rewind(int& error) override {
    std::clearerr(file_.get());
    errno = 0;
    if (std::fseek(file_.get(), 0, SEEK_SET) == 0) return true;
    error = errno != 0 ? errno : EIO;
    return false;
  }

 private:
  UniqueFile file_;
};

class AppendableStdioFile final : public AppendableFile {
 public:
  explicit AppendableStdioFile(UniqueFile file) : file_(std::move(file)) {}
  int Append(std::string_view text) override {
    errno = 0;
    if (std::fwrite(text.data(), 1, text.size(), file_.get()) == text.size() &&
        std::fflush(file_.get()) == 0) {
      return 0;
    }
    return errno != 0 ? errno : EIO;
  }
  long long Size() override { return std::ftell(file_.get()); }

 private:
  UniqueFile file_;
};

// The errno value of a failed std::filesystem call, where it has one.
int ErrorValue(const std::error_code& ec) {
  const std::error_condition condition = ec.default_error_condition();
  return condition.category() == std::generic_category() ? condition.value() : EIO;
}

std::string Reason(const std::error_code& ec) {
  const std::error_condition condition = ec.default_error_condition();
  return condition.category() == std::generic_category() ? SystemErrorText(condition.value())
                                                         : ec.message();
}

#if defined(_WIN32)
// Opens a file and keeps it only when it is one on a disk: a device (NUL, CON, a port) or a
// pipe opens without waiting but is no file. 0 or the error value.
int OpenRegularFile(const std::string& path, UniqueFile& file) {
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) return EISDIR;
  errno = 0;
  file.reset(std::fopen(path.c_str(), "rb"));
  if (!file) return errno != 0 ? errno : ENOENT;
  const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file.get())));
  if (GetFileType(handle) != FILE_TYPE_DISK) {
    file.reset();
    return kNotRegularFile;
  }
  return 0;
}
#else
// The kind of file behind a file status: 0 for a regular file, else the error value.
int RegularFileError(const struct stat& info) {
  if (S_ISREG(info.st_mode)) return 0;
  return S_ISDIR(info.st_mode) ? EISDIR : kNotRegularFile;
}

// The stream of a descriptor opened without waiting, which it takes over, with waiting
// switched back on: a file reads and writes as ever once it is open. A null stream, the
// descriptor closed and errno telling why, when that fails.
UniqueFile BlockingStream(int fd, const char* mode) {
  UniqueFile file;
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0 && ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == 0) {
    file.reset(::fdopen(fd, mode));
  }
  if (!file) {
    const int failed = errno;
    ::close(fd);
    errno = failed;
  }
  return file;
}

// Opens a regular file, after links are followed, without waiting: anything else is refused
// by its status before it is opened (no device is ever opened), and the file that opened is
// looked at again, in case another took its name in between. A FIFO would otherwise hold the
// open until a writer came. 0 or the error value.
int OpenRegularFile(const std::string& path, UniqueFile& file) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return errno;
  if (const int error = RegularFileError(info); error != 0) return error;
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return errno;
  if (const int error = ::fstat(fd, &info) != 0 ? errno : RegularFileError(info); error != 0) {
    ::close(fd);
    return error;
  }
  errno = 0;
  file = BlockingStream(fd, "rb");
  return file ? 0 : (errno != 0 ? errno : EIO);
}
#endif

#if defined(_WIN32)
// The reason for a failed move. The common ones read as their errno text does on Linux, so
// that both builds log the same words for them; any other one in the system's own words.
std::string WindowsErrorText(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
      return SystemErrorText(ENOENT);
    case ERROR_ACCESS_DENIED:
      return SystemErrorText(EACCES);
    default:
      break;
  }
  char* text = nullptr;
  const DWORD size = FormatMessageA(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, error, 0, reinterpret_cast<LPSTR>(&text), 0, nullptr);
  std::string reason = size > 0 && text != nullptr ? std::string(text, size) : std::string();
  if (text != nullptr) LocalFree(text);
  while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r' ||
                             reason.back() == ' ' || reason.back() == '.')) {
    reason.pop_back();
  }
  return reason.empty() ? "Windows-Fehler " + std::to_string(error) : reason;
}
#endif

}  // namespace

std::unique_ptr<ReadableFile> OpenSystemFile(const std::string& path, int& error) {
  UniqueFile file;
  error = OpenRegularFile(path, file);
  if (error != 0) return nullptr;
  return ReadableStdioFile(std::move(file));
}

std::unique_ptr<AppendableFile> AppendSystemFile(const std::string& path, int& error) {
  errno = 0;
#if defined(_WIN32)
  // Text mode: "\n" becomes the platform's line break.
  UniqueFile file(std::fopen(path.c_str(), "a"));
#else
  // Without waiting: a FIFO without a reader refuses the open instead of holding it.
  const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_NOCTTY |
                                          O_CLOEXEC,
                        0666);
  UniqueFile file = fd >= 0 ? BlockingStream(fd, "a") : UniqueFile();
#endif
  if (!file) {
    error = errno != 0 ? errno : EIO;
    return nullptr;
  }
  error = 0;
  return std::make_unique<AppendableStdioFile>(std::move(file));
}

FileStatus ExamineSystemFile(const std::string& path) {
  namespace fs = std::filesystem;
  FileStatus result;
  // Nothing there is an answer, not an error.
  const auto failed = [&result](const std::error_code& ec) {
    const int error = ec ? ErrorValue(ec) : 0;
    if (error == ENOENT || error == ENOTDIR) return false;
    result.error = error;
    return error != 0;
  };
  std::error_code ec;
  const fs::file_status own = fs::symlink_status(path, ec);
  if (failed(ec)) return result;
  result.named = fs::exists(own);
  result.link = fs::is_symlink(own);
  if (!result.named) return result;
  const fs::file_status target = result.link ? fs::status(path, ec) : own;
  if (failed(ec)) return result;
  result.permissions = target.permissions();
  switch (target.type()) {
    case fs::file_type::not_found:
      result.kind = FileKind::kNone;
      break;
    case fs::file_type::regular:
      result.kind = FileKind::kRegular;
      break;
    case fs::file_type::directory:
      result.kind = FileKind::kFolder;
      break;
    default:
      result.kind = FileKind::kOther;
      break;
  }
  return result;
}

std::unique_ptr<ReadableFile> ReadableStdioFile(UniqueFile file) {
  if (!file) return nullptr;
  return std::make_unique<StdioFile>(std::move(file));
}

int ReadWholeFile(const std::string& path, std::string& content) {
  int error = 0;
  const std::unique_ptr<ReadableFile> file = CurrentEnv().OpenForReading(path, error);
  if (!file) return error != 0 ? error : ENOENT;
  std::vector<char> buffer(std::size_t{1} << 16);
  for (std::size_t n; (n = file->Read(buffer.data(), buffer.size(), error)) > 0;) {
    content.append(buffer.data(), n);
    if (error != 0) break;
  }
  return error;
}

std::string RenameSystemFile(const std::string& from, const std::string& to) {
#if defined(_WIN32)
  // Replaces the earlier file in the same step, and only when the move succeeds.
  if (MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING) != 0) return "";
  return WindowsErrorText(GetLastError());
#else
  // rename replaces an existing file in one step, and leaves it when it fails.
  if (std::rename(from.c_str(), to.c_str()) == 0) return "";
  return SystemErrorText(errno);
#endif
}

std::unique_ptr<ReadableFile> Env::OpenForReading(const std::string& path, int& error) {
  return OpenSystemFile(path, error);
}

std::string Env::RenameFile(const std::string& from, const std::string& to) {
  return RenameSystemFile(from, to);
}

std::unique_ptr<AppendableFile> Env::OpenForAppending(const std::string& path, int& error) {
  return AppendSystemFile(path, error);
}

FileStatus Env::Examine(const std::string& path) { return ExamineSystemFile(path); }

bool Env::SameFile(const std::string& a, const std::string& b) {
  std::error_code ec;
  return std::filesystem::equivalent(a, b, ec) && !ec;
}

std::string Env::WriteWholeFile(const std::string& path, std::string_view content,
                                std::filesystem::perms permissions) {
  errno = 0;
#if defined(_WIN32)
  UniqueFile file(std::fopen(path.c_str(), "wb"));
#else
  // A file it creates is readable by its owner alone from the start, so that no other account
  // can open it before its permissions are set.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, S_IRUSR | S_IWUSR);
  UniqueFile file(fd >= 0 ? ::fdopen(fd, "wb") : nullptr);
  if (fd >= 0 && !file) {
    const int failed = errno;
    ::close(fd);
    errno = failed;
  }
#endif
  if (!file) return SystemErrorText(errno != 0 ? errno : EIO);
  std::error_code ec;
  std::filesystem::permissions(path, permissions, ec);
  if (ec) return Reason(ec);
  errno = 0;
  bool written = std::fwrite(content.data(), 1, content.size(), file.get()) == content.size() &&
                 std::fflush(file.get()) == 0;
#if defined(_WIN32)
  written = written && _commit(_fileno(file.get())) == 0;
#else
  written = written && ::fsync(::fileno(file.get())) == 0;
#endif
  int error = written ? 0 : (errno != 0 ? errno : EIO);
  if (std::fclose(file.release()) != 0 && error == 0) error = errno != 0 ? errno : EIO;
  return error == 0 ? "" : SystemErrorText(error);
}

std::string Env::RemoveFile(const std::string& path) {
  std::error_code ec;
  std::filesystem::remove(path, ec);
  return ec ? Reason(ec) : "";
}

long ProcessId() {
#if defined(_WIN32)
  return static_cast<long>(_getpid());
#else
  return static_cast<long>(getpid());
#endif
}

bool ReadWaitScale(double& scale) {
  scale = 1.0;
  std::string text;
  if (!GetEnvVar(kWaitScaleVariable, text) || text.empty()) return true;
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  // The comparisons are false for NaN; infinity and anything above the bound would
  // overflow the conversion of the wait into the clock's ticks.
  if (end == text.c_str() || *end != '\0' || !std::isfinite(value) || !(value >= 0.0) ||
      !(value <= kMaxWaitScale)) {
    return false;
  }
  scale = value;
  return true;
}

Env& CurrentEnv() { return g_env != nullptr ? *g_env : SystemInstance(); }

ScopedEnv::ScopedEnv(Env& env) : previous_(g_env) { g_env = &env; }
ScopedEnv::~ScopedEnv() { g_env = previous_; }

void Wait(int seconds) {
  double scale = 1.0;
  ReadWaitScale(scale);
  CurrentEnv().SleepSeconds(seconds * scale);
}

bool GetEnvVar(const char* name, std::string& value) {
  const char* v = std::getenv(name);
  if (v == nullptr) return false;
  value = v;
  return true;
}

std::string NativePath(std::string_view backslashPath) {
  std::string path(backslashPath);
#if !defined(_WIN32)
  for (char& c : path) {
    if (c == '\\') c = '/';
  }
#endif
  return path;
}

}  // namespace support
