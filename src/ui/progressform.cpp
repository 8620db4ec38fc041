#include "ui/progressform.h"

#include "ui/windowposition.h"

#include <QKeyEvent>
#include <QProgressBar>
#include <QVBoxLayout>

namespace Talirex {

TProgressForm::TProgressForm(QWidget *parent)
    // Not a tool window: Esc must reach it, and a tool window of an active
    // window may never get the keyboard itself.
    : QWidget(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_bar(new QProgressBar(this))
{
    setWindowTitle(QStringLiteral("Inicializace"));
    setFocusPolicy(Qt::StrongFocus);
    m_bar->setRange(0, 100);
    m_bar->setValue(0);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_bar);
    resize(320, 60);
}

void TProgressForm::setPosition(int percent)
{
    m_bar->setValue(qBound(0, percent, 100));
}

int TProgressForm::position() const
{
    return m_bar->value();
}

void TProgressForm::showEvent(QShowEvent *event)
{
    m_cancelled = false;
    centreOnScreen(this);
    QWidget::showEvent(event);
}

void TProgressForm::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        m_cancelled = true;
        return;
    }
    QWidget::keyPressEvent(event);
}

void TProgressForm::closeEvent(QCloseEvent *event)
{
    m_cancelled = true;
    QWidget::closeEvent(event);
}

} // namespace Talirex
