// Arbitrary bytes as the device's patient block, of any length (a device's patient area may be
// shorter than the block). Fields past the bytes stay empty; the block written from what was
// read must read back to the same texts.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "plover/patient/PatientInformations.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > static_cast<std::size_t>(PatientInformations::kBlockSize) * 4) return 0;
    // A heap copy of exactly the input, so that the sanitizer sees a read past it.
    const auto copy = std::make_unique<BYTE[]>(size + (size == 0));
    for (std::size_t i = 0; i < size; ++i) copy[i] = data[i];
    const PatientInformations read(copy.get(), static_cast<int>(size));
    (void)read.GetBMI();
    (void)read.GetBMIValue();

    std::array<BYTE, PatientInformations::kBlockSize + 1> block{};
    block.back() = 0xA5;
    read.SetBuffer(block.data());
    if (block.back() != 0xA5) std::abort();
    const PatientInformations back(block.data());
    if (back != read) std::abort();
    return 0;
}
