#pragma once

#include <QWidget>

class QProgressBar;

namespace Talirex {

// The small progress window of start-up and file wait loops: a small window
// centred on the screen with a progress bar from 0 to 100. Showing it
// clears the cancel flag; Esc sets it, and so does closing the window.
// Callers poll cancelled() between the steps of their loop.
class ProgressDialog : public QWidget
{
    Q_OBJECT
public:
    explicit ProgressDialog(QWidget *parent = nullptr);

    void setPosition(int percent);
    int position() const;
    bool cancelled() const { return m_cancelled; }

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    QProgressBar *m_bar;
    bool m_cancelled = false;
};

} // namespace Talirex
