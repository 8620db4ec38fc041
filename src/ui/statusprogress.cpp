/*
 * Switches the bar between a counted run of steps and its idle look, and starts out idle.
 */
#include "ui/statusprogress.h"

using namespace Qt::StringLiterals;

namespace Talirex {

StatusProgress::StatusProgress(WhenIdle idle, QWidget *parent)
    : QProgressBar(parent),
      m_idle(idle)
{
    setObjectName(u"statusProgress"_s);
    finish();
}

void StatusProgress::begin(int steps)
{
    // At least one step, because a 0..0 range would make QProgressBar show its busy indicator
    // instead of an empty bar.
    setRange(0, qMax(1, steps));
    setValue(0);
    show();
}

void StatusProgress::finish()
{
    setRange(0, 100);
    setValue(0);
    if (m_idle == WhenIdle::Hidden)
        hide();
}

} // namespace Talirex
