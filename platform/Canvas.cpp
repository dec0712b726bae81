/*
 * Turns Qt's widget events into calls of the Event_ handlers that controls override. A paint draws
 * the backdrop first, then lends its painter to Graphics() until Event_Paint returns. A left press
 * asks Event_MouseDown whether to follow the drag; the answer, kept in m_tracking, decides where
 * later moves and the release go. Presses and keys the canvas declines are ignored, so Qt offers
 * them to the parent.
 */
#include "platform/Canvas.h"

#include "platform/DragItem.h"
#include "platform/Graphics.h"
#include "platform/Keyboard.h"
#include "platform/Keys.h"
#include "platform/Picture.h"

#include <QDropEvent>
#include <QImage>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

#include <cmath>

namespace {

QPoint pixel(const QPointF &p)
{
    // Floors before the cast because a drag can leave the canvas: -0.5 must become pixel -1, while
    // truncation alone would give 0, a pixel inside it.
    return QPoint(static_cast<int>(std::floor(p.x())), static_cast<int>(std::floor(p.y())));
}

} // namespace

Canvas::Canvas(QWidget *parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    // Without tracking, Qt sends moves only while a button is down, and hovering would never reach
    // Event_MouseMove.
    setMouseTracking(true);
}

Canvas::~Canvas() = default;

void Canvas::setBackdrop(Picture *picture)
{
    // The canvas does not own the picture, which must stay alive until another one or null is set.
    m_backdrop = picture;
    update();
}

void Canvas::Refresh(bool)
{
    update();
}

void Canvas::OpenControl()
{
    if (m_opened)
        return;
    // Set before the handler runs, so an Event_Open that shows the canvas or calls OpenControl
    // does not start a second Open.
    m_opened = true;
    Event_Open();
}

void Canvas::setAcceptFocus(bool accept)
{
    m_acceptFocus = accept;
    setFocusPolicy(accept ? Qt::TabFocus : Qt::NoFocus);
}

void Canvas::SetFocus()
{
    if (m_acceptFocus)
        setFocus(Qt::OtherFocusReason);
}

void Canvas::ClearFocus()
{
    if (QWidget *focused = window()->focusWidget())
        focused->clearFocus();
}

void Canvas::AcceptTextDrop()
{
    m_acceptTextDrop = true;
    setAcceptDrops(true);
}

std::unique_ptr<Graphics> Canvas::Graphics()
{
    // This Graphics borrows the painter of the running paintEvent and must not be kept after
    // Event_Paint returns.
    if (m_painter)
        return std::make_unique<::Graphics>(m_painter, width(), height(), font());

    // Outside a paint there is no screen to draw on: measure and draw into a scratch surface,
    // and have the canvas painted again from its state.
    class ScratchGraphics : public ::Graphics {
    public:
        // The base is initialised before the members, so painter.get() is read before the move
        // empties the parameter.
        ScratchGraphics(std::unique_ptr<QImage> image, std::unique_ptr<QPainter> painter, int w, int h,
                        const QFont &font)
            : ::Graphics(painter.get(), w, h, font), m_image(std::move(image)), m_painter(std::move(painter))
        {
        }
        ~ScratchGraphics() override { m_painter->end(); }

    private:
        std::unique_ptr<QImage> m_image;
        // Declared after the image so that it is destroyed first: a painter must not outlive the
        // surface it paints on.
        std::unique_ptr<QPainter> m_painter;
    };
    auto image = std::make_unique<QImage>(1, 1, QImage::Format_ARGB32_Premultiplied);
    auto painter = std::make_unique<QPainter>(image.get());
    update();
    return std::make_unique<ScratchGraphics>(std::move(image), std::move(painter), width(), height(), font());
}

void Canvas::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (m_backdrop && !m_backdrop->IsNull())
        painter.drawImage(0, 0, m_backdrop->drawable());
    m_painter = &painter;
    {
        ::Graphics g(&painter, width(), height(), font());
        Event_Paint(g);
    }
    // The painter is a local of this call; a pointer left here would make a later Graphics() draw
    // through a dead object.
    m_painter = nullptr;
}

void Canvas::showEvent(QShowEvent *event)
{
    OpenControl();
    QWidget::showEvent(event);
}

void Canvas::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    const QPoint p = pixel(event->position());
    // Cleared before the handler, so that moves arriving while it runs a nested event loop are not
    // taken for a drag.
    m_tracking = false;
    QPointer<Canvas> self(this);
    const bool follow = Event_MouseDown(p.x(), p.y());
    // The handler may have closed the window that holds the canvas.
    if (self)
        m_tracking = follow;
}

void Canvas::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint p = pixel(event->position());
    // A release that went elsewhere (to a modal window opened by a handler) ends the drag too.
    if (m_tracking && !(event->buttons() & Qt::LeftButton))
        m_tracking = false;
    // While the left button is held after a declined press, neither handler is called.
    if (m_tracking)
        Event_MouseDrag(p.x(), p.y());
    else if (!(event->buttons() & Qt::LeftButton))
        Event_MouseMove(p.x(), p.y());
}

void Canvas::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !m_tracking) {
        event->ignore();
        return;
    }
    // Cleared first because the handler may open a modal window or destroy the canvas; no member
    // is touched after it.
    m_tracking = false;
    const QPoint p = pixel(event->position());
    Event_MouseUp(p.x(), p.y());
}

void Canvas::enterEvent(QEnterEvent *)
{
    Event_MouseEnter();
}

void Canvas::leaveEvent(QEvent *)
{
    Event_MouseExit();
}

void Canvas::keyPressEvent(QKeyEvent *event)
{
    const QString key = Keys::KeyText(event);
    // Must stay a named local: a temporary would be gone before Event_KeyDown runs.
    const Keyboard::EventScope modifiers(event->modifiers());
    if (key.isEmpty() || !Event_KeyDown(key))
        event->ignore();
}

void Canvas::focusInEvent(QFocusEvent *event)
{
    // A pop-up menu borrows the focus for a moment; the canvas has not lost it for the user.
    if (event->reason() != Qt::PopupFocusReason)
        Event_GotFocus();
}

void Canvas::focusOutEvent(QFocusEvent *event)
{
    if (event->reason() != Qt::PopupFocusReason)
        Event_LostFocus();
}

void Canvas::dragEnterEvent(QDragEnterEvent *event)
{
    if (m_acceptTextDrop && event->mimeData()->hasText())
        event->acceptProposedAction();
    else
        event->ignore();
}

void Canvas::dragMoveEvent(QDragMoveEvent *event)
{
    if (m_acceptTextDrop && event->mimeData()->hasText())
        event->acceptProposedAction();
    else
        event->ignore();
}

void Canvas::dropEvent(QDropEvent *event)
{
    if (!m_acceptTextDrop || !event->mimeData()->hasText()) {
        event->ignore();
        return;
    }
    // Comes before the handler because it sets dropAction() to the proposed action, which the
    // handler receives as an int.
    event->acceptProposedAction();
    Event_DropObject(DragItem(event->mimeData()), static_cast<int>(event->dropAction()));
}
