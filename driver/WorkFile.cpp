#include "driver/WorkFile.h"

#include <sys/stat.h>
#include <sys/types.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "support/Text.h"
#include "support/TextFile.h"

#if defined(_WIN32)
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#endif

namespace driver {
namespace {

bool IsFile(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && (info.st_mode & S_IFMT) == S_IFREG;
}

#if defined(_WIN32)
// The reason for a failed move. The common ones read as their errno text does on Linux, so
// that both builds log the same words for them; any other one in the system's own words.
std::string WindowsErrorText(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
      return support::SystemErrorText(ENOENT);
    case ERROR_ACCESS_DENIED:
      return support::SystemErrorText(EACCES);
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

std::string WorkName(const std::string& sourceName) {
  std::string work = sourceName;
  std::size_t dot = work.rfind('.');
  if (dot != std::string::npos) work.resize(dot);
  return work + ".wrk";
}

SourceAside TakeSourceAside(const std::string& source, const std::string& work) {
  SourceAside result;
  std::error_code ec;
  if (std::filesystem::equivalent(source, work, ec)) {
    result.renamed = true;
    return result;
  }
  // A source that is not there at all fails the rename below, with the same earlier work
  // file kept; one that is there (a link, a file) must be readable before it replaces it.
  const bool sourceThere =
      std::filesystem::exists(std::filesystem::symlink_status(source, ec)) && !ec;
  if (sourceThere && IsFile(work)) {
    const support::TextFile readable(source);
    if (!readable.IsOpen()) {
      result.unreadable = true;
      result.earlierWorkKept = true;
      result.reason = support::SystemErrorText(readable.Error());
      return result;
    }
  }
#if defined(_WIN32)
  // Replaces the earlier work file in the same step, and only when the move succeeds.
  if (MoveFileExA(source.c_str(), work.c_str(), MOVEFILE_REPLACE_EXISTING) != 0) {
    result.renamed = true;
  } else {
    result.reason = WindowsErrorText(GetLastError());
  }
#else
  // rename replaces an existing work file in one step, and leaves it when it fails.
  if (std::rename(source.c_str(), work.c_str()) == 0) {
    result.renamed = true;
  } else {
    result.reason = support::SystemErrorText(errno);
  }
#endif
  result.earlierWorkKept = !result.renamed && IsFile(work);
  return result;
}

}  // namespace driver
