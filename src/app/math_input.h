// Handwritten mathematics, for a future back-end. A handwriting panel shows itself, recognises what the user
// writes and hands the result over as MathML; the result goes into the active document as one undoable MathML
// insertion. Linux has no system panel that recognises handwritten mathematics, so on Linux no control is made:
// Show and Hide do nothing and the panel is never visible (the main frame keeps its command disabled).
#pragma once

#include <functional>
#include <memory>
#include <string>

class CQXMathInputControlEventHandler;

// What a handwriting back-end offers: the panel and one connection for its Insert and Close events.
class MathInputBackend {
public:
    virtual ~MathInputBackend() = default;
    virtual bool Show() = 0;
    virtual bool Hide() = 0;
    virtual bool IsVisible() const = 0;
    // Connects the event handler; false when the back-end refuses it.
    virtual bool Advise(CQXMathInputControlEventHandler* handler) = 0;
    virtual void Unadvise() = 0;
};

// Makes the back-end; on Linux there is none (null). Tests install their own; an empty maker restores none.
using MathInputBackendFactory = std::function<std::unique_ptr<MathInputBackend>()>;
MathInputBackendFactory SetMathInputBackendFactory(MathInputBackendFactory factory);

constexpr const char* kMathInputUnavailable = "Math Input Panel is not available on this computer.";

// Receives the panel's events.
class CQXMathInputControlEventHandler {
public:
    explicit CQXMathInputControlEventHandler(MathInputBackend* control) : control_(control) {}
    // The recognised MathML (UTF-16): hides the panel, inserts it into the active document as one step (code
    // page 1252, "?" for what it lacks), refreshes the document and shows the panel again. False without an
    // active document (nothing is inserted) or without a control.
    bool OnInsert(const std::u16string& result);
    // Hides the panel.
    bool OnClose();

private:
    MathInputBackend* control_;
};

class MathInputControl {
public:
    MathInputControl();
    ~MathInputControl();
    MathInputControl(const MathInputControl&) = delete;
    MathInputControl& operator=(const MathInputControl&) = delete;

    // Advises the event handler on first use ("Math Input Panel is not available on this computer." when the
    // back-end refuses it), then shows the panel. Nothing without a control.
    void Show();
    void Hide();
    bool IsVisible() const;
    bool IsCreated() const { return control_ != nullptr; }

private:
    std::unique_ptr<MathInputBackend> control_;
    std::unique_ptr<CQXMathInputControlEventHandler> handler_;
};
