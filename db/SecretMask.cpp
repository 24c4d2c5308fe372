#include "db/SecretMask.h"

#include <cctype>
#include <vector>

#include "support/Text.h"

namespace db {
namespace {

constexpr std::string_view kMask = "***";
// A secret this long is masked wherever it stands; a shorter one would take the digits and
// letters of the message's own words with it.
constexpr std::size_t kShortestMaskedEverywhere = 4;

bool IsNameCharacter(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_' || c == '$' || c == '#';
}

bool IsQuote(char c) { return c == '\'' || c == '"' || c == '`'; }

// Whether text is a name that upperStatement (the statement in upper case) holds as a word.
bool IsNameOf(std::string_view text, const std::string& upperStatement) {
  if (text.empty()) return false;
  for (char c : text) {
    if (!IsNameCharacter(c)) return false;
  }
  const std::string name = support::Uppercased(text);
  for (std::size_t at = upperStatement.find(name); at != std::string::npos;
       at = upperStatement.find(name, at + 1)) {
    const std::size_t end = at + name.size();
    if ((at == 0 || !IsNameCharacter(upperStatement[at - 1])) &&
        (end == upperStatement.size() || !IsNameCharacter(upperStatement[end]))) {
      return true;
    }
  }
  return false;
}

bool IsPartOfAny(std::string_view text, const std::vector<std::string>& upperSecrets) {
  const std::string upper = support::Uppercased(text);
  for (const std::string& secret : upperSecrets) {
    if (secret.find(upper) != std::string::npos) return true;
  }
  return false;
}

// Where the quote that opens at open ends: the next quote character of its kind followed by
// the end or by a character that is neither letter nor digit; npos when it does not end.
std::size_t QuoteEnd(std::string_view message, std::size_t open) {
  const char quote = message[open];
  for (std::size_t at = message.find(quote, open + 1); at != std::string_view::npos;
       at = message.find(quote, at + 1)) {
    if (at + 1 == message.size() ||
        std::isalnum(static_cast<unsigned char>(message[at + 1])) == 0) {
      return at;
    }
  }
  return std::string_view::npos;
}

}  // namespace

bool BindsSecret(const HostVars& hosts) {
  for (const HostVar& host : hosts) {
    if (host.secret && host.kind == HostVar::Kind::kText && !host.text.empty()) return true;
  }
  return false;
}

void MaskSecrets(std::string& message, std::string_view statement, const HostVars& hosts) {
  if (message.empty() || !BindsSecret(hosts)) return;
  std::vector<std::string> upperSecrets;
  for (const HostVar& host : hosts) {
    if (!host.secret || host.kind != HostVar::Kind::kText || host.text.empty()) continue;
    upperSecrets.push_back(support::Uppercased(host.text));
    if (host.text.size() < kShortestMaskedEverywhere) continue;
    for (std::size_t at = message.find(host.text); at != std::string::npos;
         at = message.find(host.text, at + kMask.size())) {
      message.replace(at, host.text.size(), kMask);
    }
  }

  const std::string upperStatement = support::Uppercased(statement);
  std::string masked;
  masked.reserve(message.size());
  for (std::size_t at = 0; at < message.size();) {
    if (!IsQuote(message[at])) {
      masked.push_back(message[at++]);
      continue;
    }
    const char quote = message[at];
    const std::size_t end = QuoteEnd(message, at);
    const std::string_view text =
        std::string_view(message).substr(at + 1, end == std::string::npos ? end : end - at - 1);
    const bool keep = IsNameOf(text, upperStatement) && !IsPartOfAny(text, upperSecrets);
    masked.push_back(quote);
    masked.append(keep ? text : kMask);
    if (end == std::string::npos) break;
    masked.push_back(quote);
    at = end + 1;
  }
  message = std::move(masked);
}

}  // namespace db
