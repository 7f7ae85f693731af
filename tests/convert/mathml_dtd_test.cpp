#include <gtest/gtest.h>

#include <xercesc/dom/DOMNode.hpp>

#include <string>

#include "convert/tree/ml_xml.h"
#include "ml_test_elements.h"
#include "platform/folders.h"
#include "platform/sandbox.h"

namespace QX_TEST_FILE {
namespace {

class MathMLDtdTest : public ConvertTest {};

TEST_F(MathMLDtdTest, TheWrittenDtdResolvesEntitiesOfEverySet) {
    ScopedEnv d("XDG_DOCUMENTS_DIR", FreshFolder("mldtd") + "/Documents");
    std::string dtd;
    ASSERT_TRUE(GetMathMLDtdPath(dtd));

    CMlXMLDocument doc;
    ASSERT_TRUE(doc.CreateByXML("<!DOCTYPE math SYSTEM \"" + dtd +
                                    "\"><math><mi>&alpha;&InvisibleTimes;&Afr;&nvlt;</mi><mo>&amp;&lt;&Copf;</mo></math>",
                                dtd));
    const CMlXMLNodeList children = doc.GetRootElement().GetChildNodes();
    ASSERT_EQ(children.GetLength(), 2u);
    const CMlXMLNode mi = children.Item(0);
    const CMlXMLNodeList refs = mi.GetChildNodes();
    ASSERT_EQ(refs.GetLength(), 4u);
    const char* names[] = {"alpha", "InvisibleTimes", "Afr", "nvlt"};
    for (uint32_t i = 0; i < 4; ++i) {
        EXPECT_EQ(refs.Item(i).GetNodeType(), 5) << i;
        EXPECT_EQ(refs.Item(i).GetNodeName(), names[i]);
    }
    const std::u16string text(reinterpret_cast<const char16_t*>(mi.GetDOMNode()->getTextContent()));
    EXPECT_EQ(text, std::u16string(u"\u03B1\u2062\U0001D504\u003C\u20D2"));
    const std::u16string mo(reinterpret_cast<const char16_t*>(children.Item(1).GetDOMNode()->getTextContent()));
    EXPECT_EQ(mo, std::u16string(u"&<\u2102"));

    // The XHTML sets follow the MathML ones: the names the MathML export takes from them read back.
    CMlXMLDocument xhtml;
    ASSERT_TRUE(
        xhtml.CreateByXML("<!DOCTYPE math SYSTEM \"" + dtd + "\"><math><mi>&Rho;&bdquo;&euro;</mi></math>", dtd));
    const std::u16string xhtmlText(
        reinterpret_cast<const char16_t*>(xhtml.GetRootElement().GetDOMNode()->getTextContent()));
    EXPECT_EQ(xhtmlText, std::u16string(u"\u03A1\u201E\u20AC"));
}

}  // namespace
}  // namespace QX_TEST_FILE
