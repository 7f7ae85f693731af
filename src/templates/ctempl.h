// Child accessors of template nodes: each stores the template's first children through its out-parameters in
// the order its name gives. Each returns false for a null template and true otherwise; a missing child is stored
// as null.
#pragma once

class ceq;

struct ctempl {
    static bool GetTwoBoxes(const ceq* node, ceq** first, ceq** second);
    static bool GetTwoBoxesReversed(const ceq* node, ceq** second, ceq** first);
    static bool GetThreeBoxesInOrder(const ceq* node, ceq** first, ceq** second, ceq** third);
    static bool GetThreeBoxes(const ceq* node, ceq** third, ceq** second, ceq** first);
    static bool GetThreeBoxesB(const ceq* node, ceq** second, ceq** first, ceq** third);
    static bool GetFourBoxes(const ceq* node, ceq** fourth, ceq** third, ceq** second, ceq** first);
};
