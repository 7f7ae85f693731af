// Equations inside embedded-object data: the descriptor's type name decides, the program's own objects give the
// QXF text inside their native data, MathType objects their MTEF data converted; every bad offset is refused.
#include <gtest/gtest.h>

#include <string>

#include "exchange/data_object_translator.h"
#include "platform/clipboard.h"
#include "platform/clipboard_formats.h"

namespace QX_TEST_FILE {
namespace {

// An object descriptor: 52 bytes of fixed part, then the type name in UTF-16, then two zero bytes.
std::string Descriptor(const std::u16string& name, size_t total = 0) {
    std::string d(52, '\0');
    for (char16_t c : name) {
        d += static_cast<char>(c & 0xFF);
        d += static_cast<char>(c >> 8);
    }
    d += std::string(2, '\0');
    if (total != 0) {
        d.resize(total, '\0');
    }
    return d;
}

const uint8_t* Bytes(const std::string& s) { return reinterpret_cast<const uint8_t*>(s.data()); }

const std::string kNative =
    "\\INFORMATION\r{\r\\VERSION(5, 7, 0)\r}\r\\SETTING\r{\r\\SIZE{1}\r}\r\\CONTENT\r{\r\\B{\\C(x)}\r}";

TEST(DataObjectTranslator, NativeTextRunsFromTheInformationToTheContentsClosingBrace) {
    CDataObjectTranslator translator;
    const std::string data = std::string("junk{}\0\x01", 8) + kNative + "\r}}trailing{";
    // A closing brace before the content group opens is no end.
    const std::string early = kNative.substr(0, kNative.find("\\CONTENT") + 8) + "}\r" +
                              kNative.substr(kNative.find("\\CONTENT") + 8);
    std::string qxf = "kept";
    ASSERT_TRUE(translator.ExtractNativeText(Bytes(data), data.size(), qxf));
    EXPECT_EQ(qxf, kNative);
    ASSERT_TRUE(translator.ExtractNativeText(Bytes(early), early.size(), qxf));
    EXPECT_EQ(qxf, early);
    // No content group, or one that never closes: nothing, and the out text as it was.
    for (const std::string& bad : {std::string("\\INFORMATION{}\\SETTING{}"), std::string("\\CONTENT{\\INFORMATION{"),
                                   kNative.substr(0, kNative.size() - 1), std::string("\\INFORMATION")}) {
        qxf = "kept";
        EXPECT_FALSE(translator.ExtractNativeText(Bytes(bad), bad.size(), qxf)) << bad;
        EXPECT_EQ(qxf, "kept");
    }
}

TEST(DataObjectTranslator, TheDescriptorNameDecidesAndShortDescriptorsAreRefused) {
    CDataObjectTranslator translator;
    MemoryClipboardData data;
    data.Set(kFormatEmbeddedObject, "\x01\x02" + kNative + "}");
    data.Set(kFormatObjectDescriptor, Descriptor(u"Quintalex Equation"));
    std::string qxf;
    ASSERT_TRUE(translator.GetEquationFromDataObject(&data, qxf));
    EXPECT_EQ(qxf, kNative);

    const struct {
        std::string descriptor;
        bool taken;
    } cases[] = {
        {Descriptor(u"Quintalex Equation", 87), false},               // one byte short of the name
        {Descriptor(u"Microsoft \u6570\u5f0f 3.0"), true},            // falls back to the native text
        {Descriptor(u"Microsoft \u6570\u5f0f 3.", 81), false},        // 81 bytes
        {Descriptor(u"Microsoft Equation 3.0"), false},               // the English name
        {Descriptor(u"MathType 6.0 Equation Object"), true},
        {Descriptor(u"Other"), false},
        {std::string(), false},
    };
    for (const auto& c : cases) {
        data.Set(kFormatObjectDescriptor, c.descriptor);
        qxf.clear();
        EXPECT_EQ(translator.GetEquationFromDataObject(&data, qxf), c.taken) << c.descriptor.size();
    }
    EXPECT_FALSE(translator.GetEquationFromDataObject(nullptr, qxf));
}

TEST(DataObjectTranslator, MathTypeDataIsFoundByItsHeaderAndItsStreamEntry) {
    CDataObjectTranslator translator;
    std::string qxf;
    // Signature 1 with product byte 01 is found; the bytes after it are no MTEF the reader takes.
    const std::string withHeader = std::string("ab\x05\x01\x01\x06\x00\x00", 8);
    EXPECT_FALSE(translator.ExtractMathType(Bytes(withHeader), withHeader.size(), qxf));
    const std::string none = "no header here";
    EXPECT_FALSE(translator.ExtractMathType(Bytes(none), none.size(), qxf));

    // An "Equation" stream entry whose size field or data lies past the end is refused.
    std::string entry = std::string("\x05\x01\x00\x06", 4);
    for (char c : std::string("Equation")) {
        entry += c;
        entry += '\0';
    }
    std::string cut = entry + std::string(100, '\0');
    EXPECT_FALSE(translator.ExtractMathType(Bytes(cut), cut.size(), qxf));
    std::string far = entry + std::string(600, '\0');
    far[4 + 121] = '\x01';  // n = 256 from 516: past the 620 bytes
    EXPECT_FALSE(translator.ExtractMathType(Bytes(far), far.size(), qxf));
    EXPECT_TRUE(qxf.empty());
}

TEST(DataObjectTranslator, AMathTypeObjectWithoutEquationOrNativeTextIsNotTaken) {
    CDataObjectTranslator translator;
    MemoryClipboardData data;
    data.Set(kFormatObjectDescriptor, Descriptor(u"MathType 6.0 Equation"));
    data.Set(kFormatEmbedSource, std::string("\x05\x01\x00\x06garbage", 11));
    std::string qxf = "kept";
    EXPECT_FALSE(translator.GetEquationFromDataObject(&data, qxf));
    EXPECT_EQ(qxf, "kept");
}

}  // namespace
}  // namespace QX_TEST_FILE
