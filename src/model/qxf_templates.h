// The "\T" element of QXF text: a template read through the handler of its number.
#pragma once

#include <cstdint>

class ceq;
class ceqn_import_mgr;

// Registers the "\T" reader with the reader's dispatch. Cheap and idempotent; the reader calls it when it is made.
void RegisterTemplateReader();

// "\T" [block] "(" number [, parameters] ")" "{" children "}". Numbers 0-63 are read by their handler; any other
// number builds nothing and its body is skipped whole, so the enclosing box reads on after it.
ceq* ReadTemplateElement(ceqn_import_mgr* reader, uint32_t size);
