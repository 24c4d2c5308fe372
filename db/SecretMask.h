// Secret values of a statement (the PIN of an identity) kept out of what the engine says of it.
//
// An engine quotes a value it refuses, or the start of it, in its message: MariaDB's
// "Incorrect string value: '\xFCSECRE...' for column `gzsystem`.`gzs301asw`.`AswPin`", with
// bytes as escapes and cut after a few characters, or a duplicate key as "Duplicate entry
// '...'". No quote can be matched against the secret with certainty, nor told where it ends
// (a quote character inside the secret would end it early). So the message of a statement that
// binds a secret keeps only its words before the first quote character; everything from there
// on is masked, names of the statement included. A secret of four characters or more is masked
// wherever it stands.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "db/Client.h"

namespace db {

// Whether a host of hosts holds a secret that is not empty.
bool BindsSecret(const HostVars& hosts);

// Masks in message, of a call with hosts, what could show a secret host's value: every
// occurrence of a secret of at least four characters becomes "***", and then the message from
// its first quote character (', " or `) to its end. A message without a secret host stays as it
// is.
void MaskSecrets(std::string& message, const HostVars& hosts);

// The connection of a backend: every statement with hosts runs through here, so that what the
// engine said of one that binds a secret is masked (MaskSecrets) before any caller can read it.
// A backend runs the statement in ExecuteBound, SelectBound and SelectRowsBound, as Execute,
// SelectInto and SelectRows describe them, and keeps the engine's words in diagnostic_.
class MaskingConnection : public Connection {
 public:
  int Execute(std::string_view statement, const HostVars& hosts) final;
  int SelectInto(std::string_view statement, const HostVars& hosts, std::string& out,
                 std::size_t outBufferSize) final;
  int SelectRows(std::string_view statement, const HostVars& hosts, std::size_t maxRows,
                 std::vector<std::vector<std::string>>& rows) final;

 protected:
  virtual int ExecuteBound(std::string_view statement, const HostVars& hosts) = 0;
  virtual int SelectBound(std::string_view statement, const HostVars& hosts, std::string& out,
                          std::size_t outBufferSize) = 0;
  virtual int SelectRowsBound(std::string_view statement, const HostVars& hosts,
                              std::size_t maxRows, std::vector<std::vector<std::string>>& rows) = 0;
};

}  // namespace db
