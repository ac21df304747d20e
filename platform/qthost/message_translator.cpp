// Qt events in, window messages out. Each Qt event that the program can see becomes
// the message the original platform would deliver (the table at the end: one function
// for each kind of event), goes through the framework's pre-translation when it is a
// queued kind (input, timers), and then to the window's procedure. When the procedure's
// default processing is reached, the event goes on to Qt, which gives the standard
// behaviour (a button's press, a box's tick).
#include "qthost/message_translator.h"

#include "core/drop.h"
#include "qthost/drag_offer.h"
#include "qthost/host.h"
#include "qthost/message_box.h"
#include "qthost/x11_window_origin.h"
#include "win32/shellapi.h"

#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QCursor>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QTimerEvent>
#include <QWheelEvent>

#include <algorithm>
#include <optional>
#include <vector>

namespace {

// The pointer as the last pointer event the program's windows got left it. Keys and the
// window manager's close carry no position or buttons, and their messages take these:
// asking the display when the message is made would give a later state (a held key's
// message is made long after the key was pressed) and cost a round trip a key.
struct Pointer {
    QPoint pos;
    Qt::MouseButtons buttons;
};

std::optional<Pointer>& LastPointer()
{
    static std::optional<Pointer> pointer;
    return pointer;
}

// The pointer event's own position, kept as the last one known.
QPoint PointerAt(QPoint globalPos, Qt::MouseButtons buttons)
{
    LastPointer() = Pointer{globalPos, buttons};
    return globalPos;
}

// Before any pointer event has come, the display is asked once.
const Pointer& LastKnownPointer()
{
    if (!LastPointer())
        LastPointer() = Pointer{QCursor::pos(), Qt::NoButton};
    return *LastPointer();
}

// Whether the window system says where the pointer is when asked. A Wayland compositor
// does not: Qt's answer there is where the pointer last was over one of the program's
// windows as a pointer, and a drag over them, which comes as a drag's events, is missed.
bool PointerCanBeAsked()
{
    static const bool canBeAsked = !QGuiApplication::platformName().startsWith("wayland");
    return canBeAsked;
}

LPARAM PointParam(QPoint p)
{
    return MAKELPARAM(static_cast<WORD>(static_cast<short>(p.x())), static_cast<WORD>(static_cast<short>(p.y())));
}

WPARAM MouseKeys(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers)
{
    WPARAM keys = 0;
    if (buttons & Qt::LeftButton)
        keys |= MK_LBUTTON;
    if (buttons & Qt::RightButton)
        keys |= MK_RBUTTON;
    if (modifiers & Qt::ShiftModifier)
        keys |= MK_SHIFT;
    if (modifiers & Qt::ControlModifier)
        keys |= MK_CONTROL;
    return keys;
}

// What GetMessagePos and GetKeyState report for the message being made.
void SetCurrentInput(QPoint madeAt, Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons)
{
    win32layer::SetCurrentMessagePos({madeAt.x(), madeAt.y()});
    win32layer::SetCurrentKeyState(MouseKeys(buttons, modifiers), modifiers & Qt::AltModifier);
}

// The mouse event becomes the current input: its position and its keys and buttons are
// what GetMessagePos and GetKeyState report for its messages.
QPoint MakeCurrent(const QMouseEvent* mouse)
{
    QPoint madeAt = PointerAt(mouse->globalPosition().toPoint(), mouse->buttons());
    SetCurrentInput(madeAt, mouse->modifiers(), mouse->buttons());
    return madeAt;
}

// The key data in lParam, as the original platform gives it: one press, Alt held, the
// key down already (an auto-repeat), released.
LPARAM KeyData(const QKeyEvent* key)
{
    WORD flags = 0;
    if (key->modifiers() & Qt::AltModifier)
        flags |= KF_ALTDOWN;
    if (key->isAutoRepeat() || key->type() == QEvent::KeyRelease)
        flags |= KF_REPEAT;
    if (key->type() == QEvent::KeyRelease)
        flags |= KF_UP;
    return MAKELPARAM(1, flags);
}

// The keys that the program's windows, its accelerators and the dialog manager act on;
// other keys are Qt's alone. A key that makes a character on one keyboard and another
// with Shift ([ and {) is the one virtual key.
WPARAM VirtualKey(int qtKey)
{
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
        return '0' + static_cast<WPARAM>(qtKey - Qt::Key_0);
    switch (qtKey) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return VK_RETURN;
    case Qt::Key_Backspace:
        return VK_BACK;
    case Qt::Key_Left:
        return VK_LEFT;
    case Qt::Key_Up:
        return VK_UP;
    case Qt::Key_Right:
        return VK_RIGHT;
    case Qt::Key_Down:
        return VK_DOWN;
    case Qt::Key_Comma:
        return VK_OEM_COMMA;
    case Qt::Key_Period:
        return VK_OEM_PERIOD;
    case Qt::Key_BracketLeft:
    case Qt::Key_BraceLeft:
        return VK_OEM_4;
    case Qt::Key_BracketRight:
    case Qt::Key_BraceRight:
        return VK_OEM_6;
    case Qt::Key_Escape:
        return VK_ESCAPE;
    case Qt::Key_Space:
        return VK_SPACE;
    case Qt::Key_F1:
        return VK_F1;
    case Qt::Key_F4:
        return VK_F4;
    case Qt::Key_F10:
        return VK_F10;
    default:
        return 0;
    }
}

// Delivers one message made from the event; true when Qt should not see the event.
bool Deliver(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return !win32layer::SendHostEventMessage(hwnd, msg, wParam, lParam);
}

// A queued kind of message (input, timers) is offered to the pre-translation first.
// madeAt is the event's pointer position, found once by the caller: asking the display
// again would cost a round trip on every message.
bool DeliverQueued(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, QPoint madeAt)
{
    MSG message{hwnd, msg, wParam, lParam, 0, {madeAt.x(), madeAt.y()}};
    if (win32layer::PreTranslate(&message))
        return true;
    return Deliver(hwnd, msg, wParam, lParam);
}

bool InputBlocked(HWND hwnd)
{
    HWND top = win32layer::TopLevelOf(hwnd);
    return top && !IsWindowEnabled(top);
}

bool TakesFiles(HWND hwnd) { return GetWindowLongA(hwnd, GWL_EXSTYLE) & WS_EX_ACCEPTFILES; }

// Dropped files are only read, so the drop is taken as a copy (or a link) whatever the
// source proposes: a source told the files were moved deletes them afterwards, as a
// file manager does when Shift is held.
bool TakeWithoutMoving(QDropEvent* event)
{
    for (Qt::DropAction action : {Qt::CopyAction, Qt::LinkAction})
        if (event->possibleActions() & action) {
            event->setDropAction(action);
            event->accept();
            return true;
        }
    return false;
}

// The shell posts WM_DROPFILES: the drop is taken now and handled from the queue, so
// the drag source is answered at once and the handler reads the pointer where it is
// when the message is handled.
void PostDrop(HWND hwnd, std::vector<std::string> files, QPoint madeAt)
{
    HDROP handle = win32layer::CreateDropHandle(std::move(files));
    win32layer::Post({hwnd, WM_DROPFILES, reinterpret_cast<WPARAM>(handle), 0, 0, {madeAt.x(), madeAt.y()}});
}

// The window an event came to, as the translating functions see it.
struct Target {
    HWND hwnd;
    win32layer::Window& window;
    QWidget* widget;
};

bool Paint(const Target& to, QEvent*) { return Deliver(to.hwnd, WM_PAINT, 0, 0); }

bool MouseMove(const Target& to, QEvent* event)
{
    if (InputBlocked(to.hwnd))
        return true;
    auto* mouse = static_cast<QMouseEvent*>(event);
    QPoint madeAt = MakeCurrent(mouse);
    SendMessageA(to.hwnd, WM_SETCURSOR, reinterpret_cast<WPARAM>(to.hwnd), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    if (!win32layer::IsLive(to.hwnd))
        return true;
    return DeliverQueued(to.hwnd, WM_MOUSEMOVE, MouseKeys(mouse->buttons(), mouse->modifiers()),
                         PointParam(mouse->position().toPoint()), madeAt);
}

bool MouseButton(const Target& to, QEvent* event)
{
    if (InputBlocked(to.hwnd))
        return true;
    auto* mouse = static_cast<QMouseEvent*>(event);
    bool down = event->type() != QEvent::MouseButtonRelease;
    UINT msg;
    if (mouse->button() == Qt::LeftButton)
        msg = down ? WM_LBUTTONDOWN : WM_LBUTTONUP;
    else if (mouse->button() == Qt::RightButton)
        msg = down ? WM_RBUTTONDOWN : WM_RBUTTONUP;
    else
        return false;
    QPoint madeAt = MakeCurrent(mouse);
    return DeliverQueued(to.hwnd, msg, MouseKeys(mouse->buttons(), mouse->modifiers()),
                         PointParam(mouse->position().toPoint()), madeAt);
}

bool ContextMenu(const Target& to, QEvent* event)
{
    if (InputBlocked(to.hwnd))
        return true;
    auto* menu = static_cast<QContextMenuEvent*>(event);
    // From the keyboard the point is (-1, -1), as the original platform reports it.
    bool keyboard = menu->reason() == QContextMenuEvent::Keyboard;
    QPoint at = keyboard ? QPoint(-1, -1) : menu->globalPos();
    const Pointer pointer = LastKnownPointer();
    SetCurrentInput(keyboard ? pointer.pos : PointerAt(at, pointer.buttons), menu->modifiers(), pointer.buttons);
    return Deliver(to.hwnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(to.hwnd), PointParam(at));
}

bool Key(const Target& to, QEvent* event)
{
    if (InputBlocked(to.hwnd))
        return true;
    auto* key = static_cast<QKeyEvent*>(event);
    WPARAM vk = VirtualKey(key->key());
    if (vk == 0)
        return false;
    // F10 is a system key with or without Alt, as on the original platform.
    bool system = (key->modifiers() & Qt::AltModifier) || vk == VK_F10;
    bool down = event->type() == QEvent::KeyPress;
    UINT msg = system ? (down ? WM_SYSKEYDOWN : WM_SYSKEYUP) : (down ? WM_KEYDOWN : WM_KEYUP);
    const Pointer& pointer = LastKnownPointer();
    SetCurrentInput(pointer.pos, key->modifiers(), pointer.buttons);
    if (DeliverQueued(to.hwnd, msg, vk, KeyData(key), pointer.pos))
        return true;
    // The character the key makes follows, as a message loop's TranslateMessage posts it:
    // the printable ones of one byte, typed without Ctrl or Alt.
    const QString text = key->text();
    if (msg != WM_KEYDOWN || (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) || text.size() != 1 ||
        text[0].unicode() < 0x20 || text[0].unicode() >= 0x7F)
        return false;
    if (!win32layer::IsLive(to.hwnd))
        return true;
    return DeliverQueued(to.hwnd, WM_CHAR, text[0].unicode(), KeyData(key), pointer.pos);
}

// The wheel turns over the window under the pointer, whose default processing hands it
// up to its parent; Qt does not take it to the parents again.
bool Wheel(const Target& to, QEvent* event)
{
    if (InputBlocked(to.hwnd))
        return true;
    auto* wheel = static_cast<QWheelEvent*>(event);
    const int delta = std::clamp(wheel->angleDelta().y(), -32768, 32767);
    if (delta == 0)
        return true;
    QPoint madeAt = PointerAt(wheel->globalPosition().toPoint(), wheel->buttons());
    SetCurrentInput(madeAt, wheel->modifiers(), wheel->buttons());
    const WPARAM keys = MouseKeys(wheel->buttons(), wheel->modifiers());
    DeliverQueued(to.hwnd, WM_MOUSEWHEEL,
                  MAKEWPARAM(static_cast<WORD>(keys), static_cast<WORD>(static_cast<short>(delta))), PointParam(madeAt),
                  madeAt);
    return true;
}

// The window manager's close button and Alt+F4: the program decides, through SC_CLOSE,
// whether the window goes.
bool Close(const Target& to, QEvent* event)
{
    event->ignore();
    if (!InputBlocked(to.hwnd)) {
        const QPoint at = LastKnownPointer().pos;
        win32layer::SetCurrentMessagePos({at.x(), at.y()});
        SendMessageA(to.hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
    }
    return true;
}

bool Timer(const Target& to, QEvent* event)
{
    int qtId = static_cast<QTimerEvent*>(event)->timerId();
    for (auto& [id, timer] : to.window.timers)
        if (timer == qtId) {
            // A timer's message is made when it is taken, so the pointer is where it is
            // now: the link label's hover ends by it when the pointer has left the window.
            QPoint madeAt = QCursor::pos();
            win32layer::SetCurrentMessagePos({madeAt.x(), madeAt.y()});
            DeliverQueued(to.hwnd, WM_TIMER, id, 0, madeAt);
            return true;
        }
    return false;
}

// A drag over the window is taken only if it brings files the window accepts. Their
// list is asked for once, when the drag comes in.
bool DragOver(const Target& to, QEvent* event)
{
    auto* drag = static_cast<QDragMoveEvent*>(event);
    const bool entered = event->type() == QEvent::DragEnter;
    // The drag's positions come in the screen's coordinates, which Qt maps by where it
    // thinks the window is.
    if (entered)
        win32layer::RefreshX11WindowOrigin(to.widget->window());
    if (TakesFiles(to.hwnd))
        win32layer::DragOverWindow(to.widget, drag->mimeData(), entered);
    PointerAt(to.widget->mapToGlobal(drag->position()).toPoint(), drag->buttons());
    if (InputBlocked(to.hwnd) || !TakesFiles(to.hwnd) || !win32layer::DragMayDrop(drag->mimeData()) ||
        !TakeWithoutMoving(drag))
        drag->ignore();
    return true;
}

bool DragLeave(const Target&, QEvent*)
{
    win32layer::DragLeft();
    return false;
}

// A drop whose list of files did not come: the box says what failed, from the queue
// (the drop's answer to its source goes first).
void ReportDropFailure(HWND hwnd, const std::string& failure)
{
    QMetaObject::invokeMethod(
        qApp,
        [hwnd, failure] {
            if (win32layer::IsLive(hwnd))
                win32layer::ShowMessageBoxUnwaited(hwnd, "Cannot take the dropped files: " + failure,
                                                   QApplication::applicationName().toStdString(), MB_ICONEXCLAMATION);
        },
        Qt::QueuedConnection);
}

bool Drop(const Target& to, QEvent* event)
{
    auto* drop = static_cast<QDropEvent*>(event);
    const QPoint madeAt = PointerAt(to.widget->mapToGlobal(drop->position()).toPoint(), drop->buttons());
    const QMimeData* offer = drop->mimeData();
    if (TakesFiles(to.hwnd))
        win32layer::DragOverWindow(to.widget, offer, false);
    if (InputBlocked(to.hwnd) || !TakesFiles(to.hwnd) || !win32layer::DragMayDrop(offer)) {
        win32layer::DragLeft();
        drop->ignore();
        return true;
    }
    const HWND hwnd = to.hwnd;
    // A list still coming: the drop is taken now, and loads, or says what failed, once
    // the list has come.
    auto later = [hwnd, madeAt](const win32layer::DragList& list) {
        if (list.state == win32layer::DragList::State::Failed)
            return ReportDropFailure(hwnd, list.failure);
        std::vector<std::string> files = win32layer::LocalFilesFromUriList(list.bytes);
        if (!files.empty() && win32layer::IsLive(hwnd))
            PostDrop(hwnd, std::move(files), madeAt);
    };
    const std::optional<win32layer::DragList> list = win32layer::TakeDroppedList(offer, later);
    if (!list) {
        if (!TakeWithoutMoving(drop))
            drop->ignore();
        return true;
    }
    if (list->state == win32layer::DragList::State::Failed) {
        drop->ignore();
        ReportDropFailure(hwnd, list->failure);
        return true;
    }
    std::vector<std::string> files = win32layer::LocalFilesFromUriList(list->bytes);
    if (files.empty() || !TakeWithoutMoving(drop)) {
        drop->ignore();
        return true;
    }
    PostDrop(hwnd, std::move(files), madeAt);
    return true;
}

// No message: the window manager may have told the frame's size since the window was
// sized, and Qt goes on with the event.
bool FrameChange(const Target& to, QEvent*)
{
    if (!(to.window.style & WS_CHILD))
        win32layer::QtWindowOf(to.hwnd)->ApplyOuterSize();
    return false;
}

// Each kind of Qt event that the program sees, and the function that makes its message;
// true from the function when Qt should not see the event.
struct Translation {
    QEvent::Type type;
    bool (*translate)(const Target& to, QEvent* event);
};

constexpr Translation kTranslations[] = {
    {QEvent::Paint, Paint},
    {QEvent::MouseMove, MouseMove},
    {QEvent::MouseButtonPress, MouseButton},
    {QEvent::MouseButtonDblClick, MouseButton},
    {QEvent::MouseButtonRelease, MouseButton},
    {QEvent::ContextMenu, ContextMenu},
    {QEvent::KeyPress, Key},
    {QEvent::KeyRelease, Key},
    {QEvent::Wheel, Wheel},
    {QEvent::Close, Close},
    {QEvent::Timer, Timer},
    {QEvent::DragEnter, DragOver},
    {QEvent::DragMove, DragOver},
    {QEvent::DragLeave, DragLeave},
    {QEvent::Drop, Drop},
    {QEvent::Move, FrameChange},
    {QEvent::Resize, FrameChange},
    {QEvent::Show, FrameChange},
};

} // namespace

QPoint PointerNow() { return PointerCanBeAsked() ? QCursor::pos() : LastKnownPointer().pos; }

bool MessageTranslator::eventFilter(QObject* watched, QEvent* event)
{
    win32layer::Window* window = win32layer::WindowOf(m_hwnd);
    QWidget* widget = win32layer::WidgetOf(m_hwnd);
    if (!window || !widget || watched != widget)
        return false;
    for (const Translation& translation : kTranslations)
        if (translation.type == event->type())
            return translation.translate({m_hwnd, *window, widget}, event);
    return false;
}
