#pragma once

class QWidget;

// Places a window that a command opens over the window it was opened from:
// centred on it, no larger than the owner's screen leaves room for, and with
// its whole frame, title bar included, on that screen. With no owner the
// window is centred on the primary screen.
void place_over(QWidget* window, const QWidget* owner);
