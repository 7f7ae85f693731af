// Roots of the program's own class tree. The kind test compares class names, not compiler type information.
#pragma once

#include <cstdint>

class myobj {
public:
    virtual ~myobj() = default;
    // True when this object's class or one of its bases is named `name` (a NUL-terminated byte string).
    virtual bool IsKindOf(const char* name) const;
    // Value equality with another object.
    virtual bool IsEqual(const myobj* other) const;

    static const char* const kClassName;  // "myobj"
};

class myhash : public myobj {
public:
    bool IsKindOf(const char* name) const override;
    // The key used by the hashed containers.
    virtual uint32_t Hash() const = 0;

    static const char* const kClassName;  // "myhash"
};

// True when `name` is not null and equals the class name record `own`.
bool MatchesClassName(const char* name, const char* own);
