#include "ui/filewaitprogress.h"

#include "ui/progressdialog.h"

#include <QApplication>

using namespace Qt::StringLiterals;

namespace Talirex {

FileWaitProgress::FileWaitProgress(QWidget *parent)
    : m_parent(parent)
{
}

FileWaitProgress::~FileWaitProgress()
{
    if (!m_progress)
        return;
    m_progress.reset();
    // The window that waited gets the keyboard back, as a window manager
    // would give it; on a bare X server nobody else does.
    if (m_parent && m_parent->isVisible() && !QApplication::activeWindow())
        m_parent->activateWindow();
}

std::function<bool()> FileWaitProgress::keepWaiting()
{
    return [this] { return pause(); };
}

bool FileWaitProgress::pause()
{
    if (!m_progress) {
        m_progress = std::make_unique<ProgressDialog>(m_parent);
        m_progress->setWindowTitle(u"Čekám na uvolnění souboru."_s);
        m_progress->setPosition(0);
        m_progress->show();
    }
    QApplication::processEvents();
    return !m_progress->cancelled() && m_progress->isVisible();
}

} // namespace Talirex
