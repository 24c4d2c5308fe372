// The translation of statement texts into the call-level form of every engine.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "db/Translate.h"
#include "fuzz/FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view statement(reinterpret_cast<const char*>(data), size);
  (void)db::EngineFromDbmsName(statement);
  for (db::Engine engine :
       {db::Engine::kOracle, db::Engine::kMariaDb, db::Engine::kSqlite, db::Engine::kUnknown}) {
    const db::Translated translated = db::Translate(statement, engine);
    FUZZ_CHECK(translated.into >= -1);
    std::size_t markers = 0;
    for (char c : translated.text) markers += c == '?' ? 1 : 0;
    FUZZ_CHECK(translated.params.size() <= markers);
    for (const db::Param& param : translated.params) {
      FUZZ_CHECK(param.host >= 0);
      FUZZ_CHECK(param.indicator >= -1);
    }
    if (engine == db::Engine::kOracle || engine == db::Engine::kUnknown) {
      // Nothing is rewritten for Oracle or an unknown engine: the text only gets shorter by
      // its placeholders and its "into :bN".
      FUZZ_CHECK(translated.text.size() <= statement.size());
    }
  }
  return 0;
}
