#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "convert/tree/ml_error.h"
#include "convert/tree/ml_xml.h"
#include "ml_test_elements.h"

namespace QX_TEST_FILE {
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

// A name compared where the document holds it agrees with the name made of it, prefix and all, in both kinds of
// document; only elements with attributes say they have some.
TEST_F(XmlTest, NamesComparedWhereTheDocumentHoldsThem) {
    const std::string xml = "<m:math xmlns:m=\"urn:x\"><m:mo fence=\"true\">(</m:mo><mo/><m:m/><m/><m:mom/>"
                            "</m:math>";
    for (const bool light : {false, true}) {
        SCOPED_TRACE(light ? "light" : "DOM");
        CMlXMLDocument doc;
        ASSERT_TRUE(light ? doc.ReadXML(xml, "", false) : doc.CreateByXML(xml, "", false));
        const CMlXMLElement root = doc.GetRootElement();
        for (const char* prefix : {"", "m:"}) {
            CMlXMLNode::SetPrefix(prefix);
            const CMlXMLNodeList children = root.GetChildNodes();
            for (uint32_t i = 0; i < children.GetLength(); ++i) {
                const CMlXMLNode child = children.Item(i);
                for (const char* name : {"mo", "m", "m:mo", "mom", "", "math"}) {
                    EXPECT_EQ(child.IsNamed(name), child.GetNodeName() == name)
                        << prefix << " " << child.GetQualifiedName() << " " << name;
                }
            }
            EXPECT_EQ(root.IsNamed("math"), std::string(prefix) == "m:");
        }
        CMlXMLNode::SetPrefix("");
        EXPECT_TRUE(root.HasAttributes());
        EXPECT_TRUE(root.GetChildNodes().Item(0).HasAttributes());
        EXPECT_FALSE(root.GetChildNodes().Item(1).HasAttributes());
        EXPECT_FALSE(root.GetChildNodes().Item(0).GetChildNodes().Item(0).HasAttributes());
        EXPECT_FALSE(CMlXMLNode().HasAttributes());
        EXPECT_FALSE(CMlXMLNode().IsNamed("mo"));
    }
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

// The nodes of a document as a text: type, name, value, the attributes asked for and the children, in order.
std::string Shape(const CMlXMLNode& node, const std::vector<std::string>& attributes) {
    std::string out = std::to_string(node.GetNodeType()) + ":" + node.GetQualifiedName();
    if (node.GetNodeType() != 1) {
        out += "=" + node.GetNodeValueUtf8();
    }
    for (const std::string& name : attributes) {
        if (node.HasAttribute(name)) {
            out += " " + name + "=" + node.GetAttributeUtf8(name);
        }
    }
    const CMlXMLNodeList children = node.GetChildNodes();
    if (children.GetLength() > 0) {
        out += "[";
        for (uint32_t i = 0; i < children.GetLength(); ++i) {
            out += Shape(children.Item(i), attributes) + (i + 1 < children.GetLength() ? "," : "");
        }
        out += "]";
    }
    return out;
}

// The compact tree of ReadXML holds the nodes the DOM holds: comments and processing instructions around the
// document element, entity references over their expansion, CDATA sections, adjacent character data in one text
// node, attributes under their qualified names; the walks and the depth agree.
TEST_F(XmlTest, ReadXmlGivesTheNodesOfTheDom) {
    const std::string dtd = kData + "entities.dtd";
    const std::vector<std::pair<std::string, std::string>> texts = {
        {"<!-- before --><?pi data?><math a=\"1\" m:b=\"2\" xmlns:m=\"urn:m\"><m:mi>x&amp;y&#x3b1;<![CDATA[<z>]]>w</m:mi>"
         "<!--in--><?p?><mo/>tail</math><!-- after -->",
         ""},
        {WithDoctype(dtd, "<math>\n  <mi>&alpha; and &alpha;</mi>\n<mtext>a\r\nb</mtext></math>"), dtd},
        {"<!DOCTYPE math [<!ENTITY e \"<mi>in</mi>t\">]><math><mrow>&e;&e;</mrow> </math>", ""},
        {"<math>" + std::string(5000, 'x') + "<mi/>" + std::string(70000, 'y') + "</math>", ""},
    };
    const std::vector<std::string> attributes = {"a", "m:b", "xmlns:m", "b"};
    for (const auto& [text, allowed] : texts) {
        for (const bool validate : {false, true}) {
            CMlXMLDocument dom;
            CMlXMLDocument light;
            ASSERT_TRUE(dom.CreateByXML(text, allowed, validate)) << text;
            ASSERT_TRUE(light.ReadXML(text, allowed, validate)) << text;
            const CMlXMLElement domRoot = dom.GetRootElement();
            const CMlXMLElement lightRoot = light.GetRootElement();
            EXPECT_EQ(Shape(lightRoot, attributes), Shape(domRoot, attributes)) << text;
            EXPECT_EQ(Shape(lightRoot.GetParentNode(), attributes), Shape(domRoot.GetParentNode(), attributes));
            EXPECT_EQ(lightRoot.GetElementDepth(100), domRoot.GetElementDepth(100));
            EXPECT_EQ(lightRoot.GetElementDepth(1), domRoot.GetElementDepth(1));
            EXPECT_TRUE(lightRoot.GetParentNode().GetFirstChild().GetParentNode().IsSameNode(lightRoot.GetParentNode()));
        }
    }
    // Failures are the same failures, and the document held stays.
    CMlXMLDocument light;
    ASSERT_TRUE(light.ReadXML("<math/>"));
    for (const std::string& bad : {std::string("<math>"), std::string("<a></b>"), std::string(""),
                                   std::string("<!-- only -->")}) {
        CMlXMLDocument dom;
        EXPECT_FALSE(dom.CreateByXML(bad));
        const std::string expected = CMlError::Instance().GetDetail();
        EXPECT_FALSE(light.ReadXML(bad));
        EXPECT_EQ(CMlError::Instance().GetDetail(), expected) << bad;
        EXPECT_EQ(light.GetRootElement().GetQualifiedName(), "math");
    }
}

// A light document is printed with indentation to the bytes the DOM's printer writes: white space of its own in
// the text (line breaks with more or fewer blanks than the level, a carriage return alone, blanks without a
// break), text beside elements, comments beside elements and in text alone, processing instructions, entity
// references, empty elements, end tags after content on one line and after content over several lines.
TEST_F(XmlTest, LightDocumentsPrettyPrintWhatTheDomPrints) {
    const std::string dtd = kData + "entities.dtd";
    const std::vector<std::pair<std::string, std::string>> texts = {
        {"<math><mrow><mi>x</mi><mo>+</mo><mfrac><mn>1</mn><mrow/></mfrac></mrow></math>", ""},
        {"<math>\n  <mrow>\n    <mi>x</mi>\n  </mrow>\n</math>", ""},
        {"<math>\n<a>\n<b>\n<c/>\n</b>\n</a>\n</math>", ""},
        {"<math><a>\n                <b><c>t</c>  </b>\r</a><d> \t </d><e>\r  <f/></e></math>", ""},
        {"<math><a>text<b/>more<c>x</c></a><d><e/>tail</d><f>t<!--c-->u</f><g><!--c--><h/><!--d--></g></math>", ""},
        {"<math><!--first--><a><?pi data?><b/><?q?></a>text<?r x?>tail<!--last--></math>", ""},
        {"<math><a><b><c><d>deep</d></c>\n </b>\n        </a></math>", ""},
        {"<math><x>\n</x><y>  \n  <z/></y><w>a\n  <v/></w></math>", ""},
        {WithDoctype(dtd, "<math>\n  <mi>&alpha; and &alpha;</mi>\n<mtext>a\r\nb</mtext><mo>&alpha;</mo></math>"), dtd},
        {"<math a=\"1\" b=\"x&amp;y\"><mi c=\"&lt;\"/><![CDATA[<z>]]></math>", ""},
    };
    for (const auto& [text, allowed] : texts) {
        CMlXMLDocument dom;
        CMlXMLDocument light;
        ASSERT_TRUE(dom.CreateByXML(text, allowed, false)) << text;
        ASSERT_TRUE(light.ReadXML(text, allowed, false)) << text;
        EXPECT_EQ(light.GetXML(true), dom.GetXML(true)) << text;
        EXPECT_EQ(light.GetXML(false), dom.GetXML(false)) << text;
    }
}

// A document whose nodes fill many regions of the block pool reads and writes whole, twice over (the second time
// in the regions the first one gave back), and gives all its memory back when it goes.
TEST_F(XmlTest, LargeLightDocumentsSpanManyRegions) {
    constexpr uint32_t kCount = 60000;
    std::string text = "<math>";
    for (uint32_t i = 0; i < kCount; ++i) {
        text += "<mi a=\"" + std::to_string(i % 7) + "\">x" + std::to_string(i) + "</mi>";
    }
    text += "</math>";
    const size_t before = CMlXMLDocument::GetMemoryInUse();
    for (int round = 0; round < 2; ++round) {
        CMlXMLDocument read;
        ASSERT_TRUE(read.ReadXML(text));
        EXPECT_GT(CMlXMLDocument::GetMemoryInUse() - before, size_t{4} * 1024 * 1024);
        const CMlXMLNodeList items = read.GetRootElement().GetChildNodes();
        ASSERT_EQ(items.GetLength(), kCount);
        for (const uint32_t i : {0u, 1u, 12345u, 40000u, kCount - 1}) {
            EXPECT_EQ(items.Item(i).GetAttribute("a"), std::to_string(i % 7));
            EXPECT_EQ(items.Item(i).GetFirstChild().GetNodeValue(), "x" + std::to_string(i));
        }
        CMlXMLDocument written;
        ASSERT_TRUE(written.CreateByRoot("math", "", true));
        const CMlXMLElement root = written.GetRootElement();
        for (uint32_t i = 0; i < kCount; ++i) {
            const CMlXMLElement mi = written.CreateElement("mi");
            mi.SetAttribute("a", std::to_string(i % 7));
            mi.AppendChild(written.CreateTextNode("x" + std::to_string(i)));
            ASSERT_FALSE(root.AppendChild(mi).IsNull());
        }
        EXPECT_EQ(written.GetXML(false), text);
    }
    EXPECT_EQ(CMlXMLDocument::GetMemoryInUse(), before);
}

// Builds the same document through the wrapper, light or on the DOM.
void BuildSample(CMlXMLDocument& doc, bool light) {
    ASSERT_TRUE(doc.CreateByRoot("m:root", "urn:x", light));
    const CMlXMLElement root = doc.GetRootElement();
    const CMlXMLElement math = doc.CreateElement("math");
    root.AppendChild(math);
    math.SetAttribute("z", "last");
    math.SetAttribute("display", "block");
    math.SetAttribute("Z", "upper");
    math.SetAttribute("display", "inline");  // replaced in place
    // Every byte of the code page, in text and in an attribute value.
    std::string all;
    for (int b = 1; b < 256; ++b) {
        all.push_back(static_cast<char>(b));
    }
    const CMlXMLElement mtext = doc.CreateElement("mtext");
    mtext.SetAttribute("alttext", all);
    mtext.AppendChild(doc.CreateTextNode(all));
    mtext.AppendChild(doc.CreateTextNode(" & <b> \"q\" 'a' ]]>"));
    math.AppendChild(mtext);
    const CMlXMLElement mo = doc.CreateElement("mo");
    mo.AppendChild(doc.CreateEntityReference("alpha"));
    math.AppendChild(mo);
    const CMlXMLElement wide = doc.CreateElement("mi");
    wide.AppendChild(doc.CreateTextNodeUtf16(u"\u4e2d&\U0001D538\uFFFD\u0085\u2028\r>"));
    math.AppendChild(wide);
    math.InsertFirstChild(doc.CreateComment("a -- b -"));
    const CMlXMLElement nested = doc.CreateElement("mrow");
    nested.AppendChild(doc.CreateElement("none"));
    math.AppendChild(nested);
    math.AppendChild(mo);  // moved to the end
    const CMlXMLElement mn = doc.CreateElement("mn");
    math.ReplaceChild(mn, CMlXMLNode(wide));
    mn.AppendChild(doc.CreateTextNode("1\n2\t3"));
    // Wide text as it stands: characters beyond the code page, a surrogate pair, line separators, a carriage
    // return; the text stops at a null.
    const CMlXMLElement kept = doc.CreateElement("mi");
    kept.AppendChild(doc.CreateTextNodeUtf16(u"\u4e2d<&\U0001D538\uFFFD\u0085\u2028\r\n>"));
    kept.AppendChild(doc.CreateTextNodeUtf16(std::u16string(u"ab\0cd", 5)));
    math.AppendChild(kept);
}

// A light document is written to the bytes the DOM's serialiser writes, with and without pretty printing.
TEST_F(XmlTest, LightDocumentsWriteWhatTheDomWrites) {
    CMlXMLDocument dom;
    CMlXMLDocument light;
    BuildSample(dom, false);
    BuildSample(light, true);
    EXPECT_EQ(CMlError::Instance().GetCode(), 0);
    EXPECT_EQ(light.GetXML(false), dom.GetXML(false));
    EXPECT_EQ(light.GetXML(true), dom.GetXML(true));
    EXPECT_EQ(Shape(light.GetRootElement(), {"z", "display", "Z"}), Shape(dom.GetRootElement(), {"z", "display", "Z"}));
}

// Light documents built one after another on a thread write what the DOM writes each time, and a name refused in
// one is refused in the next.
TEST_F(XmlTest, LightDocumentsOneAfterAnotherWriteWhatTheDomWrites) {
    CMlXMLDocument dom;
    BuildSample(dom, false);
    const std::string flat = dom.GetXML(false);
    const std::string pretty = dom.GetXML(true);
    std::string written = "left from before";
    for (int round = 0; round < 3; ++round) {
        CMlXMLDocument light;
        BuildSample(light, true);
        EXPECT_EQ(light.GetXML(false), flat) << round;
        light.WriteXML(written, true);
        EXPECT_EQ(written, pretty) << round;
        for (const auto& refuse : std::vector<std::function<void()>>{
                 [&] { EXPECT_TRUE(light.CreateElement("1a").IsNull()); },
                 [&] { light.GetRootElement().SetAttribute("a b", "x"); }}) {
            CMlError::Instance().Clear();
            refuse();
            EXPECT_EQ(CMlError::Instance().GetCode(), 2) << round;
        }
        CMlError::Instance().Clear();
        light.WriteXML(written, false);
        EXPECT_EQ(written, flat) << round;
    }
}

// What the DOM refuses, a light document refuses too: with nothing done and error 2.
TEST_F(XmlTest, LightDocumentsRefuseWhatTheDomRefuses) {
    for (const bool light : {false, true}) {
        CMlXMLDocument doc;
        CMlXMLDocument other;
        ASSERT_TRUE(doc.CreateByRoot("root", "", light));
        ASSERT_TRUE(other.CreateByRoot("root", "", light));
        const CMlXMLElement root = doc.GetRootElement();
        const CMlXMLElement a = doc.CreateElement("a");
        const CMlXMLElement b = doc.CreateElement("b");
        root.AppendChild(a);
        a.AppendChild(b);
        const CMlXMLText text = doc.CreateTextNode("t");
        root.AppendChild(text);
        const CMlXMLEntityReference ref = doc.CreateEntityReference("alpha");
        root.AppendChild(ref);
        const std::string before = doc.GetXML(false);
        const std::vector<std::pair<const char*, std::function<bool()>>> refusals = {
            {"ancestor under its descendant", [&] { return b.AppendChild(a).IsNull(); }},
            {"node under itself", [&] { return a.InsertFirstChild(a).IsNull(); }},
            {"node of another document", [&] { return root.AppendChild(other.CreateElement("c")).IsNull(); }},
            {"child of a text", [&] { return text.AppendChild(doc.CreateElement("c")).IsNull(); }},
            {"child of an entity reference", [&] { return ref.AppendChild(doc.CreateElement("c")).IsNull(); }},
            {"second document element", [&] { return root.GetParentNode().AppendChild(doc.CreateElement("c")).IsNull(); }},
            {"element name", [&] { return doc.CreateElement("1a").IsNull(); }},
            {"entity name", [&] { return doc.CreateEntityReference("a b").IsNull(); }},
            {"replacing a node of another parent", [&] { return root.ReplaceChild(doc.CreateElement("c"), CMlXMLNode(b)).IsNull(); }},
        };
        for (const auto& [what, refused] : refusals) {
            CMlError::Instance().Clear();
            EXPECT_TRUE(refused()) << what << (light ? " (light)" : "");
            EXPECT_EQ(CMlError::Instance().GetCode(), 2) << what << (light ? " (light)" : "");
        }
        CMlError::Instance().Clear();
        a.SetAttribute("b c", "v");
        EXPECT_EQ(CMlError::Instance().GetCode(), 2);
        EXPECT_EQ(doc.GetXML(false), before);
    }
    // Light nodes never enter a DOM document, nor the other way round.
    CMlXMLDocument dom;
    CMlXMLDocument light;
    ASSERT_TRUE(dom.CreateByRoot("root", ""));
    ASSERT_TRUE(light.CreateByRoot("root", "", true));
    EXPECT_TRUE(dom.ImportNode(light.GetRootElement(), true).IsNull());
    EXPECT_TRUE(light.ImportNode(dom.GetRootElement(), true).IsNull());
    EXPECT_TRUE(dom.GetRootElement().AppendChild(light.CreateElement("a")).IsNull());
    EXPECT_TRUE(light.GetRootElement().AppendChild(dom.CreateElement("a")).IsNull());
    EXPECT_EQ(CMlError::Instance().GetCode(), 2);
}

}  // namespace
}  // namespace QX_TEST_FILE
