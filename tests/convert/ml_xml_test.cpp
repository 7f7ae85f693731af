#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "convert/tree/ml_error.h"
#include "convert/tree/ml_xml.h"
#include "ml_test_elements.h"

namespace {

const std::string kData = QX_TEST_DATA_DIR "/convert/";

class XmlTest : public ConvertTest {};

std::string WithDoctype(const std::string& dtd, const std::string& body) {
    return "<!DOCTYPE math SYSTEM \"" + dtd + "\">" + body;
}

TEST_F(XmlTest, BuildAndSerialise) {
    CMlXMLDocument doc;
    ASSERT_TRUE(doc.CreateByRoot("root", ""));
    CMlXMLElement root = doc.GetRootElement();
    root.AppendChild(doc.CreateElement("math"));
    EXPECT_EQ(doc.GetXML(false), "<root><math/></root>");

    CMlXMLElement mi = doc.CreateElement("mi");
    mi.SetAttribute("mathvariant", "bold");
    mi.AppendChild(doc.CreateTextNode("&#x3b1;"));
    root.AppendChild(mi);
    root.InsertFirstChild(doc.CreateComment("Quintalex"));
    CMlXMLElement mo = doc.CreateElement("mo");
    mo.AppendChild(doc.CreateEntityReference("alpha"));
    root.AppendChild(mo);
    EXPECT_EQ(doc.GetXML(false),
              "<root><!--Quintalex--><math/><mi mathvariant=\"bold\">&amp;#x3b1;</mi><mo>&alpha;</mo></root>");

    const std::string pretty = doc.GetXML(true);
    EXPECT_NE(pretty.find("\n"), std::string::npos);
    EXPECT_EQ(pretty.find("<?xml"), std::string::npos);
    EXPECT_NE(pretty.find("<mo>&alpha;</mo>"), std::string::npos);
}

TEST_F(XmlTest, CodePageTextCrossesBothWays) {
    CMlXMLDocument doc;
    ASSERT_TRUE(doc.CreateByRoot("mtext", ""));
    CMlXMLElement root = doc.GetRootElement();
    // The euro sign is byte 0x80 in code page 1252; e-acute 0xE9.
    CMlXMLText text = doc.CreateTextNode("\x80 caf\xE9");
    root.AppendChild(text);
    EXPECT_EQ(text.GetNodeValue(), "\x80 caf\xE9");
    EXPECT_EQ(doc.GetXML(false), "<mtext>\x80 caf\xE9</mtext>");

    // Characters outside the code page become character references in the output and "?" when read back.
    ASSERT_TRUE(doc.CreateByXML("<mi>\xCE\xB1\xE2\x81\xA2x\xF0\x9D\x94\xB8</mi>"));  // UTF-8: alpha, U+2062, x, U+1D538
    CMlXMLNode value = doc.GetRootElement().GetChildNodes().Item(0);
    EXPECT_EQ(value.GetNodeValue(), "?x?");  // U+2062 alone is dropped; the rest of the text stays
    EXPECT_TRUE(value.IsNonAscii());
    EXPECT_EQ(doc.GetXML(false), "<mi>&#x3b1;x&#x1d538;</mi>");

    // U+0080 is not the euro sign; the unassigned byte 0x81 keeps its own value both ways.
    ASSERT_TRUE(doc.CreateByXML("<mi>&#x80;&#x81;&#x20AC;</mi>"));
    EXPECT_EQ(doc.GetRootElement().GetChildNodes().Item(0).GetNodeValue(), "?\x81\x80");
    EXPECT_EQ(doc.GetXML(false), "<mi>&#x80;\x81\x80</mi>");
}

TEST_F(XmlTest, InvisibleTimesAlone) {
    CMlXMLDocument doc;
    ASSERT_TRUE(doc.CreateByXML("<mo>&#x2062;</mo>"));
    CMlXMLNode text = doc.GetRootElement().GetChildNodes().Item(0);
    EXPECT_EQ(text.GetNodeValue(), "");
    EXPECT_TRUE(text.IsNonAscii());
    bool nonAscii = false;
    uint16_t ch = 0;
    std::string one = "unchanged";
    int32_t pos = 0;
    EXPECT_FALSE(text.GetNextValueChar(nonAscii, ch, one, pos));
    EXPECT_EQ(ch, 0x2062);
    EXPECT_TRUE(nonAscii);
    EXPECT_EQ(one, "");
}

TEST_F(XmlTest, StepThroughValueCharacters) {
    CMlXMLDocument doc;
    ASSERT_TRUE(doc.CreateByXML("<mi>  a b</mi>"));
    CMlXMLNode text = doc.GetRootElement().GetChildNodes().Item(0);
    bool nonAscii = true;
    uint16_t ch = 0;
    std::string one;
    int32_t pos = 0;
    EXPECT_FALSE(text.GetNextValueChar(nonAscii, ch, one, pos));
    EXPECT_EQ(one, "a");
    EXPECT_EQ(pos, 3);
    EXPECT_FALSE(nonAscii);
    EXPECT_FALSE(text.GetNextValueChar(nonAscii, ch, one, pos));
    EXPECT_EQ(one, "b");
    EXPECT_EQ(pos, 5);
    EXPECT_TRUE(text.GetNextValueChar(nonAscii, ch, one, pos));
    EXPECT_EQ(pos, 5);
    EXPECT_EQ(one, "b");
    pos = 1000;
    EXPECT_TRUE(text.GetNextValueChar(nonAscii, ch, one, pos));
}

TEST_F(XmlTest, ElementAndNodeNamePrefixes) {
    CMlXMLDocument doc;
    ASSERT_TRUE(doc.CreateByRoot("m:math", "http://www.w3.org/1998/Math/MathML"));
    doc.SetPrefix("m");
    CMlXMLElement mi = doc.CreateElement("mi");
    doc.GetRootElement().AppendChild(mi);
    EXPECT_EQ(doc.GetXML(false), "<m:math xmlns:m=\"http://www.w3.org/1998/Math/MathML\"><m:mi/></m:math>");

    CMlXMLDocument plain;
    ASSERT_TRUE(plain.CreateByRoot("math", "http://www.w3.org/1998/Math/MathML"));
    plain.GetRootElement().AppendChild(plain.CreateElement("mi"));
    // DOM level 1 children get no namespace declarations of their own.
    EXPECT_EQ(plain.GetXML(false), "<math xmlns=\"http://www.w3.org/1998/Math/MathML\"><mi/></math>");

    CMlXMLDocument read;
    ASSERT_TRUE(read.CreateByXML("<m:mfrac xmlns:m=\"urn:x\"><m/><mfrac/></m:mfrac>"));
    CMlXMLNode::SetPrefix("m:");
    CMlXMLElement root = read.GetRootElement();
    EXPECT_EQ(root.GetNodeName(), "mfrac");
    EXPECT_EQ(root.GetChildNodes().Item(0).GetNodeName(), "m");
    EXPECT_EQ(root.GetChildNodes().Item(1).GetNodeName(), "mfrac");
    CMlXMLNode::SetPrefix("");
    EXPECT_EQ(root.GetNodeName(), "m:mfrac");
}

TEST_F(XmlTest, NodeAccessors) {
    CMlXMLDocument doc;
    ASSERT_TRUE(doc.CreateByXML("<math><mo stretchy=\"false\" form=\"\xE2\x88\x92x\">(</mo><mi>x</mi></math>"));
    CMlXMLElement root = doc.GetRootElement();
    EXPECT_EQ(root.GetNodeType(), 1);
    CMlXMLNodeList children = root.GetChildNodes();
    ASSERT_EQ(children.GetLength(), 2u);
    EXPECT_TRUE(children.Item(2).IsNull());
    CMlXMLNode mo = children.Item(0);
    EXPECT_TRUE(mo.HasAttribute("stretchy"));
    EXPECT_EQ(mo.GetAttribute("stretchy"), "false");
    EXPECT_EQ(mo.GetAttributeChar("form"), 0x2212);
    EXPECT_FALSE(mo.HasAttribute("lspace"));
    EXPECT_EQ(mo.GetAttribute("lspace"), "");
    EXPECT_EQ(mo.GetAttributeChar("lspace"), 0);
    EXPECT_EQ(children.Item(1).GetPreviousSibling().GetDOMNode(), mo.GetDOMNode());
    EXPECT_EQ(mo.GetParentNode().GetDOMNode(), root.GetDOMNode());
    EXPECT_EQ(CMlXMLNode().GetNodeType(), 0);
    EXPECT_EQ(CMlXMLNode().GetNodeValue(), "");
    EXPECT_EQ(CMlXMLNodeList().GetLength(), 0u);

    CMlXMLElement mn = doc.CreateElement("mn");
    CMlXMLNode replaced = root.ReplaceChild(mn, mo.GetDOMNode());
    EXPECT_EQ(replaced.GetDOMNode(), mo.GetDOMNode());
    EXPECT_EQ(doc.GetXML(false), "<math><mn/><mi>x</mi></math>");
    // The child list is live.
    root.AppendChild(doc.CreateElement("mo"));
    EXPECT_EQ(children.GetLength(), 3u);
}

// Documents keep the large blocks of those gone before them for reuse: documents read and built while others
// live, or after others went, hold their own content (large enough to take blocks of every kept size).
TEST_F(XmlTest, DocumentsReuseTheMemoryOfThoseGoneBefore) {
    auto text = [](int count, const char* item) {
        std::string xml = "<math>";
        for (int i = 0; i < count; ++i) {
            xml += "<mi>";
            xml += item;
            xml += std::to_string(i);
            xml += "</mi>";
        }
        return xml + "</math>";
    };
    const std::string first = text(30000, "a");
    const std::string second = text(20000, "b");
    for (int round = 0; round < 3; ++round) {
        auto older = std::make_unique<CMlXMLDocument>();
        ASSERT_TRUE(older->CreateByXML(first));
        CMlXMLDocument built;
        ASSERT_TRUE(built.CreateByRoot("math", ""));
        for (int i = 0; i < 20000; ++i) {
            CMlXMLElement mi = built.CreateElement("mi");
            mi.AppendChild(built.CreateTextNode("b" + std::to_string(i)));
            built.GetRootElement().AppendChild(mi);
        }
        older.reset();
        CMlXMLDocument newer;
        ASSERT_TRUE(newer.CreateByXML(second));
        EXPECT_EQ(newer.GetXML(false), second);
        EXPECT_EQ(built.GetXML(false), second);
    }
}

// The memory count follows the documents: it grows while one is read and held, its peak covers the parser's
// working memory on top, and it falls back when the document goes, whether its blocks are kept or not.
TEST_F(XmlTest, MemoryCountFollowsTheDocuments) {
    std::string xml = "<math>";
    for (int i = 0; i < 20000; ++i) {
        xml += "<mi>x</mi>";
    }
    xml += "</math>";
    const size_t before = CMlXMLDocument::GetMemoryInUse();
    CMlXMLDocument::ResetMemoryPeak();
    EXPECT_EQ(CMlXMLDocument::GetMemoryPeak(), before);
    {
        CMlXMLDocument doc;
        ASSERT_TRUE(doc.CreateByXML(xml));
        const size_t held = CMlXMLDocument::GetMemoryInUse() - before;
        EXPECT_GT(held, 20000u * 32);  // at least an element and a text node per item
        EXPECT_GE(CMlXMLDocument::GetMemoryPeak() - before, held);
    }
    EXPECT_EQ(CMlXMLDocument::GetMemoryInUse(), before);
}

TEST_F(XmlTest, ImportNodeFromAnotherDocument) {
    CMlXMLDocument source;
    ASSERT_TRUE(source.CreateByXML("<g id=\"a\"><path d=\"M0\"/></g>"));
    CMlXMLDocument target;
    ASSERT_TRUE(target.CreateByRoot("svg", ""));
    CMlXMLNode deep = target.ImportNode(source.GetRootElement(), true);
    CMlXMLNode shallow = target.ImportNode(source.GetRootElement(), false);
    target.GetRootElement().AppendChild(deep);
    target.GetRootElement().AppendChild(shallow);
    EXPECT_EQ(target.GetXML(false), "<svg><g id=\"a\"><path d=\"M0\"/></g><g id=\"a\"/></svg>");
}

TEST_F(XmlTest, DocumentWithoutContent) {
    CMlXMLDocument empty;
    EXPECT_TRUE(empty.GetRootElement().IsNull());
    EXPECT_EQ(CMlError::Instance().GetDetail(), "CMlXMLDocument::GetRootElement");
    CMlError::Instance().Clear();
    EXPECT_EQ(empty.GetXML(false), "");
    EXPECT_EQ(CMlError::Instance().GetCode(), 2);
    EXPECT_EQ(CMlError::Instance().GetDetail(), "CMlXMLDocument::GetXML");
    EXPECT_TRUE(empty.CreateElement("mi").IsNull());
    EXPECT_TRUE(empty.CreateTextNode("x").IsNull());
    EXPECT_TRUE(empty.GetRootElement().AppendChild(empty.CreateElement("mi")).IsNull());

    CMlXMLDocument bad;
    EXPECT_FALSE(bad.CreateByRoot("not a name", ""));
    EXPECT_EQ(CMlError::Instance().GetDetail(), "CMlXMLDocument::CreateByRoot");
}

TEST_F(XmlTest, ContentTheSerialiserCannotWriteNeverCrashes) {
    CMlXMLDocument doc;
    ASSERT_TRUE(doc.CreateByRoot("math", ""));
    CMlXMLElement root = doc.GetRootElement();
    EXPECT_TRUE(doc.CreateElement("1bad").IsNull());
    EXPECT_EQ(CMlError::Instance().GetDetail(), "CMlXMLDocument::CreateElement");
    root.AppendChild(doc.CreateComment("a--b-"));
    root.AppendChild(doc.CreateTextNode("a\x01\tb"));
    root.SetAttribute("alttext", "\x1f");
    // Control characters XML does not allow, and "--" in a comment, would make the writer fail or write text
    // no reader accepts.
    EXPECT_EQ(doc.GetXML(false), "<math alttext=\"?\"><!--a- -b- -->a?\tb</math>");
}

TEST_F(XmlTest, TextThatIsNotWellFormedFails) {
    const char* const bad[] = {"<math><mi>x</mi>", "", "<math><mi>x</mo></math>", "plain text",
                               "<math>&undeclared;</math>", "<math></math><extra/>"};
    for (const char* xml : bad) {
        CMlError::Instance().Clear();
        CMlXMLDocument doc;
        EXPECT_FALSE(doc.CreateByXML(xml)) << xml;
        EXPECT_EQ(CMlError::Instance().GetCode(), 2) << xml;
        EXPECT_EQ(CMlError::Instance().GetDetail().rfind("CMlXMLDocument::CreateByXML", 0), 0u) << xml;
    }
    // A failed parse keeps the document held so far.
    CMlXMLDocument doc;
    ASSERT_TRUE(doc.CreateByXML("<math/>"));
    EXPECT_FALSE(doc.CreateByXML("<math>"));
    EXPECT_EQ(doc.GetXML(false), "<math/>");
}

TEST_F(XmlTest, AllowedDtdResolvesEntitiesAsReferenceNodes) {
    const std::string dtd = kData + "entities.dtd";
    const uint64_t opened = CMlXMLDocument::GetOpenedFileCount();
    CMlXMLDocument doc;
    ASSERT_TRUE(doc.CreateByXML(WithDoctype(dtd, "<math>\n  <mi>&alpha;</mi>\n</math>"), dtd));
    EXPECT_EQ(CMlXMLDocument::GetOpenedFileCount(), opened + 1);
    CMlXMLElement root = doc.GetRootElement();
    // The whitespace between elements is ignorable under the DTD and dropped.
    ASSERT_EQ(root.GetChildNodes().GetLength(), 1u);
    CMlXMLNode ref = root.GetChildNodes().Item(0).GetChildNodes().Item(0);
    EXPECT_EQ(ref.GetNodeType(), 5);
    EXPECT_EQ(ref.GetNodeName(), "alpha");
    ASSERT_EQ(ref.GetChildNodes().GetLength(), 1u);
    EXPECT_EQ(ref.GetChildNodes().Item(0).GetNodeType(), 3);
    EXPECT_EQ(ref.GetChildNodes().Item(0).GetNodeValue(), "?");
}

TEST_F(XmlTest, AllowedDtdByPublicIdentifierUnderTheDocumentsOwnDeclarations) {
    const std::string dtd = kData + "entities.dtd";
    const uint64_t opened = CMlXMLDocument::GetOpenedFileCount();
    CMlXMLDocument doc;
    ASSERT_TRUE(doc.CreateByXML("<?xml version=\"1.0\"?>\n<!-- c -->\n<!DOCTYPE math PUBLIC \"-//W3C//DTD MathML 2.0//EN\" \"file://" +
                                    dtd + "\" [<!ENTITY alpha \"A\">]>\n<math><mi>&alpha;</mi></math>",
                                dtd));
    EXPECT_EQ(CMlXMLDocument::GetOpenedFileCount(), opened + 1);
    CMlXMLNode ref = doc.GetRootElement().GetChildNodes().Item(0).GetChildNodes().Item(0);
    ASSERT_EQ(ref.GetNodeType(), 5);
    EXPECT_EQ(ref.GetChildNodes().Item(0).GetNodeValue(), "A");  // the document's own declaration comes first
}

TEST_F(XmlTest, NoOtherFileOrAddressIsOpened) {
    const std::string allowed = kData + "entities.dtd";
    const std::string others[] = {kData + "other.dtd", "file://" + kData + "other.dtd",
                                  "http://127.0.0.1:9/mathml.dtd", "https://example.invalid/x.dtd", "other.dtd"};
    for (const std::string& other : others) {
        const uint64_t opened = CMlXMLDocument::GetOpenedFileCount();
        CMlXMLDocument doc;
        // The entity is declared only in the file that must not be read, so it stays unresolved.
        const bool ok = doc.CreateByXML(WithDoctype(other, "<math><mi>&alpha;</mi></math>"), allowed);
        EXPECT_EQ(CMlXMLDocument::GetOpenedFileCount(), opened) << other;
        if (ok) {
            CMlXMLNode mi = doc.GetRootElement().GetChildNodes().Item(0);
            for (uint32_t i = 0; i < mi.GetChildNodes().GetLength(); ++i) {
                EXPECT_EQ(mi.GetChildNodes().Item(i).GetChildNodes().GetLength(), 0u) << other;
            }
        }
    }
    // An external entity in an internal subset is not read either.
    const uint64_t opened = CMlXMLDocument::GetOpenedFileCount();
    CMlXMLDocument doc;
    doc.CreateByXML("<!DOCTYPE math [<!ENTITY secret SYSTEM \"" + kData + "other.dtd\">]><math>&secret;</math>",
                    allowed);
    EXPECT_EQ(CMlXMLDocument::GetOpenedFileCount(), opened);
    // Without an allowed path nothing is opened at all.
    CMlXMLDocument none;
    none.CreateByXML(WithDoctype(allowed, "<math/>"));
    EXPECT_EQ(CMlXMLDocument::GetOpenedFileCount(), opened);
}

std::string FlatExpansions(int count) {
    std::string xml = "<!DOCTYPE math [<!ENTITY a \"x\">]><math>";
    for (int i = 0; i < count; ++i) {
        xml += "&a;";
    }
    return xml + "</math>";
}

TEST_F(XmlTest, BillionLaughsFails) {
    std::string laughs = "<?xml version=\"1.0\"?><!DOCTYPE lolz [<!ENTITY lol \"lol\">";
    laughs += "<!ENTITY lol1 \"&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;\">";
    for (int i = 2; i <= 9; ++i) {
        laughs += "<!ENTITY lol" + std::to_string(i) + " \"";
        for (int j = 0; j < 10; ++j) {
            laughs += "&lol" + std::to_string(i - 1) + ";";
        }
        laughs += "\">";
    }
    laughs += "]><lolz>&lol9;</lolz>";
    CMlXMLDocument doc;
    EXPECT_FALSE(doc.CreateByXML(laughs));
    EXPECT_EQ(CMlError::Instance().GetCode(), 2);
}

// The limit is the security manager's count of expansions: well below it passes, above it fails.
TEST_F(XmlTest, ExpansionsBelowTheLimitPass) {
    CMlXMLDocument below;
    EXPECT_TRUE(below.CreateByXML(FlatExpansions(CMlXMLDocument::kEntityExpansionLimit / 2)));
}

TEST_F(XmlTest, ExpansionsAboveTheLimitFail) {
    CMlXMLDocument above;
    EXPECT_FALSE(above.CreateByXML(FlatExpansions(CMlXMLDocument::kEntityExpansionLimit + 1000)));
    EXPECT_EQ(CMlError::Instance().GetCode(), 2);
}

}  // namespace
