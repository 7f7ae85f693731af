// Coverage-guided fuzzing of the untrusted-input readers (clang + libFuzzer only; built with -DQX_FUZZ=ON).
// QX_FUZZ_TARGET picks the entry point: "editor" (default), "convert" (all four converter variants) or "zip".
#include <cstdlib>
#include <cstring>

#include "fuzz/fuzz_targets.h"  // tests/fuzz/

namespace {
int target = 0;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const char* name = std::getenv("QX_FUZZ_TARGET");
    if (name != nullptr && std::strcmp(name, "convert") == 0) {
        target = 1;
    } else if (name != nullptr && std::strcmp(name, "zip") == 0) {
        target = 2;
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    switch (target) {
    case 1:
        for (QxfVariant variant : qxfuzz::kVariants) {
            qxfuzz::ConvertRead(text, variant);
        }
        break;
    case 2: {
        std::string payload;
        if (qxfuzz::ZipRead(text, &payload)) {
            qxfuzz::EditorRead(payload);
        }
        break;
    }
    default:
        qxfuzz::EditorRead(text);
        qxfuzz::EditorOpen(text);
        break;
    }
    return 0;
}
