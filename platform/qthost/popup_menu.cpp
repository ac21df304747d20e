// The window menu's popup on Qt: a QMenu of the core's entries, drawn in the look the
// menu kit asks for (a style sheet), shown until an entry is chosen or it is dismissed.
#include "qthost/host.h"

#include <QMenu>

namespace {

// A COLORREF keeps red in its lowest byte, so the parts are taken out singly: 0x00FF8000 gives
// "#0080ff". Each is padded to two digits, or the zero red here would shorten the string.
QString Css(COLORREF c)
{
    return QStringLiteral("#%1%2%3")
        .arg(GetRValue(c), 2, 16, QLatin1Char('0'))
        .arg(GetGValue(c), 2, 16, QLatin1Char('0'))
        .arg(GetBValue(c), 2, 16, QLatin1Char('0'));
}

QString StyleSheet(const win32layer::PopupMenuLook& look)
{
    return QStringLiteral("QMenu { background: %1; color: %2; border: %3; }"
                          "QMenu::item:selected { background: %4; }"
                          "QMenu::item:disabled { color: #888888; }")
        .arg(Css(look.background), Css(look.text),
             look.border ? QStringLiteral("1px solid #808080") : QStringLiteral("none"), Css(look.highlight));
}

} // namespace

namespace win32layer {

std::optional<UINT_PTR> ShowQtPopupMenu(HWND hwnd, const std::vector<PopupMenuEntry>& entries, POINT screenPoint,
                                        const std::optional<PopupMenuLook>& look)
{
    QWidget* widget = WidgetOf(hwnd);
    if (!widget)
        return std::nullopt;
    QMenu popup(widget);
    for (const PopupMenuEntry& entry : entries) {
        if (entry.separator) {
            popup.addSeparator();
            continue;
        }
        QString text = QString::fromUtf8(entry.text.c_str());
        QString shortcut;
        // The text after the first tab is the shortcut: "Close\tAlt+F4" splits at 5 into "Close"
        // and "Alt+F4". Without a tab the whole text is the label.
        if (int tab = text.indexOf('\t'); tab >= 0) {
            shortcut = text.mid(tab + 1);
            text.truncate(tab);
        }
        QAction* action = popup.addAction(text);
        if (!shortcut.isEmpty())
            action->setShortcut(QKeySequence(shortcut));
        // The id travels with the action as a 64-bit value, wide enough for a UINT_PTR, and is
        // read back after the choice.
        action->setData(QVariant::fromValue<qulonglong>(entry.id));
        action->setEnabled(entry.enabled);
    }
    if (look)
        popup.setStyleSheet(StyleSheet(*look));
    // Runs a nested event loop until the menu closes. The action belongs to popup, so its id must
    // be read before this function returns.
    const QAction* chosen = popup.exec(QPoint(screenPoint.x, screenPoint.y));
    // Dismissal gives no value rather than 0, which keeps it apart from an entry whose id is 0.
    if (!chosen)
        return std::nullopt;
    return static_cast<UINT_PTR>(chosen->data().toULongLong());
}

} // namespace win32layer
