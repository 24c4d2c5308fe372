#include "import/Record.h"

#include "support/Text.h"

namespace import {

Record CutRecord(const Layout& layout, std::string_view line, bool isLong) {
  Record record;
  record.layout = &layout;
  record.fields.resize(layout.size());
  for (std::size_t i = 0; i < layout.size(); ++i) {
    const Field& field = layout[i];
    if (field.longOnly && !isLong) continue;
    std::string& text = record.fields[i];
    if (field.position < line.size()) text.assign(line.substr(field.position, field.width));
    if (field.trimmed) support::TrimRight(text);
  }
  return record;
}

db::HostVars Hosts(const Statement& statement, const Record& record) {
  db::HostVars hosts;
  hosts.reserve(statement.binds.size());
  for (int field : statement.binds) {
    const auto i = static_cast<std::size_t>(field);
    hosts.push_back(db::HostVar::Text(record.fields[i], (*record.layout)[i].width + 1u));
  }
  return hosts;
}

int Run(db::Connection& db, std::string_view text) { return db.Execute(text, {}); }

int Run(db::Connection& db, const Statement& statement, const Record& record) {
  return db.Execute(statement.text, Hosts(statement, record));
}

int UpdateThenInsert(db::Connection& db, const Statement& update, const Statement& insert,
                     const Record& record) {
  int code = Run(db, update, record);
  if (code == db::kSqlNotFound) code = Run(db, insert, record);
  return code;
}

}  // namespace import
