/*
 * Shows a widget's hint in the status label while the widget has focus and clears the label when
 * focus leaves. The map is keyed by QObject pointers so the destroyed handler, which receives only
 * a QObject, can remove the entry.
 */
#include "ui/statushints.h"

#include <QEvent>
#include <QLabel>
#include <QWidget>

namespace Talirex {

StatusHints::StatusHints(QLabel *panel, QObject *parent)
    : QObject(parent),
      m_panel(panel)
{
}

void StatusHints::setHint(QWidget *widget, const QString &hint)
{
    // The filter and the destroyed connection are added only at the first registration, so calling
    // setHint again just replaces the text.
    if (!m_hints.contains(static_cast<QObject *>(widget))) {
        widget->installEventFilter(this);
        connect(widget, &QObject::destroyed, this, [this](QObject *gone) { m_hints.remove(gone); });
    }
    m_hints.insert(widget, hint);
    // The window's focus child, also while the window is inactive.
    if (widget->window()->focusWidget() == widget)
        m_panel->setText(hint);
}

QString StatusHints::hint(QWidget *widget) const
{
    return m_hints.value(static_cast<QObject *>(widget));
}

bool StatusHints::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn)
        m_panel->setText(m_hints.value(watched));
    else if (event->type() == QEvent::FocusOut)
        m_panel->clear();
    // The filter never consumes events, so the widgets still get their focus events.
    return QObject::eventFilter(watched, event);
}

} // namespace Talirex
