#include "import/Record.h"

#include "support/Text.h"

namespace import {

void CutRecord(const Layout& layout, std::string_view line, bool isLong, Record& record) {
  record.layout = layout;
  record.fields.resize(layout.size());
  record.ints.fill(0);
  for (std::size_t i = 0; i < layout.size(); ++i) {
    const Field& field = layout[i];
    std::string& text = record.fields[i];
    text.clear();
    if (field.longOnly && !isLong) continue;
    if (field.position >= line.size()) continue;
    // A field is a NUL-terminated text: a NUL in the line ends it there. Trimmed before it
    // is copied, which leaves the same text as trimming the copy.
    std::string_view cut = line.substr(field.position, field.width);
    cut = cut.substr(0, cut.find('\0'));
    text.assign(field.trimmed ? support::TrimmedRight(cut) : cut);
  }
}

void FillHosts(const Statement& statement, const Record& record, db::HostVars& hosts) {
  hosts.clear();
  for (const Bind& bind : statement.binds) {
    const auto i = static_cast<std::size_t>(bind.index);
    if (bind.kind == Bind::Kind::kInt) {
      hosts.push_back(db::HostVar::Int(record.ints[i]));
    } else {
      // A field is cut at its first NUL, so the string is a C string as it stands.
      db::HostVar host = db::HostVar::CString(record.fields[i], record.layout[i].BufferSize());
      hosts.push_back(record.layout[i].secret ? host.Secret() : host);
    }
  }
}

int Run(db::Connection& db, std::string_view text) { return db.Execute(text, {}); }

int Run(db::Connection& db, const Statement& statement, const Record& record) {
  FillHosts(statement, record, record.hosts);
  return db.Execute(statement.text, record.hosts);
}

namespace {
WriteOutcome lastWrite = WriteOutcome::kNone;
}  // namespace

void NoteWrite(WriteOutcome outcome) { lastWrite = outcome; }
WriteOutcome LastWriteOutcome() { return lastWrite; }

int RunWrite(db::Connection& db, const Statement& statement, const Record& record,
             WriteOutcome outcome) {
  int code = Run(db, statement, record);
  if (code == 0) NoteWrite(outcome);
  return code;
}

int UpdateThenInsert(db::Connection& db, const Statement& update, const Statement& insert,
                     const Record& record) {
  int code = RunWrite(db, update, record, WriteOutcome::kUpdated);
  if (code == db::kSqlNotFound) code = RunWrite(db, insert, record, WriteOutcome::kInserted);
  return code;
}

}  // namespace import
