// Test utility: where chosen signs stand in a laid-out equation, as the window shows them. The signs are grouped
// into rows by their baselines (rows from the top); each row lists the x of its signs, in points, from the left.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "convert/export/ml_entry_points.h"
#include "convert/tree/ml_context.h"
#include "convert/tree/ml_error.h"
#include "editing/ceqn_editor.h"
#include "model/ceqn_table.h"
#include "support/window_paste.h"

namespace testtools {

using SignRows = std::vector<std::vector<double>>;

namespace sign_detail {

template <typename IsSign>
void Collect(const ceqn& e, const ceq* n, const IsSign& isSign, std::vector<std::pair<int32_t, int32_t>>& at) {
    for (; n != nullptr; n = n->next) {
        if (isSign(n)) {
            myrect box;
            myrect ink;
            e.GetAbsoluteRects(n, box, ink);
            at.emplace_back(box.top + n->baseline, box.left);
        }
        Collect(e, n->firstChild, isSign, at);
    }
}

}  // namespace sign_detail

// The rows of the nodes for which `isSign` holds, in the equation laid out at the editor's zoom.
template <typename IsSign>
SignRows SignRowsOf(ceqn_editor& e, const IsSign& isSign) {
    EXPECT_TRUE(ceqn::IsLayoutClean(e.root));
    std::vector<std::pair<int32_t, int32_t>> at;
    sign_detail::Collect(e, e.root, isSign, at);
    std::sort(at.begin(), at.end());
    const double perPoint = e.zoom / 100.0;
    SignRows rows;
    int32_t rowBaseline = 0;
    for (const auto& [baseline, left] : at) {
        if (rows.empty() || baseline - rowBaseline > 3 * perPoint) {
            rows.emplace_back();
            rowBaseline = baseline;
        }
        rows.back().push_back(left / perPoint);
    }
    for (auto& row : rows) {
        std::sort(row.begin(), row.end());
    }
    return rows;
}

// Every row holds `perRow` signs and the k-th sign of every row stands at one x, within half a point.
inline void ExpectSignsInColumns(const SignRows& rows, size_t rowCount, size_t perRow, const std::string& what) {
    SCOPED_TRACE(what);
    ASSERT_EQ(rows.size(), rowCount);
    for (const auto& row : rows) {
        ASSERT_EQ(row.size(), perRow);
    }
    for (size_t k = 0; k < perRow; ++k) {
        for (const auto& row : rows) {
            EXPECT_NEAR(row[k], rows[0][k], 0.5) << "sign " << k;
        }
    }
}

// The signs of `got` stand where those of `want` stand, within half a point.
inline void ExpectSamePositions(const SignRows& got, const SignRows& want, const std::string& what) {
    SCOPED_TRACE(what);
    ASSERT_EQ(got.size(), want.size());
    for (size_t r = 0; r < got.size(); ++r) {
        ASSERT_EQ(got[r].size(), want[r].size());
        for (size_t k = 0; k < got[r].size(); ++k) {
            EXPECT_NEAR(got[r][k], want[r][k], 0.5) << "row " << r << " sign " << k;
        }
    }
}

// The signs measured in the window after `act` (a paste, or nothing after an open), and again in the saved document
// opened anew.
struct MeasuredWindow {
    SignRows Shown;
    SignRows Reopened;
    std::string Saved;
};

template <typename Act, typename Measure>
MeasuredWindow MeasureInWindow(const std::string& start, const Act& act, const Measure& measure) {
    MeasuredWindow w;
    const WindowDocument doc = window_detail::InWindow(start, [&](ceqn_editor& e) {
        act(e);
        w.Shown = measure(e);
    });
    w.Saved = doc.Saved;
    window_detail::InWindow(doc.Saved, [&](ceqn_editor& e) { w.Reopened = measure(e); });
    MlResetConversionContext();
    return w;
}

// `text` pasted as the Paste command takes plain text from the clipboard.
inline void PasteText(ceqn_editor& e, const std::string& text) {
    MemoryClipboardData clip;
    const ScopedClipboardReader clipScope(clip);
    clip.Set(kMimeText, text);
    const PasteChannelScope channel;
    EXPECT_TRUE(e.Paste()) << text;
}

// The LaTeX (flavour 0 LaTeX, 1 AMS-LaTeX) and MathML exports of a document, with the window's factory options.
inline std::string WindowLatex(const std::string& qxf, uint16_t flavour) {
    MlLatexOptions options;
    options.CompactFormat = 1;
    options.Flavour = flavour;
    std::string latex;
    EXPECT_TRUE(MlConvertQxfToLatex(qxf, latex, options, "", "", "")) << CMlError::Instance().GetDetail();
    MlResetConversionContext();
    return latex;
}

inline std::string WindowMathML(const std::string& qxf) {
    MlMathMLOptions options;
    options.CompactFormat = 1;
    options.AlwaysOne = 1;
    options.Format = 2;
    options.MinimizeAttr = 1;
    std::string mathml;
    EXPECT_TRUE(MlConvertQxfToMathML(qxf, mathml, options, "", "", "")) << CMlError::Instance().GetDetail();
    MlResetConversionContext();
    return mathml;
}

}  // namespace testtools
