// The engine's side of the view: keeping the caret in sight and changing the zoom.
#include <algorithm>
#include <memory>

#include "editing/ceqn_editor.h"
#include "model/ceq.h"

namespace {

constexpr int32_t kScrollMargin = 12;

// The zoom command: never recorded, run directly with its percentage.
class caction_viewrate final : public ceqn_action {
public:
    static constexpr uint32_t kTypeId = 37;
    explicit caction_viewrate(ceqn_editor* owner) : ceqn_action(owner, kTypeId, false) {}
    bool Do() override { return false; }  // the slot without a percentage does nothing
    bool Undo() override { return DoNothing(); }
    bool Redo() override { return DoNothing(); }

    bool Do(uint32_t percent) {
        if (editor == nullptr) {
            return false;
        }
        editor->zoom = percent;
        if (ceq* root = editor->GetRoot()) {
            ceqn::SetFlagsRecursive(root, 0x5000, true);
            ceqn::SetFlagsRecursive(root, 0xA000, false);
            editor->ForceLayoutBox(root);
        }
        editor->UpdateCaretRect();
        editor->UpdateGoalColumn();
        return true;
    }
};

}  // namespace

bool ceqn_editor::DoViewRate(uint32_t percent) {
    if (root == nullptr) {
        return false;
    }
    auto command = std::make_unique<caction_viewrate>(this);
    caction_viewrate* raw = command.get();
    const bool done = RunUnrecorded(std::move(command), [raw, percent](ceqn_action&) { return raw->Do(percent); });
    if (done) {
        actionManager.mergeOpen = 0;  // the next typed character starts a new typing step
    }
    return done;
}

myrect ceqn_editor::ScrollContent() const {
    if (root == nullptr) {
        return myrect{0, 0, 0, 0};
    }
    // Without a nudge the tree is not walked.
    return nudges.First() != nullptr ? GetDrawnBox(root) : root->box;
}

mypoint ceqn_editor::ScrollFloor() const {
    if (root == nullptr || nudges.First() == nullptr) {
        return mypoint{0, 0};
    }
    const myrect content = ScrollContent();
    return mypoint{std::min(content.left, 0), std::min(content.top, 0)};
}

void ceqn_editor::ScrollCaretIntoView() {
    ceq* box = hasSelection != 0 ? selToBox : currentBox;
    ceq* element = hasSelection != 0 ? selToElement : caretElement;
    if (box == nullptr || root == nullptr) {
        return;
    }
    myrect r;
    myrect ink;
    ceq::GetRects(box, r, ink);
    const int32_t cx = r.left + (element != nullptr ? element->box.right : 0);
    const int32_t cy = r.top + (element != nullptr ? element->box.top : 0);
    const int32_t w = viewRect.Width();
    const int32_t h = viewRect.Height();
    int32_t sx = scrollOrigin.x;
    int32_t sy = scrollOrigin.y;
    const int32_t rootRight = root->box.right;
    const int32_t rootBottom = root->box.bottom;
    // The content starts where the nudged elements left of and above the equation are drawn: the origin goes no
    // further back than there, and goes there whenever everything fits.
    const mypoint floor = ScrollFloor();

    if (box->box.right == rootRight) {
        if (cx <= sx) {
            sx = std::max(cx - kScrollMargin, floor.x);
        } else if (cx >= sx + w) {
            sx = std::max(cx - w + kScrollMargin, floor.x);
        }
        const int32_t edge = box->box.right;
        if (w > int64_t{edge} - floor.x) {
            sx = floor.x;
        } else if (sx + w > edge && w < edge) {
            sx = edge - w + kScrollMargin;
        }
    } else {
        if (cx < sx) {
            sx = std::max(cx - kScrollMargin, floor.x);
        } else if (cx > sx + w) {
            sx = std::max(cx - w + kScrollMargin, floor.x);
        }
        if (int64_t{rootRight} - floor.x < w) {
            sx = floor.x;
        }
    }

    if (r.Height() <= h && r.bottom < sy + h) {
        if (r.top <= sy) {
            sy = std::max(cy - kScrollMargin, floor.y);
        }
    } else {
        sy = std::max(r.bottom - h + kScrollMargin, floor.y);
    }
    if (int64_t{rootBottom} - floor.y < h) {
        sy = floor.y;
    } else if (sy + h > box->box.bottom && h < box->box.bottom) {
        sy = box->box.bottom - h + kScrollMargin;
    }
    // An origin left before a nudge that is gone now comes back to where the content starts.
    scrollOrigin = {std::max(sx, floor.x), std::max(sy, floor.y)};
}
