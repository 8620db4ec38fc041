#include "ui/progressdialog.h"

#include "ui/windowposition.h"

#include <QKeyEvent>
#include <QProgressBar>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace Talirex {

ProgressDialog::ProgressDialog(QWidget *parent)
    // Not a tool window: Esc must reach it, and a tool window of an active
    // window may never get the keyboard itself.
    : QWidget(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_bar(new QProgressBar(this))
{
    setWindowTitle(u"Inicializace"_s);
    setFocusPolicy(Qt::StrongFocus);
    m_bar->setRange(0, 100);
    m_bar->setValue(0);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_bar);
    resize(320, 60);
}

void ProgressDialog::setPosition(int percent)
{
    m_bar->setValue(qBound(0, percent, 100));
}

int ProgressDialog::position() const
{
    return m_bar->value();
}

void ProgressDialog::showEvent(QShowEvent *event)
{
    m_cancelled = false;
    centreOnScreen(this);
    QWidget::showEvent(event);
}

void ProgressDialog::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        m_cancelled = true;
        return;
    }
    QWidget::keyPressEvent(event);
}

void ProgressDialog::closeEvent(QCloseEvent *event)
{
    m_cancelled = true;
    QWidget::closeEvent(event);
}

} // namespace Talirex
