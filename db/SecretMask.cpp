#include "db/SecretMask.h"

#include <string_view>

namespace db {
namespace {

constexpr std::string_view kMask = "***";
// A secret this long is masked wherever it stands; a shorter one would take the digits and
// letters of the message's own words with it.
constexpr std::size_t kShortestMaskedEverywhere = 4;
constexpr std::string_view kQuotes = "'\"`";

bool IsSecret(const HostVar& host) {
  return host.secret && host.kind == HostVar::Kind::kText && !host.text.empty();
}

}  // namespace

bool BindsSecret(const HostVars& hosts) {
  for (const HostVar& host : hosts) {
    if (IsSecret(host)) return true;
  }
  return false;
}

void MaskSecrets(std::string& message, const HostVars& hosts) {
  if (message.empty() || !BindsSecret(hosts)) return;
  // First the whole secrets, so that a quote character inside one that stands unquoted before
  // the first quote of the message cannot leave its head behind.
  for (const HostVar& host : hosts) {
    if (!IsSecret(host) || host.text.size() < kShortestMaskedEverywhere) continue;
    for (std::size_t at = message.find(host.text); at != std::string::npos;
         at = message.find(host.text, at + kMask.size())) {
      message.replace(at, host.text.size(), kMask);
    }
  }
  const std::size_t quote = message.find_first_of(kQuotes);
  if (quote == std::string::npos) return;
  message.resize(quote);
  message += kMask;
}

int MaskingConnection::Execute(std::string_view statement, const HostVars& hosts) {
  const int code = ExecuteBound(statement, hosts);
  MaskSecrets(diagnostic_.message, hosts);
  return code;
}

int MaskingConnection::SelectRows(std::string_view statement, const HostVars& hosts,
                                  std::size_t maxRows,
                                  std::vector<std::vector<std::string>>& rows) {
  const int code = SelectRowsBound(statement, hosts, maxRows, rows);
  MaskSecrets(diagnostic_.message, hosts);
  return code;
}

int MaskingConnection::SelectInto(std::string_view statement, const HostVars& hosts,
                                  std::string& out, std::size_t outBufferSize) {
  const int code = SelectBound(statement, hosts, out, outBufferSize);
  MaskSecrets(diagnostic_.message, hosts);
  return code;
}

}  // namespace db
