// What a run and its preview (ladomat_check --db) share before they read the work file: the
// refusal of a bad threshold, the file type's importer, the settings, the key, the session and
// its connect, the database date. Both go through the same steps in the same order and log
// the same messages, so the preview refuses what the run would refuse.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "db/SQLHlp.h"
#include "driver/CommandLine.h"
#include "driver/RunDeps.h"
#include "import/Importers.h"

namespace driver {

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

// The database date "YYYYMMDD" of the date query's "dd.mm.yyyy hh24:mi:ss"; empty when the
// text is too short to hold a date.
std::string DatabaseDate(const std::string& sysdate);

// The shared steps, in this order: the threshold, the file type's importer, then accepted
// (the run writes its start line there, the preview opens the file; false ends the preamble
// with kRefused, the caller having said why), the wait factor, the key, the session, the
// connect and the database date. Every message goes through WriteLog.
PreambleResult RunPreamble(const Arguments& arguments, RunDeps& deps, const PreambleRules& rules,
                           const std::function<bool()>& accepted, Preamble& preamble);

}  // namespace driver
