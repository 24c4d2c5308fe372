// The translation of statement texts into the call-level form of every dialect.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "db/Translate.h"
#include "fuzz/FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view statement(reinterpret_cast<const char*>(data), size);
  (void)db::DialectFromDbmsName(statement);
  for (db::Dialect dialect : {db::Dialect::kOracle, db::Dialect::kMariaDb, db::Dialect::kSqlite}) {
    const db::Translated translated = db::Translate(statement, dialect);
    FUZZ_CHECK(translated.into >= -1);
    std::size_t markers = 0;
    for (char c : translated.text) markers += c == '?' ? 1 : 0;
    FUZZ_CHECK(translated.params.size() <= markers);
    for (const db::Param& param : translated.params) {
      FUZZ_CHECK(param.host >= 0);
      FUZZ_CHECK(param.indicator >= -1);
    }
    if (dialect == db::Dialect::kOracle) {
      // Nothing is rewritten for Oracle: the text only gets shorter by its placeholders and
      // its "into :bN".
      FUZZ_CHECK(translated.text.size() <= statement.size());
    }
  }
  return 0;
}
