#pragma once

#include <QKeySequence>
#include <QList>
#include <Qt>

#include <functional>

class QAction;
class QWidget;

namespace Talirex {

// A key of a window as a QAction added to the owner: any of the keys runs
// the slot while the owner's window has the keyboard (Qt::WidgetShortcut:
// while the owner itself has it). An action in no visible menu is a hidden
// menu item; the same action can be put into a menu as well.
QAction *addKeyAction(QWidget *owner, const QList<QKeySequence> &keys, std::function<void()> slot,
                      Qt::ShortcutContext context = Qt::WindowShortcut);

} // namespace Talirex
