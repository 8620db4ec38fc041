/*
 * Binds keyboard shortcuts of a window to a function through a hidden QAction.
 */
#include "ui/keyaction.h"

#include <QAction>
#include <QWidget>

namespace Talirex {

QAction *addKeyAction(QWidget *owner, const QList<QKeySequence> &keys, std::function<void()> slot,
                      Qt::ShortcutContext context)
{
    auto *action = new QAction(owner);
    action->setShortcuts(keys);
    action->setShortcutContext(context);
    // The action is parented to the owner and serves as the connection's context, so the function
    // goes with the action.
    QObject::connect(action, &QAction::triggered, action, [slot = std::move(slot)] { slot(); });
    owner->addAction(action);
    return action;
}

} // namespace Talirex
