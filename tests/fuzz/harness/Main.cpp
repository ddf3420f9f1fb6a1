// The libFuzzer entry point of one harness, chosen by name when the program is built.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "FuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fuzz::Harness run = fuzz::find(MAYDAY_FUZZ_HARNESS);
    if (!run) fuzz::fail("no harness named " MAYDAY_FUZZ_HARNESS);
    run(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
