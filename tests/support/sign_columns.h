// Test utility: where chosen signs stand in a laid-out equation, as the window shows them. The signs are grouped
// into rows by their baselines (rows from the top); each row lists the x of its signs, in points, from the left.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "editing/ceqn_editor.h"
#include "model/ceqn_table.h"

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

}  // namespace testtools
