// Keeping secrets (the database password, the key of the configuration values) out of
// memory that outlives their use and out of core files.
#pragma once

#include <cstddef>
#include <string>

namespace support {

// Overwrites size bytes at data with zeros. The stores go through a volatile pointer, so the
// compiler cannot drop them as dead, also when the memory is released right afterwards.
void SecureWipe(void* data, std::size_t size);

// Overwrites the whole buffer of text, its capacity beyond the current size included (a
// text that was cut keeps the cut bytes there), and leaves it empty.
void SecureWipe(std::string& text);

// Keeps the process from leaving a core file that could hold a secret: on Linux the core
// size limit is set to 0 and the process is marked not dumpable (which also keeps other
// processes of the same user from reading its memory). Elsewhere it does nothing. Called
// first thing in main.
void ForbidCoreDumps();

}  // namespace support
