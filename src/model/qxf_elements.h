// The element readers of QXF content: every element word and mark the reader dispatches ("\C", "\M", "\V",
// "\A", "&", "#", ...), with the readers of stretchy symbols and accents that live beside the reader.
#pragma once

#include <cstdint>

class ceq;
class ceqn_import_mgr;

// Registers the readers of every non-template element with the reader's dispatch. Cheap and idempotent; the
// reader calls it when it is made.
void RegisterContentReaders();

// "\V": a stretchy symbol of subtype 0-68 through its handler, or the fallback fence (4294967295 or -1). Any
// other subtype shows the unsupported-symbol message and yields no node.
ceq* ReadVariable(ceqn_import_mgr* reader, uint32_t size);
// "\A": an accent and the box after it; the accent is attached to the box's first node when that is a
// character and the position is 0, 1, 2 or 4, and dropped otherwise. Returns the box's content.
ceq* ReadAccentElement(ceqn_import_mgr* reader, uint32_t size);
