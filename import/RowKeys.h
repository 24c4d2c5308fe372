// The keys of the rows of a type's table: which rows its sweep deletes, and which records an
// import inserted, each named by the values of its key columns (RegisteredType::key).
//
// A /MAXDEL stop names the first keys that the sweep would have deleted, and the preview of
// ladomat_check lists both kinds (--liste). The rows a sweep deletes are found with the sweep's
// own statement: its table and its condition, whatever that condition is (the mark's date, a
// status of 4, "*DEL"), so the list holds exactly what the sweep takes.
#pragma once

#include <cstddef>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "db/Client.h"
#include "import/Record.h"

namespace import {

// The values of a row's key columns, in key order, as the database holds them (a column
// that holds NULL as an empty text).
using KeyValues = std::vector<std::string>;

// The key of a type, made from its registration (RowKeyOf, import/Importers.h).
struct RowKey {
  std::vector<int> fields;                // the key fields, in key order
  std::vector<std::string_view> columns;  // their columns, as the layout names them
  // "select <key columns> from <table>  where <the sweep's condition> order by <key columns>":
  // the sweep's statement with its "delete" made a select of the key. Empty for a type that
  // does not sweep, or whose sweep is no DELETE.
  std::string sweptQuery;

  // Whether the rows that the sweep deletes can be listed.
  bool ListsSwept() const { return !sweptQuery.empty(); }

  // "M20Trm/M20Sch/M20Tg1/M20Zz2/M20Ofv"
  std::string ColumnNames() const;
  // The record's key, as the write binds it.
  KeyValues Of(const Record& record) const;
};

// The key of a type whose layout is layout, of the fields keyFields (in key order), whose
// sweep runs the statement sweep; no fields where it lists no keys: a key that names a
// secret field or a field without a column, or none at all. The registry makes the key of
// every registered type (RowKeyOf, import/Importers.h).
RowKey MakeRowKey(Layout layout, std::span<const int> keyFields, std::string_view sweep);

// A key as one text: its values joined by "/", their control characters escaped
// ("TERM1501/01/A/12   /0600").
std::string JoinedKey(const KeyValues& key);

// The keys that a /MAXDEL stop names: the first ten in key order.
inline constexpr std::size_t kNamedSweptKeys = 10;

// The notes that name the rows behind a /MAXDEL stop, of which the sweep deleted swept: keys
// the first of them in key order, or code the client's code of the failed search for them
// (the savepoint, the rollback to it or the select). The first note: "Der Abgleich wuerde 500
// Zeilen loeschen; die ersten 10 (M20Trm/M20Sch/M20Tg1/M20Zz2/M20Ofv): TERM1501/01/A/12
// /0600, ..." ("alle 8" where they are all). Keys that would carry a note past room
// characters go on to further notes ("...; weiter (M20Trm/...): ...").
std::vector<std::string> SweptKeysNotes(long swept, const RowKey& key,
                                        const std::vector<KeyValues>& keys, int code,
                                        std::size_t room);

// The characters that a note's text may take for its log line to stay within the line limit
// (support::kLogLineLimit) beside its time stamp, the note prefix and the run's label.
std::size_t NoteRoom();

// Selects the keys of the rows that the sweep of key's type would delete now, in key order,
// at most limit of them. The client's code of the select (0 when it ran).
int SelectSweptKeys(db::Connection& db, const RowKey& key, std::size_t limit,
                    std::vector<KeyValues>& keys);

// All keys, for a list without a limit.
inline constexpr std::size_t kAllKeys = static_cast<std::size_t>(-1);

// The keys that a caller asks an import to collect (the preview's --liste): those of the rows
// its sweep deletes, selected right before the sweep, and those of the records it inserts,
// each the first `limit` in key order. An import collects nothing unless asked
// (ImportContext::keys).
class KeyListing {
 public:
  explicit KeyListing(std::size_t limit) : limit_(limit) {}

  std::size_t limit() const { return limit_; }

  // The sweep's rows, before it runs; code the client's code of their select.
  void SetSwept(std::vector<KeyValues> keys, int code) {
    swept_ = std::move(keys);
    sweptCode_ = code;
    sweptListed_ = true;
  }
  // A record that the import inserted, with key the key of its type.
  void NoteInserted(const RowKey& key, const Record& record);

  // Whether the sweep's rows were selected (the sweep ran), and the code of that select.
  bool sweptListed() const { return sweptListed_; }
  int sweptCode() const { return sweptCode_; }
  // The first `limit` keys of each kind, in key order: the swept ones as the database orders
  // them, the inserted ones by their values.
  const std::vector<KeyValues>& swept() const { return swept_; }
  std::vector<KeyValues> Inserted() const { return {inserted_.begin(), inserted_.end()}; }

 private:
  std::size_t limit_;
  std::vector<KeyValues> swept_;
  int sweptCode_ = 0;
  bool sweptListed_ = false;
  std::multiset<KeyValues> inserted_;
};

}  // namespace import
