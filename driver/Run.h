// The import run: its arguments as driver/CommandLine.h reads them, the work file, the attempts
// over the importer of the file type, the end of the transaction, the start and summary lines
// and the exit code.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "driver/RunDeps.h"
#include "driver/WorkFile.h"
#include "import/Cycle.h"
#include "support/Log.h"

namespace driver {

// Exit codes the job tests.
inline constexpr int kExitSuccess = 0;
inline constexpr int kExitUsage = 90;   // too few arguments, source not renamed, unknown type
inline constexpr int kExitFailed = 99;  // no database, failed import, failed commit, no key
// The sweep would have deleted more rows than /MAXDEL allows; nothing was changed.
inline constexpr int kExitDeleteLimit = 95;

inline constexpr int kAttempts = 5;
inline constexpr int kAttemptWaitSeconds = 10;

// The prefix of the lines the program adds to the log beyond its standard messages.
inline constexpr std::string_view kNotePrefix = support::kNotePrefix;
// The program's version, as its release packages name it.
inline constexpr const char* kVersion = LADOMAT_VERSION;

// The first line of a run that got past its arguments:
// "Ladomat: Start Dateityp=<T> Prozess=<pid> Version=<v> Optionen='<options>'
// Quelldatei='<path>' Arbeitsdatei='<path>'" (options: OptionsText). The paths come last: a
// line cut at the log's line limit loses only the end of a long path. The type is shown as one
// word (support::ShownWord), the control characters of the paths escaped
// (support::EscapedControls): the line stays one line.
std::string StartLine(const std::string& fileType, const std::string& source,
                      const std::string& work, const std::string& options);

// Which file holds the delivery that a run left undone.
enum class Delivery {
  kNone,    // imported, or there was no new delivery (the source was missing)
  kSource,  // not taken over: still under its own name
  kWork,    // taken over as the work file and not imported
};

// What a run did, for its last line.
struct RunSummary {
  std::string fileType;
  // "importiert" (committed), "zurueckgerollt" (an attempt read the work file and the
  // transaction was rolled back, or its commit failed), "abgebrochen" (it ended before an
  // attempt could write: settings, connection, source, file type, a work file that never
  // opened), "Probelauf" (the preview, always rolled back).
  const char* outcome = "abgebrochen";
  int exitCode = 0;
  Delivery delivery = Delivery::kNone;
  import::ImportCounts counts;  // of the last attempt
  bool committed = false;       // its changes stayed
  bool failedOnRecord = false;  // it stopped on a record of the file
  int attempts = 0;
  long seconds = 0;
};

// The last line of a run, in a fixed order a monitoring job reads with one pattern:
// "Ladomat: Ende Dateityp=<T> Ergebnis=<outcome> Exitcode=<n> Lieferung=<file> gelesen=<n>
// aktualisiert=<n> eingefuegt=<n> geloescht=<n> zko=<n> fehlerhaft=<n>
// verworfen_aktualisiert=<n> verworfen_eingefuegt=<n> verworfen_geloescht=<n>
// verworfen_zko=<n> Versuche=<n> Sekunden=<n> Prozess=<pid>". aktualisiert, eingefuegt,
// geloescht and zko are the changes that stayed (0 unless committed); the verworfen_ counts
// are what the last attempt did that was rolled back. The type is shown as one word
// (support::ShownWord), whatever the type argument held.
std::string SummaryLine(const RunSummary& summary);
// "Quelldatei", "Arbeitsdatei" or "keine".
const char* DeliveryName(Delivery delivery);

// Runs the program with its arguments (without the program name); returns the exit code.
int Run(const std::vector<std::string>& args, RunDeps& deps);

}  // namespace driver
