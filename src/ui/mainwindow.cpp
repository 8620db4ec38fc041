#include "ui/mainwindow.h"

#include "core/text/programversion.h"
#include "ui/keyaction.h"
#include "ui/statushints.h"
#include "ui/statusprogress.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QStatusBar>

using namespace Qt::StringLiterals;

namespace Talirex {

MainWindow::MainWindow(const QString &captionPattern, QWidget *parent)
    : QMainWindow(parent),
      m_hintPanel(new QLabel(this)),
      m_hints(new StatusHints(m_hintPanel, this)),
      m_progress(new StatusProgress(StatusProgress::WhenIdle::Hidden, this))
{
    setWindowTitle(programCaption(captionPattern));
    m_hintPanel->setObjectName(u"statusHint"_s);
    statusBar()->addWidget(m_hintPanel, 1);
    statusBar()->addPermanentWidget(m_progress);
}

MainWindow::~MainWindow() = default;

void MainWindow::setStatusHint(QWidget *control, const QString &hint)
{
    m_hints->setHint(control, hint);
}

QString MainWindow::statusHint(QWidget *control) const
{
    return m_hints->hint(control);
}

void MainWindow::placeWindow(const QRect &area)
{
    if (area.isValid())
        setGeometry(area);
}

void MainWindow::setAccess(const QString &loginName, quint16 rights)
{
    m_loginName = loginName;
    m_rights = rights;
    Q_EMIT accessChanged();
}

QAction *MainWindow::addKey(const QKeySequence &key, std::function<void()> slot)
{
    return addKeyAction(this, {key}, std::move(slot));
}

bool MainWindow::event(QEvent *event)
{
    // The keys are shortcuts of the active window. When one of the window's
    // dialogs closes, a window manager gives the window its focus back; on a
    // bare X server nobody does, so the window asks for it itself.
    if (event->type() == QEvent::WindowUnblocked && isVisible() && !QApplication::activeWindow())
        activateWindow();
    return QMainWindow::event(event);
}

QPlainTextEdit *MainWindow::createHelpMemo(const QString &text, QWidget *parent)
{
    auto *memo = new QPlainTextEdit(text, parent);
    memo->setObjectName(u"helpMemo"_s);
    memo->setReadOnly(true);
    memo->setFocusPolicy(Qt::NoFocus);
    memo->setMaximumWidth(180);
    return memo;
}

} // namespace Talirex
