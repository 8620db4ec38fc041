#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

namespace Talirex {

class StatusProgress;

// A window busy with a long load that keeps the window system running
// between its steps (a loop over sales files). While it lives, only Esc
// reaches the window: every other key, every shortcut of the window and
// every mouse click aimed at it is refused, so no command runs inside the
// load; closing the window waits until the work has ended. Other windows (message boxes, the
// file wait's progress window) work as usual. Esc asks whether to stop;
// "Ano" sets the stop request that the load polls before its next step.
// The busy state ends with the object, also on an exception or an early
// return.
//
//     LongWork work(this, statusProgress());
//     for (int i = 0; i < files.size() && work.keepGoing(); ++i) {
//         work.setProgress(i * 100 / files.size());
//         readSalesFile(files[i]);
//     }
//     if (work.stopRequested()) ...
class LongWork : public QObject
{
    Q_OBJECT

public:
    // `progress` (may be null) is begun at 0 and finished at the end.
    explicit LongWork(QWidget *window, StatusProgress *progress = nullptr);
    ~LongWork() override;
    LongWork(const LongWork &) = delete;
    LongWork &operator=(const LongWork &) = delete;

    // Lets the window system run (repaints, Esc); false once a stop was asked.
    bool keepGoing();
    bool stopRequested() const { return m_stopRequested; }
    void setProgress(int percent);

    // Whether a long work holds the window now.
    static bool isBusy(const QWidget *window);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool aimsAtWindow(QObject *watched) const;
    void askToStop();

    QPointer<QWidget> m_window;
    const QWidget *m_busyWindow; // only compared, never used
    QPointer<StatusProgress> m_progress;
    bool m_stopRequested = false;
    bool m_asking = false;
    bool m_closeRequested = false;
};

} // namespace Talirex
