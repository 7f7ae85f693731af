// The libFuzzer entry of one fuzz target; QX_FUZZ_TARGET names its entry in tests/fuzz/fuzz_targets.h.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/fuzz_targets.h"  // tests/fuzz/

static_assert(qxfuzz::FindTarget(QX_FUZZ_TARGET) != nullptr, "fuzz/targets.tsv names a target fuzz_targets.h lacks");

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const qxfuzz::Target* const target = qxfuzz::FindTarget(QX_FUZZ_TARGET);
    target->run(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
