/*
 * A separate window with a text browser that shows local HTML help files. Esc closes it, and the
 * platform's Back key steps back through the browser's history.
 */
#include "ui/helpwindow.h"

#include "ui/keyaction.h"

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
    m_browser->setOpenExternalLinks(false);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_browser);

    addKeyAction(this, {Qt::Key_Escape}, [this] { close(); });
    addKeyAction(this, {QKeySequence(QKeySequence::Back)}, [this] { m_browser->backward(); });
    resize(760, 560);
}

bool HelpWindow::openFile(const QString &path, const QString &anchor)
{
    // Only an existing regular file is shown; a folder or a missing path returns false without
    // touching the browser.
    if (!QFileInfo(path).isFile())
        return false;
    QUrl url = QUrl::fromLocalFile(path);
    if (!anchor.isEmpty())
        url.setFragment(anchor);
    m_browser->setSource(url);
    return true;
}

} // namespace Talirex
