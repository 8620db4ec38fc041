#pragma once

#include <QProgressBar>

namespace Talirex {

// The progress bar of a status bar. A long work calls begin() with the
// number of its steps, setValue() as it goes and finish() at the end; in
// between the bar is idle, hidden or shown empty.
class StatusProgress : public QProgressBar
{
    Q_OBJECT
public:
    enum class WhenIdle { Hidden, ShownEmpty };
    explicit StatusProgress(WhenIdle idle, QWidget *parent = nullptr);

    void begin(int steps = 100);
    void finish();

private:
    WhenIdle m_idle;
};

} // namespace Talirex
