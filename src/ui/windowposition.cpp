/*
 * Places a window on its screen or brings it in front of the others.
 */
#include "ui/windowposition.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace Talirex {

void centreOnScreen(QWidget *window)
{
    QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    QRect frame = window->frameGeometry();
    // The available geometry leaves out the areas the desktop keeps for its own panels.
    frame.moveCenter(screen->availableGeometry().center());
    window->move(frame.topLeft());
}

void bringToFront(QWidget *window)
{
    if (!window)
        return;
    // Only the minimised flag is cleared, so maximised and full-screen states survive.
    window->setWindowState((window->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    window->show();
    window->raise();
    window->activateWindow();
}

} // namespace Talirex
