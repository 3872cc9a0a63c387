#include "popup/ProgressAnimator.h"

namespace varnolith {

const int MINI_PROGRESS_STEPS[MINI_PROGRESS_STEP_COUNT] = {
    1, 1, 2, 3, 3, 1, 1, 2, 3, 3, 1, 2, 3, 4, 5, 1, 2, 3, 4, 5, 2, 3, 4, 5, 6,
    1, 1, 2, 3, 3, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
};

void CProgressAnimator::Start(int n)
{
    if (!m_bar)
        return;
    m_bar->SetRange(0, n * 100);
    m_bar->Update(0);
    SetPos(0);
    m_finished = 0;
    m_step = 0;
    m_total = n;
}

void CProgressAnimator::Step()
{
    if (!m_bar || m_step >= MINI_PROGRESS_STEPS_USED)
        return;
    int pos = 0;
    if (SUCCEEDED(m_bar->GetPos(&pos)) && pos + MINI_PROGRESS_STEPS[m_step] < m_total * 100)
        SetPos(pos + MINI_PROGRESS_STEPS[m_step]);
    ++m_step;
}

void CProgressAnimator::OnItemDone()
{
    if (!m_bar)
        return;
    ++m_finished;
    m_bar->SetPos(m_finished * 100);
    m_bar->Update(0);
    m_step = 0;
}

void CProgressAnimator::SetPos(int pos)
{
    if (!m_bar)
        return;
    m_bar->SetPos(pos);
    m_bar->Update(0);
}

} // namespace varnolith
