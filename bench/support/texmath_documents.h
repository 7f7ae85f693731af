// texmath's LaTeX test formulas as the editor holds them once pasted: each formula read into QXF and its content put
// under the editor's header. Trees compared side by side take the same documents: QX_BENCH_QXF_OUT=file writes the
// documents this tree made, QX_BENCH_QXF_IN=file reads them instead of reading the LaTeX.
#pragma once

#include <string>
#include <vector>

#include "../../tests/support/pasted_latex.h"
#include "convert/tree/ml_context.h"
#include "support/editor_header.h"
#include "support/texmath_formulas.h"

namespace qxbench {

inline const std::vector<std::string>& TexmathDocuments() {
    static const std::vector<std::string> documents = SideBySideDocuments([] {
        std::vector<std::string> all;
        const std::string header = EditorHeader();
        for (const std::string& latex : TexmathFormulas()) {
            const std::string text = testtools::QxfOfPastedLatex(latex);
            MlResetConversionContext();
            if (std::string document; ContentUnderHeader(header, text, document)) {
                all.push_back(std::move(document));
            }
        }
        return all;
    });
    return documents;
}

}  // namespace qxbench
