// What a run and its preview (ladomat_check --db) share before they read the work file: the
// command line, the deletion threshold, the file type's importer, the settings, the key, the
// session and its connect, the database date. Both go through the same steps in the same
// order and log the same messages, so the preview refuses what the run would refuse.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "db/SQLHlp.h"
#include "import/Cycle.h"
#include "import/Importers.h"

namespace driver {

struct RunDeps;

// The command line as the program reads it.
struct Arguments {
  std::vector<std::string> args;  // as given, the /MAXDEL options taken out
  import::DeleteLimit deleteLimit;
  std::string badMaxDel;  // the first bad /MAXDEL argument, "" when there is none
  // What the run says of the arguments it ignores, one note each ("Argument 'UDP' unbekannt,
  // ignoriert"): an option the program does not know, or one out of its place.
  std::vector<std::string> ignoredNotes;
  bool updateMode = false;
  bool debugMode = false;

  // With at least the source file and the file type.
  bool Complete() const { return args.size() >= 2; }
  const std::string& Source() const { return args.at(0); }
  std::string FileType() const;
};

// Reads the arguments (without the program name): /MAXDEL anywhere after the file type is
// taken out first, then "/D" third of exactly three or fourth of four and more, "UPD" third.
// Every other argument after the file type is ignored, with a note.
Arguments ReadArguments(const std::vector<std::string>& given);

// The session of a deployment: the backend that LADOMAT_DB chooses and the system's
// configuration file; nullptr, logged, when LADOMAT_DB is unusable.
std::unique_ptr<db::SessionApi> MakeDeploymentSession(const std::string& cipherKey);

// How the preamble treats what the run and the preview handle differently.
struct PreambleRules {
  // The run tries a reconnect after a failed first connect; the preview connects once.
  bool reconnect = true;
  // The preview refuses an unknown file type before it connects; the run finds it only
  // after it renamed the source, and says so then.
  bool refuseUnknownType = false;
};

// What the preamble made ready.
struct Preamble {
  const import::ImporterEntry* importer = nullptr;  // nullptr: unknown file type
  std::unique_ptr<db::SessionApi> session;
  std::string databaseDate;  // "YYYYMMDD", or empty when the date query failed
};

enum class [[nodiscard]] PreambleResult {
  kReady,          // connected, the date fetched
  kBadMaxDel,      // a bad /MAXDEL, logged; nothing else was done
  kUnknownType,    // refused by the rules, logged
  kRefused,        // a bad setting or no key, logged
  kNoConnection,   // no session or no connection, logged
};

// The shared steps, in this order: the threshold, the file type's importer, then accepted
// (the run writes its start line there, the preview opens the file; false ends the preamble
// with kRefused, the caller having said why), the wait factor, the key, the session, the
// connect and the database date. Every message goes through WriteLog.
PreambleResult RunPreamble(const Arguments& arguments, RunDeps& deps, const PreambleRules& rules,
                           const std::function<bool()>& accepted, Preamble& preamble);

}  // namespace driver
