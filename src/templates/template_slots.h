// The handler operations every template class fills (besides its spacing classes and Layout): the caret's first
// box, re-sizing, QXF reading and writing. One line in each class declares them.
#pragma once

#include <cstdint>

class ceq;
class ceq_infoholder;
class ceqn_editor;
class ceqn_export_mgr;
class ceqn_import_mgr;
class mystring;
template <class T>
class myclassarray;

#define QX_TEMPLATE_SLOTS                                                                                       \
    ceq* FirstSubBox(ceq* node) const override;                                                                \
    void SetSize(ceq* node, uint32_t sizeIndex) const override;                                                \
    uint32_t ChildSize(const ceq* node, const ceq* child, uint32_t sizeIndex) const override;                  \
    ceq* ReadTemplate(ceqn_import_mgr* reader, myclassarray<mystring>* params, uint32_t sizeIndex) const override; \
    ceq* Write(ceqn_export_mgr* writer, mystring* out, ceq* node) const override;
