// The dialog manager's Qt side: a dialog's widget and window with the template's frame
// flags, its font (a stand-in face for the original platform's) and its dialog units;
// and the nested event loop of a modal dialog.
#include "core/dialog_units.h"
#include "core/window_classes.h"
#include "qthost/host.h"

#include <QEventLoop>
#include <QFontMetrics>

using namespace win32layer;

namespace {

// Faces of the original platform and the Debian faces that stand in for them.
const char* SubstituteFace(const std::string& face)
{
    if (face == "ＭＳ Ｐゴシック" || face == "MS PGothic")
        return "IPAPGothic";
    if (face == "ＭＳ ゴシック" || face == "MS Gothic")
        return "IPAGothic";
    return nullptr;
}

Qt::WindowFlags TopLevelFlags(DWORD style, bool owned)
{
    Qt::WindowFlags flags = (owned ? Qt::Dialog : Qt::Window) | Qt::CustomizeWindowHint;
    if (style & WS_CAPTION)
        flags |= Qt::WindowTitleHint;
    if (style & WS_SYSMENU)
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (style & WS_MINIMIZEBOX)
        flags |= Qt::WindowMinimizeButtonHint;
    if (style & WS_MAXIMIZEBOX)
        flags |= Qt::WindowMaximizeButtonHint;
    return flags;
}

QFont DialogFont(const DialogTemplate& tmpl)
{
    const char* substitute = SubstituteFace(tmpl.typeface);
    QFont font(QString::fromUtf8(substitute ? substitute : tmpl.typeface.c_str()));
    // Points at the original platform's 96 pixels per inch, in pixels, so the layout
    // does not depend on the screen's reported resolution.
    font.setPixelSize(MulDiv(tmpl.pointSize, 96, 72));
    if (tmpl.weight >= 700)
        font.setBold(true);
    font.setItalic(tmpl.italic != 0);
    return font;
}

} // namespace

namespace win32layer {

HostDialog CreateQtDialogWindow(const DialogTemplate& tmpl, HWND owner)
{
    bool child = tmpl.style & WS_CHILD;
    QWidget* ownerWidget = WidgetOf(owner);
    auto* widget = new QWidget(child ? ownerWidget : nullptr);
    if (!child) {
        widget->setWindowFlags(TopLevelFlags(tmpl.style, ownerWidget != nullptr));
        if (ownerWidget) {
            // Kept above its owner by the window manager, and input to other windows
            // is refused while it runs.
            widget->setParent(ownerWidget, widget->windowFlags());
            widget->setWindowModality(Qt::ApplicationModal);
        }
    }
    HWND dialog =
        CreateHostWindow(widget, kDialogClass, DialogClassProc, owner, 0, tmpl.style & ~WS_VISIBLE, tmpl.exStyle);
    widget->setMouseTracking(true);
    widget->setAcceptDrops(tmpl.exStyle & WS_EX_ACCEPTFILES);
    if (tmpl.exStyle & WS_EX_TOPMOST)
        widget->setWindowFlag(Qt::WindowStaysOnTopHint, true);

    QFont font = DialogFont(tmpl);
    QFontMetrics metrics(font);
    DialogState& state = WindowOf(dialog)->dialog;
    state.baseUnitX = (metrics.horizontalAdvance("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz") / 26 + 1) / 2;
    state.baseUnitY = metrics.height();
    HFONT dialogFont = AddHandle(std::make_unique<Font>(Font{std::make_unique<QtFont>(font)}));
    QtWindowOf(dialog)->ownedFont = dialogFont;
    return {dialog, dialogFont};
}

void RunQtModalLoop(HWND dialog)
{
    QEventLoop loop;
    if (QtWindow* shown = QtWindowOf(dialog))
        shown->modalLoop = &loop;
    loop.exec(QEventLoop::DialogExec);
    // The window may have gone meanwhile.
    if (QtWindow* ended = QtWindowOf(dialog))
        ended->modalLoop = nullptr;
}

} // namespace win32layer
