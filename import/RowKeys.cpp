/*
 * Builds a type's row key from its layout and sweep statement, turning the sweep's DELETE into an
 * ordered SELECT of the key columns. It then uses that key to list the swept rows, to write them
 * into log notes sized to the line limit, and to keep the smallest inserted keys.
 */
#include "import/RowKeys.h"

#include <iterator>
#include <utility>

#include "support/Log.h"
#include "support/Text.h"

namespace import {
namespace {

// "delete  from <table>  where <condition>" as "select <columns> from <table>  where
// <condition> order by <columns>"; empty for a sweep that is no DELETE.
std::string SweptQuery(std::string_view sweep, const std::string& columns) {
  constexpr std::string_view kDelete = "DELETE";
  // The keyword test ignores case and leading whitespace, and needs text after the keyword;
  // "delete  from T where X" becomes "select a,b from T where X order by a,b".
  const std::size_t start = sweep.find_first_not_of(" \t\r\n");
  if (start == std::string_view::npos || sweep.size() - start <= kDelete.size() ||
      support::Uppercased(sweep.substr(start, kDelete.size())) != kDelete) {
    return {};
  }
  std::string_view rest = sweep.substr(start + kDelete.size());
  const std::size_t from = rest.find_first_not_of(' ');
  // A blank must follow the keyword directly, so "DELETEFROM" is refused; the blanks before "from"
  // are dropped.
  if (rest.front() != ' ' || from == std::string_view::npos) return {};
  rest.remove_prefix(from);
  return "select " + columns + " " + std::string(rest) + " order by " + columns;
}

}  // namespace

RowKey MakeRowKey(Layout layout, std::span<const int> keyFields, std::string_view sweep) {
  RowKey key;
  std::string columns;
  for (const int field : keyFields) {
    // One bad field discards the whole key, not just that field.
    if (field < 0 || static_cast<std::size_t>(field) >= layout.size()) return {};
    const Field& described = layout[static_cast<std::size_t>(field)];
    // A secret is never listed; a field in brackets has no column.
    if (described.secret || described.name.empty() || described.name.front() == '(') return {};
    key.fields.push_back(field);
    key.columns.push_back(described.name);
    // Commas join the columns for SQL; ColumnNames joins them with '/' for notes.
    columns += (columns.empty() ? "" : ",") + std::string(described.name);
  }
  if (key.fields.empty()) return {};
  key.sweptQuery = SweptQuery(sweep, columns);
  return key;
}

std::string RowKey::ColumnNames() const {
  std::string names;
  for (const std::string_view column : columns) {
    if (!names.empty()) names += '/';
    names += column;
  }
  return names;
}

KeyValues RowKey::Of(const Record& record) const {
  KeyValues values;
  values.reserve(fields.size());
  // Indices were checked against the layout in MakeRowKey, so the record must be cut with that
  // same layout.
  for (const int field : fields) values.push_back(record[static_cast<std::size_t>(field)]);
  return values;
}

std::string JoinedKey(const KeyValues& key) {
  std::string joined;
  for (const std::string& value : key) {
    // Addresses are compared, not values, so equal values still get their separator.
    if (&value != &key.front()) joined += '/';
    joined += support::EscapedControls(value);
  }
  return joined;
}

std::vector<std::string> SweptKeysNotes(long swept, const RowKey& key,
                                        const std::vector<KeyValues>& keys, int code,
                                        std::size_t room) {
  const std::string start = "Der Abgleich wuerde " + std::to_string(swept) + " Zeilen loeschen; ";
  // A not-found code counts as an empty list, not as a failure.
  if (code != 0 && code != db::kSqlNotFound) {
    return {start + "welche, ist nicht zu ermitteln (Fehler " + std::to_string(code) + ")"};
  }
  const std::string columns = " (" + key.ColumnNames() + "): ";
  const std::string first =
      start + (static_cast<long>(keys.size()) < swept ? "die ersten " : "alle ") +
      std::to_string(keys.size()) + columns;
  std::vector<std::string> notes{first};
  bool empty = true;  // the last note names no key yet
  for (const KeyValues& values : keys) {
    const std::string joined = JoinedKey(values);
    // A key opens a new note only when the current note already names one, so an overlong key
    // still gets placed; 2 is the ", ".
    if (!empty && notes.back().size() + 2 + joined.size() > room) {
      notes.push_back(start + "weiter" + columns);
      empty = true;
    }
    notes.back() += (empty ? "" : ", ") + joined;
    empty = false;
  }
  return notes;
}

std::size_t NoteRoom() {
  // "YYYY-MM-DD hh:mm:ss " before the message.
  constexpr std::size_t kTimeStamp = 20;
  const std::string prefix = support::NoteLine("");
  const std::string label = support::RunLabel();
  // With the tag on every line the log adds the label before the note's prefix.
  const std::size_t tag =
      !label.empty() && prefix.find(label) == std::string::npos ? label.size() + 1 : 0;
  const std::size_t taken = kTimeStamp + prefix.size() + tag;
  // This yields 0 instead of wrapping when the fixed parts exceed the limit.
  return support::kLogLineLimit > taken ? support::kLogLineLimit - taken : 0;
}

int SelectSweptKeys(db::Connection& db, const RowKey& key, std::size_t limit,
                    std::vector<KeyValues>& keys) {
  keys.clear();
  // With no query, the result is 0 and no keys, which looks the same as an empty select.
  if (key.sweptQuery.empty()) return 0;
  return db.SelectRows(key.sweptQuery, {}, limit, keys);
}

void KeyListing::NoteInserted(const RowKey& key, const Record& record) {
  if (limit_ == 0) return;
  inserted_.insert(key.Of(record));
  // Dropping the largest key keeps the smallest limit keys: with limit 2, inserting C, A, B leaves
  // A, B.
  if (inserted_.size() > limit_) inserted_.erase(std::prev(inserted_.end()));
}

}  // namespace import
