#pragma once

class QWidget;

namespace Talirex {

// Moves a window to the middle of the screen it is on (the primary screen
// when it has none yet).
void centreOnScreen(QWidget *window);
// Shows the window over the others and gives it the keyboard, also when it
// was minimised; a full-screen window stays full screen.
void bringToFront(QWidget *window);

} // namespace Talirex
