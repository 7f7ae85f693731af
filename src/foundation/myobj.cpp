/*
 * Answers kind tests by walking up the class names, each class trying its own before its base's;
 * by default an object equals only itself.
 */
#include "foundation/myobj.h"

#include <cstring>

const char* const myobj::kClassName = "myobj";
const char* const myhash::kClassName = "myhash";

bool MatchesClassName(const char* name, const char* own) {
    return name == own || (name != nullptr && std::strcmp(name, own) == 0);
}

bool myobj::IsKindOf(const char* name) const {
    return MatchesClassName(name, kClassName);
}

bool myobj::IsEqual(const myobj* other) const {
    return other == this;
}

bool myhash::IsKindOf(const char* name) const {
    return MatchesClassName(name, kClassName) || myobj::IsKindOf(name);
}
