// A conversion tree as text, one line per element, indented two blanks per level: the element's class, its kind
// code, its own numbers and text, and its style record (set flag, style flags, style index). Tests compare whole
// trees against tables of these lines.
#pragma once

#include <string>

class CMlBase;

// "Char k=9 \"ab\" strut=0 set=1 f=4 si=-1" and so on; the element itself is line 0.
std::string QxfDumpTree(const CMlBase& element);
// One line for the element alone (no children, no indentation, no line end).
std::string QxfDumpElement(const CMlBase& element);
