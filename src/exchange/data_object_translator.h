// Equations inside embedded-object data: what another program offers when it copies or drags an equation object
// (the object's descriptor and its bytes under "Embedded Object" or "Embed Source"). The translator tells from the
// descriptor's type name whose object it is and returns the equation as QXF text: for the program's own objects
// the QXF text found in their native data, for MathType and Microsoft Equation objects the MathType data (MTEF)
// found in their bytes, converted by the MathType reader.
//
// All data here is untrusted: every search stays inside the bytes given, offsets are computed in 64 bits and
// checked against the length before use, and every failure reports false with the out text left as it was.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class ClipboardData;

class CDataObjectTranslator {
public:
    // The type-name offset of an object descriptor (its fixed part).
    static constexpr size_t kDescriptorFixedBytes = 52;

    virtual ~CDataObjectTranslator() = default;

    // The equation of an object on the clipboard or in a drop; true when `qxf` received it.
    bool GetEquationFromDataObject(const ClipboardData* data, std::string& qxf);
    // The QXF text inside native data: from "\INFORMATION" to the brace closing the first group after the
    // "\CONTENT" that follows it (braces counted as plain characters).
    bool ExtractNativeText(const uint8_t* bytes, size_t length, std::string& qxf);
    // The MathType equation inside an object's bytes, converted to QXF text.
    bool ExtractMathType(const uint8_t* bytes, size_t length, std::string& qxf);
};
