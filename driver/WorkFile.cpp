#include "driver/WorkFile.h"

#include <sys/stat.h>
#include <sys/types.h>

#include <filesystem>
#include <system_error>

#include "support/Env.h"
#include "support/Text.h"
#include "support/TextFile.h"

namespace driver {
namespace {

bool IsFile(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && (info.st_mode & S_IFMT) == S_IFREG;
}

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
  // Replaces an earlier work file in the same step, and only when the rename succeeds.
  result.reason = support::CurrentEnv().RenameFile(source, work);
  result.renamed = result.reason.empty();
  result.earlierWorkKept = !result.renamed && IsFile(work);
  return result;
}

}  // namespace driver
