// A red-black tree of pointers ordered by a compare callback (top-down insertion with splits on the way down).
// Equal values are refused. Nodes come from the ordinary heap; the tree never deletes values itself, it passes
// them to the item-free callback.
#pragma once

#include <cstdint>
#include <new>

#include "foundation/myvm.h"

template <typename T>
class myrbtree {
public:
    // Compare (probe, stored value): < 0, 0 or > 0.
    using CompareFn = int16_t (*)(const T* probe, const T* stored);
    using FreeFn = void (*)(T* value);

    myrbtree(CompareFn compare, FreeFn itemFree) : compare_(compare), free_(itemFree) { header_ = NewNode(nullptr, 0); }
    virtual ~myrbtree() {
        if (header_ != nullptr) {
            RemoveAll();
        }
    }
    myrbtree(const myrbtree&) = delete;
    myrbtree& operator=(const myrbtree&) = delete;

    bool Insert(T* value) {
        if (value == nullptr || header_ == nullptr || compare_ == nullptr) {
            return false;
        }
        Walk w{header_, header_, header_, header_};
        w.x = header_->left;
        while (w.x != nullptr) {
            const int c = compare_(value, w.x->value);
            if (c == 0) {
                return false;
            }
            if (IsRed(w.x->left) && IsRed(w.x->right)) {
                Split(value, w);
            }
            w.gg = w.g;
            w.g = w.p;
            w.p = w.x;
            w.x = GoesRight(value, w.x) ? w.x->right : w.x->left;
        }
        Node* node = NewNode(value, 1);
        if (w.p == header_ || compare_(value, w.p->value) < 0) {
            w.p->left = node;
        } else {
            w.p->right = node;
        }
        ++count_;
        w.x = node;
        Split(value, w);
        return true;
    }

    // *out = the stored value equal to probe, or null.
    bool Find(const T* probe, T** out) const {
        if (out != nullptr) {
            *out = nullptr;
        }
        if (probe == nullptr || header_ == nullptr || compare_ == nullptr) {
            return false;
        }
        const Node* x = header_->left;
        while (x != nullptr) {
            const int c = compare_(probe, x->value);
            if (c == 0) {
                if (out != nullptr) {
                    *out = x->value;
                }
                return true;
            }
            x = c < 0 ? x->left : x->right;
        }
        return false;
    }

    // Frees every node including the header, passing each value to the item-free callback.
    void RemoveAll() {
        if (header_ == nullptr) {
            return;
        }
        FreeSubtree(header_->left);
        delete header_;
        header_ = nullptr;
        count_ = 0;
    }

    // A fresh, empty tree (emptying the old one first when it still exists).
    void Reset() {
        RemoveAll();
        header_ = NewNode(nullptr, 0);
    }

    uint32_t GetCount() const { return count_; }
    bool IsEmpty() const { return header_ == nullptr || header_->left == nullptr; }

    // In-order visit of the stored values.
    template <typename Fn>
    void ForEach(Fn&& fn) const {
        if (header_ != nullptr) {
            Visit(header_->left, fn);
        }
    }

    // Black height of the tree, or -1 when a red-black rule or the order is broken (for checks).
    int CheckInvariants() const {
        if (header_ == nullptr) {
            return 0;
        }
        if (IsRed(header_->left)) {
            return -1;
        }
        return Check(header_->left, nullptr, nullptr);
    }

private:
    struct Node {
        uint8_t red;
        T* value;
        Node* left;
        Node* right;
    };
    struct Walk {
        Node* x;
        Node* p;
        Node* g;
        Node* gg;
    };

    static Node* NewNode(T* value, uint8_t red) {
        Node* n = new (std::nothrow) Node{red, value, nullptr, nullptr};
        if (n == nullptr) {
            throw kQxErrOutOfMemory;
        }
        return n;
    }
    static bool IsRed(const Node* n) { return n != nullptr && n->red != 0; }

    bool GoesRight(const T* value, const Node* y) const { return y != header_ && compare_(value, y->value) >= 0; }

    // Rotates the child of y on the value's side with its own child on that side; returns the node that takes
    // the child's place under y.
    Node* Rotate(const T* value, Node* y) {
        const bool right = GoesRight(value, y);
        Node* c = right ? y->right : y->left;
        Node* gc;
        if (GoesRight(value, c)) {
            gc = c->right;
            c->right = gc->left;
            gc->left = c;
        } else {
            gc = c->left;
            c->left = gc->right;
            gc->right = c;
        }
        if (right) {
            y->right = gc;
        } else {
            y->left = gc;
        }
        return gc;
    }

    void Split(const T* value, Walk& w) {
        w.x->red = 1;
        if (w.x->left != nullptr) {
            w.x->left->red = 0;
        }
        if (w.x->right != nullptr) {
            w.x->right->red = 0;
        }
        if (IsRed(w.p)) {
            w.g->red = 1;
            if (GoesRight(value, w.g) != GoesRight(value, w.p)) {
                w.p = Rotate(value, w.g);
            }
            w.x = Rotate(value, w.gg);
            w.x->red = 0;
        }
        if (header_->left != nullptr) {
            header_->left->red = 0;
        }
    }

    // Post-order; the depth of a red-black tree stays below 2 log2(count) + 2.
    void FreeSubtree(Node* n) {
        if (n == nullptr) {
            return;
        }
        FreeSubtree(n->left);
        FreeSubtree(n->right);
        if (n->value != nullptr && free_ != nullptr) {
            free_(n->value);
        }
        delete n;
    }

    template <typename Fn>
    static void Visit(const Node* n, Fn& fn) {
        if (n == nullptr) {
            return;
        }
        Visit(n->left, fn);
        fn(n->value);
        Visit(n->right, fn);
    }

    int Check(const Node* n, const T* low, const T* high) const {
        if (n == nullptr) {
            return 1;
        }
        if ((low != nullptr && compare_(n->value, low) <= 0) || (high != nullptr && compare_(n->value, high) >= 0)) {
            return -1;
        }
        if (IsRed(n) && (IsRed(n->left) || IsRed(n->right))) {
            return -1;
        }
        const int l = Check(n->left, low, n->value);
        const int r = Check(n->right, n->value, high);
        if (l < 0 || r < 0 || l != r) {
            return -1;
        }
        return l + (IsRed(n) ? 0 : 1);
    }

    Node* header_ = nullptr;
    CompareFn compare_;
    FreeFn free_;
    uint32_t count_ = 0;
};
