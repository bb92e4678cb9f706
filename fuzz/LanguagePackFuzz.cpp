// Arbitrary bytes as a language pack, the file anyone can drop beside the program. A pack is
// taken whole or refused; one that is taken must write back to a pack that reads the same.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "platform/core/LanguagePack.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto table = platform::ParseLanguagePack("fuzz", std::span<const BYTE>(data, size));
    if (!table) return 0;
    const std::vector<BYTE> written = platform::WriteLanguagePack(*table);
    const auto back = platform::ParseLanguagePack("back", written);
    if (!back || back->Strings() != table->Strings() || back->Data() != table->Data()) std::abort();
    return 0;
}
