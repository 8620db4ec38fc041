/*
 * Marks a window busy for the lifetime of a LongWork. The constructor records the top-level window
 * in a shared list that isBusy reads, and installs an application-wide event filter; the
 * destructor undoes both. eventFilter consumes input aimed at that window, letting only plain Esc
 * through to askToStop. keepGoing then reports that answer while it pumps events.
 */
#include "ui/longwork.h"

#include "ui/messagebox.h"
#include "ui/statusprogress.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QWidget>
#include <QWindow>

using namespace Qt::StringLiterals;

namespace Talirex {

namespace {

// Holds one entry per live LongWork. Nested works on one window add it twice, and each destructor
// removes one entry.
QList<const QWidget *> busyWindows;

bool isInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TabletPress:
    // Close counts as input so that closing the window can be postponed.
    case QEvent::Close:
        return true;
    default:
        return false;
    }
}

} // namespace

LongWork::LongWork(QWidget *window, StatusProgress *progress)
    : m_window(window),
      m_busyWindow(window->window()),
      m_progress(progress)
{
    // m_busyWindow keeps the same pointer, so the destructor removes this entry even after the
    // window is gone.
    busyWindows.append(window->window());
    qApp->installEventFilter(this);
    if (m_progress)
        m_progress->begin(100);
}

LongWork::~LongWork()
{
    qApp->removeEventFilter(this);
    busyWindows.removeOne(m_busyWindow);
    if (m_progress)
        m_progress->finish();
    // A close asked for during the work happens now, after the caller's own
    // last steps (queued).
    if (m_closeRequested && m_window)
        QMetaObject::invokeMethod(m_window->window(), &QWidget::close, Qt::QueuedConnection);
}

bool LongWork::keepGoing()
{
    QCoreApplication::processEvents();
    return !m_stopRequested;
}

void LongWork::setProgress(int percent)
{
    if (m_progress)
        m_progress->setValue(percent);
}

bool LongWork::isBusy(const QWidget *window)
{
    return window && busyWindows.contains(window->window());
}

bool LongWork::aimsAtWindow(QObject *watched) const
{
    if (!m_window)
        return false;
    if (auto *widget = qobject_cast<QWidget *>(watched))
        return widget->window() == m_window->window();
    if (auto *window = qobject_cast<QWindow *>(watched))
        return window == m_window->window()->windowHandle();
    // A shortcut runs a QAction: it belongs where its owner widget is.
    if (auto *action = qobject_cast<QAction *>(watched)) {
        for (QObject *owner : action->associatedObjects())
            if (auto *widget = qobject_cast<QWidget *>(owner);
                widget && widget->window() == m_window->window())
                return true;
    }
    return false;
}

bool LongWork::eventFilter(QObject *watched, QEvent *event)
{
    if (!isInput(event->type()) || !aimsAtWindow(watched))
        return false;
    if (event->type() == QEvent::ShortcutOverride) {
        // Accepted, the key goes to the window as a key press instead of
        // running a shortcut; the press is refused below.
        event->accept();
        return true;
    }
    if (event->type() == QEvent::Close) {
        if (watched != m_window->window())
            return false; // a child of the window closing is not a command
        m_closeRequested = true;
        // Ignored, so the window stays open; the destructor closes it later.
        event->ignore();
        return true;
    }
    const auto *key = event->type() == QEvent::KeyPress ? static_cast<QKeyEvent *>(event) : nullptr;
    // Only plain Esc is passed on; Esc with a modifier is refused like any other key. Every other
    // input event aimed at the window is consumed by returning true.
    if (key && key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier)
        askToStop();
    return true;
}

void LongWork::askToStop()
{
    // m_asking keeps a second question from opening while the first is shown, and after Yes no
    // more questions are asked.
    if (m_asking || m_stopRequested)
        return;
    m_asking = true;
    const auto answer
        = showMessage(m_window, u"Opravdu chcete přerušit zpracování dat?"_s, u"Zastavit?"_s,
                      MessageIcon::Question, QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    m_asking = false;
    if (answer == QMessageBox::Yes)
        m_stopRequested = true;
}

} // namespace Talirex
