#pragma once
// The reminder's progress bar while the engine cleans: one hundred
// positions per program, eased forward on a timer without any report from
// the engine, never past 95 of a program's hundred until its outcome comes.
#include "PaviloUI/PaviloUI.h"
#include "atl/ComPtr.h"

namespace varnolith {

enum : unsigned {
    MINI_PROGRESS_STEP_COUNT = 50, // the table's size
    MINI_PROGRESS_STEPS_USED = 45, // the steps that are taken: 95 hundredths
};
// Hundredths of a program per timer tick, in order.
extern const int MINI_PROGRESS_STEPS[MINI_PROGRESS_STEP_COUNT];

class CProgressAnimator {
public:
    // Null is no bar: every operation then does nothing.
    void Attach(PaviloUI::Isite_progress* bar) { m_bar = bar; }
    void Detach() { m_bar.Reset(); }
    bool HasBar() const { return m_bar != nullptr; }

    // A clean of n programs begins: range 0 to n * 100, at 0.
    void Start(int n);
    // One timer tick.
    void Step();
    // One program's outcome arrived: the bar jumps to the next whole
    // program and the easing starts again.
    void OnItemDone();
    void SetPos(int pos);

private:
    atl::ComPtr<PaviloUI::Isite_progress> m_bar;
    int m_finished = 0;
    unsigned m_step = 0;
    int m_total = 0;
};

} // namespace varnolith
