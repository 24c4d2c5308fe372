// The prepared statements of one connection, found by their text.
//
// The system passes its statement texts as literals that stay at one address, so a lookup
// first tries the address of the text it was last found under, which costs one hash of a
// pointer and one comparison of the text; only a text not seen at that address is looked up
// by its content. The comparison keeps a text that happens to reuse an address (a temporary
// string) from finding another statement.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace db {

template <typename Entry>
class StatementCache {
 public:
  // The entry of text, or nullptr when it has none.
  Entry* Find(std::string_view text) {
    auto hit = byAddress_.find(text.data());
    if (hit != byAddress_.end() && hit->second->first == text) return &hit->second->second;
    auto found = byText_.find(text);
    if (found == byText_.end()) return nullptr;
    Remember(text, &*found);
    return &found->second;
  }

  // Keeps entry for text; returns it where it stays until Clear.
  Entry& Insert(std::string_view text, Entry entry) {
    auto placed = byText_.insert_or_assign(std::string(text), std::move(entry)).first;
    Remember(text, &*placed);
    return placed->second;
  }

  void Clear() {
    byAddress_.clear();
    byText_.clear();
  }

 private:
  using Node = std::pair<const std::string, Entry>;

  void Remember(std::string_view text, Node* node) {
    // Texts built at run time come at ever new addresses; keep the shortcut table small.
    if (byAddress_.size() >= kMaxAddresses) byAddress_.clear();
    byAddress_[text.data()] = node;
  }

  static constexpr std::size_t kMaxAddresses = 256;

  std::map<std::string, Entry, std::less<>> byText_;  // nodes stay where they are
  std::unordered_map<const char*, Node*> byAddress_;
};

}  // namespace db
