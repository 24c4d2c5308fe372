// Secret values of a statement (the PIN of an identity) kept out of what the engine says of it.
//
// An engine quotes a value it refuses, or the start of it, in its message: MariaDB's
// "Incorrect string value: '\xFCSECRE...' for column `gzsystem`.`gzs301asw`.`AswPin`", with
// bytes as escapes and cut after a few characters, or a duplicate key as "Duplicate entry
// '...'". No such quote can be matched against the secret with certainty, so every quoted text
// of the message of a statement that binds a secret is masked, except a name that the
// statement's own text holds (a column or table, `AswPin`), so that the message still says
// where the value went; a name that is part of a secret is masked too. A secret of four
// characters or more is masked wherever it stands.
#pragma once

#include <string>
#include <string_view>

#include "db/Client.h"

namespace db {

// Whether a host of hosts holds a secret that is not empty.
bool BindsSecret(const HostVars& hosts);

// Masks in message, of a call of statement with hosts, what could show a secret host's value:
// the text of each quote ('...', "...", `...`) becomes "***" unless it is a name of the
// statement, and every occurrence of a secret of at least four characters. A quote ends at
// its quote character followed by the end of the message or by a character that is neither a
// letter nor a digit, so that a quote character inside a secret does not end it early; an
// unended quote is masked to the end of the message.
void MaskSecrets(std::string& message, std::string_view statement, const HostVars& hosts);

}  // namespace db
