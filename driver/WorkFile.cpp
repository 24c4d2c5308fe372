#include "driver/WorkFile.h"

#include <cerrno>
#include <cstddef>
#include <memory>
#include <vector>

#include "support/Env.h"
#include "support/Text.h"

namespace driver {
namespace {

// Whether a work file (of an earlier run) is there: a file that cannot be examined counts as
// there, since nothing that follows touches it.
bool IsFile(const std::string& path) {
  const support::FileStatus status = support::CurrentEnv().Examine(path);
  return status.error != 0 || status.kind == support::FileKind::kRegular;
}

// As much as the import's reader takes in its first read.
constexpr std::size_t kFirstBlock = 64 * 1024;

// Whether the file at path opens as a regular file and gives its first block: 0, or the
// error value of the open or the read (a link to a file whose reads fail opens well).
int FirstBlockError(const std::string& path) {
  int error = 0;
  const std::unique_ptr<support::ReadableFile> file =
      support::CurrentEnv().OpenForReading(path, error);
  if (!file) return error != 0 ? error : ENOENT;
  std::vector<char> block(kFirstBlock);
  file->Read(block.data(), block.size(), error);
  return error;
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
  support::Env& env = support::CurrentEnv();
  const bool ownWork = env.SameFile(source, work);
  // The source must be a regular file that reads before it is renamed. One that is not there
  // at all fails the rename below, which names it so, with the same earlier work file kept;
  // anything that is there (a dangling link, a folder, a FIFO, a device, which Windows may
  // open without counting it as there) is named with the reason it cannot be read.
  if (const int error = FirstBlockError(source); error != 0) {
    const support::FileStatus status = env.Examine(source);
    if ((error != ENOENT && error != ENOTDIR) || status.named || status.error != 0) {
      result.unreadable = true;
      result.earlierWorkKept = !ownWork && IsFile(work);
      result.reason = support::SystemErrorText(error);
      return result;
    }
  }
  if (ownWork) {
    result.renamed = true;
    return result;
  }
  // Replaces an earlier work file in the same step, and only when the rename succeeds.
  result.reason = env.RenameFile(source, work);
  result.renamed = result.reason.empty();
  result.earlierWorkKept = !result.renamed && IsFile(work);
  return result;
}

}  // namespace driver
