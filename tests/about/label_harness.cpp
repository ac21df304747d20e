/*
 * Builds a small dialog of STATIC controls, binds labels to them, and then drives and inspects
 * those labels. A LabelDialog creates and shows its window in the constructor; Bind then attaches
 * a LabelProbe to a control chosen by index. The free functions need only the control's handle:
 * some send Qt mouse input, others ask by message for the colours or the font in use.
 */
#include "label_harness.h"

#include "core/dialog_builder.h"
#include "core/gdi_objects.h"

#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QWidget>

namespace {

DialogTemplate TemplateFor(const std::vector<StaticItem>& items)
{
    DialogTemplate tmpl{};
    tmpl.style = WS_POPUP | WS_CAPTION | DS_SETFONT;
    tmpl.cx = 300;
    // Each item takes a row of 14 units: three items give 30 + 42 = 72, and the last row runs from
    // 38 to 48.
    tmpl.cy = 30 + 14 * static_cast<short>(items.size());
    tmpl.caption = "Links";
    tmpl.pointSize = 9;
    tmpl.charset = 1;
    tmpl.typeface = "MS PGothic";
    short y = 10;
    int id = 1100;
    for (const StaticItem& item : items) {
        // Ids count up from 1100 in item order, and LabelDialog::item relies on this to turn an
        // index into a control.
        tmpl.items.push_back({WS_CHILD | WS_VISIBLE | item.style, 0, 10, y, 200, 10, id++, "STATIC", item.text});
        y += 14;
    }
    return tmpl;
}

} // namespace

LabelDialog::LabelDialog(const std::vector<StaticItem>& items)
{
    m_dialog = win32layer::CreateDialogFromTemplate(TemplateFor(items), nullptr, {}, 0);
    m_parent.SubclassWindow(m_dialog);
    // The fixed place keeps the dialog clear of (5, 5), where MovePointerAway puts the pointer.
    // SWP_NOSIZE makes the zero size ignored.
    SetWindowPos(m_dialog, nullptr, 100, 100, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    ShowWindow(m_dialog, SW_SHOW);
    win32layer::WidgetOf(m_dialog)->activateWindow();
    // Lets the events from showing and activating the window run before a test sends its input.
    Pump(20);
}

LabelDialog::~LabelDialog()
{
    // The windows go before the objects, as when a dialog ends.
    if (IsWindow(m_dialog))
        DestroyWindow(m_dialog);
}

HWND LabelDialog::item(size_t i) const { return GetDlgItem(m_dialog, 1100 + static_cast<int>(i)); }

LabelProbe& LabelDialog::Bind(size_t i)
{
    // Each label is held by pointer so that its address survives growth of the vector; the
    // subclassed window and the returned reference both depend on it.
    m_labels.push_back(std::make_unique<LabelProbe>());
    m_labels.back()->SubclassWindow(item(i));
    return *m_labels.back();
}

ColourAnswer AskColour(HWND label)
{
    HDC dc = GetDC(label);
    // Asks the parent, as a STATIC control does when it paints; the label answers through its
    // parent.
    auto brush = reinterpret_cast<HBRUSH>(SendMessageA(GetParent(label), WM_CTLCOLORSTATIC,
                                                       reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(label)));
    const auto* context = win32layer::Lookup<win32layer::DeviceContext>(dc);
    // The values are copied out before the DC is released.
    ColourAnswer answer{context->textColor, context->bkMode, brush};
    ReleaseDC(label, dc);
    return answer;
}

HFONT FontOf(HWND label) { return reinterpret_cast<HFONT>(SendMessageA(label, WM_GETFONT, 0, 0)); }

bool IsUnderlined(HWND label)
{
    // Zeroed first, so a font that cannot be read counts as not underlined.
    LOGFONT font{};
    GetObjectA(FontOf(label), sizeof font, &font);
    return font.lfUnderline != 0;
}

void MoveMouseTo(HWND label, QPoint client)
{
    QWidget* widget = win32layer::WidgetOf(label);
    QPoint global = widget->mapToGlobal(client);
    // The real pointer moves before the event is sent, so code that asks for the screen position
    // agrees with the event.
    QCursor::setPos(global);
    QMouseEvent move(QEvent::MouseMove, QPointF(client), QPointF(global), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
}

void ClickAt(HWND label, QPoint client)
{
    QWidget* widget = win32layer::WidgetOf(label);
    QPoint global = widget->mapToGlobal(client);
    QCursor::setPos(global);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(client), QPointF(global), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    // By Qt's convention the button being released is no longer among the held ones, hence
    // NoButton here and LeftButton in the press.
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(client), QPointF(global), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
}

void MovePointerAway() { QCursor::setPos(5, 5); }
