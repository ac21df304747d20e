#include "qthost/button_widgets.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QPainter>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace {

// WS_EX_STATICEDGE is a non-client border one pixel wide: the control draws itself
// inside it, in what is left of its window for the client area.
int EdgeWidth(DWORD exStyle) { return (exStyle & WS_EX_STATICEDGE) ? 1 : 0; }

QRect ClientRect(const QWidget& widget, int edge) { return widget.rect().adjusted(edge, edge, -edge, -edge); }

// A sunken border one pixel wide: shadow on top and left, highlight on bottom and right
// (the highlight takes the two corners where they meet).
void DrawSunkenBorder(QPainter& painter, const QRect& rect, const QPalette& palette)
{
    painter.setPen(palette.color(QPalette::Dark));
    painter.drawLine(rect.left(), rect.top(), rect.right() - 1, rect.top());
    painter.drawLine(rect.left(), rect.top(), rect.left(), rect.bottom() - 1);
    painter.setPen(palette.color(QPalette::Light));
    painter.drawLine(rect.left(), rect.bottom(), rect.right(), rect.bottom());
    painter.drawLine(rect.right(), rect.top(), rect.right(), rect.bottom());
}

void DrawOutline(QPainter& painter, const QRect& rect, const QColor& color)
{
    painter.setPen(color);
    painter.drawLine(rect.topLeft(), rect.topRight());
    painter.drawLine(rect.bottomLeft(), rect.bottomRight());
    painter.drawLine(rect.topLeft(), rect.bottomLeft());
    painter.drawLine(rect.topRight(), rect.bottomRight());
}

// A push button or check box whose face Qt's style draws in the client area.
template <class Button, QStyle::ControlElement kFace>
class ClientAreaButton final : public Button {
public:
    ClientAreaButton(int edge, QWidget* parent)
        : Button(parent)
        , edge_(edge)
    {
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QStylePainter painter(this);
        QStyleOptionButton option;
        this->initStyleOption(&option);
        option.rect = ClientRect(*this, edge_);
        painter.drawControl(kFace, option);
        if (edge_)
            DrawSunkenBorder(painter, this->rect(), this->palette());
    }

private:
    int edge_;
};

// A group box: an etched frame whose top line runs through the middle of the caption's
// line of text, left out behind the caption, which starts a little way in.
class GroupBox final : public QGroupBox {
public:
    GroupBox(int edge, QWidget* parent)
        : QGroupBox(parent)
        , edge_(edge)
    {
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        static constexpr int kCaptionIndent = 8;
        static constexpr int kCaptionGap = 2; // between the line and the text, on either side
        QPainter painter(this);
        const QRect client = ClientRect(*this, edge_);
        const int textHeight = fontMetrics().height();
        const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | Qt::TextShowMnemonic;
        const QRect caption = title().isEmpty()
                                  ? QRect()
                                  : style()->itemTextRect(fontMetrics(),
                                                          QRect(client.left() + kCaptionIndent, client.top(),
                                                                client.width() - 2 * kCaptionIndent, textHeight),
                                                          flags, isEnabled(), title());

        const QRect frame = client.adjusted(0, textHeight / 2, 0, 0);
        painter.save();
        if (caption.isValid())
            painter.setClipRegion(QRegion(client) - QRegion(caption.adjusted(-kCaptionGap, 0, kCaptionGap, 0)));
        DrawOutline(painter, frame.adjusted(0, 0, -1, -1), palette().color(QPalette::Dark));
        DrawOutline(painter, frame.adjusted(1, 1, 0, 0), palette().color(QPalette::Light));
        painter.restore();
        if (caption.isValid())
            style()->drawItemText(&painter, caption, flags, palette(), isEnabled(), title(), QPalette::WindowText);
        if (edge_)
            DrawSunkenBorder(painter, rect(), palette());
    }

private:
    int edge_;
};

} // namespace

namespace win32layer {

QWidget* CreateButtonWidget(DWORD style, DWORD exStyle, QWidget* parent)
{
    const int edge = EdgeWidth(exStyle);
    switch (style & BS_TYPEMASK) {
    case BS_GROUPBOX:
        return new GroupBox(edge, parent);
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
        return new ClientAreaButton<QCheckBox, QStyle::CE_CheckBox>(edge, parent);
    default:
        return new ClientAreaButton<QPushButton, QStyle::CE_PushButton>(edge, parent);
    }
}

} // namespace win32layer
