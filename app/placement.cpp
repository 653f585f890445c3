#include "app/placement.h"

#include <QGuiApplication>
#include <QMargins>
#include <QScreen>
#include <QWidget>

namespace {

// The frame a window manager draws around a window, known only once the
// window has been shown; before that the owner's frame stands for it.
QMargins frame_margins(const QWidget* window) {
    const QRect outer = window->frameGeometry();
    const QRect inner = window->geometry();
    return QMargins(inner.left() - outer.left(), inner.top() - outer.top(),
                    outer.right() - inner.right(), outer.bottom() - inner.bottom());
}

} // namespace

void place_over(QWidget* window, const QWidget* owner) {
    const QScreen* screen = owner && owner->screen() ? owner->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    QMargins frame = frame_margins(window);
    if (frame.isNull() && owner)
        frame = frame_margins(owner);
    const QSize room(available.width() - frame.left() - frame.right(),
                     available.height() - frame.top() - frame.bottom());
    const QSize size = window->size().boundedTo(room).expandedTo(window->minimumSize());
    if (size != window->size())
        window->resize(size);

    QRect outer(QPoint(0, 0), QSize(size.width() + frame.left() + frame.right(),
                                    size.height() + frame.top() + frame.bottom()));
    outer.moveCenter(owner ? owner->frameGeometry().center() : available.center());
    if (outer.right() > available.right())
        outer.moveRight(available.right());
    if (outer.bottom() > available.bottom())
        outer.moveBottom(available.bottom());
    if (outer.left() < available.left())
        outer.moveLeft(available.left());
    // Last, so that a window taller than the screen loses its bottom rather
    // than its title bar.
    if (outer.top() < available.top())
        outer.moveTop(available.top());
    // A top-level window's position is that of its frame.
    window->move(outer.topLeft());
}
