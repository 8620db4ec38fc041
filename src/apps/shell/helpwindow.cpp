/*
 * A separate top-level window holding one text browser for local HTML pages: Escape closes it, the
 * Back key walks the browser's history, and openFile loads a page only when the path names an
 * existing regular file.
 */
#include "apps/shell/helpwindow.h"

#include <QAction>
#include <QFileInfo>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace Talirex {

HelpWindow::HelpWindow(QWidget *parent)
    : QWidget(parent, Qt::Window),
      m_browser(new QTextBrowser(this))
{
    setWindowTitle(u"Nápověda"_s);
    // Links stay inside this browser rather than going to the desktop's handler.
    m_browser->setOpenExternalLinks(false);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_browser);

    auto *closeAction = new QAction(this);
    closeAction->setShortcut(Qt::Key_Escape);
    connect(closeAction, &QAction::triggered, this, &QWidget::close);
    addAction(closeAction);
    auto *backAction = new QAction(this);
    backAction->setShortcut(QKeySequence::Back);
    connect(backAction, &QAction::triggered, m_browser, &QTextBrowser::backward);
    addAction(backAction);
    resize(760, 560);
}

bool HelpWindow::openFile(const QString &path)
{
    if (!QFileInfo(path).isFile())
        return false;
    m_browser->setSource(QUrl::fromLocalFile(path));
    return true;
}

} // namespace Talirex
