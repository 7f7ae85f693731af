#include "ui/frames/child_frame.h"

#include "app/quintalex_doc.h"
#include "editing/ceqn_editor.h"

void CChildFrame::OnDocumentMayClose(Document* document) {
    if (auto* doc = dynamic_cast<CQuintalexDoc*>(document); doc != nullptr && doc->Engine() != nullptr) {
        doc->Engine()->modified = 0;
        doc->Engine()->changedSinceAutosave = 0;
    }
    document->SetModifiedFlag(false);
}
