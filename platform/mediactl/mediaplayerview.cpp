// The Media Player control's window (QWidget, QPainter).
#include "mediactl/mediaplayerview.h"

#include <QEvent>
#include <QPainter>
#include <QTextBoundaryFinder>
#include <QTextDocument>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {
constexpr int kControlsStripHeight = 24;
constexpr int kPositionBarHeight = 12;
constexpr int kDisplayStripHeight = 18;
constexpr int kStatusBarHeight = 18;
constexpr int kTextMargin = 4;
const QColor kStripColour(0xd4, 0xd0, 0xc8);
const QColor kGrooveColour(0x80, 0x80, 0x80);
const QColor kElapsedColour(0x00, 0x00, 0x80);
const QColor kSoundOnlyTextColour(0xc0, 0xc0, 0xc0);

// An X window Qt neither paints nor keeps a copy of: the renderer's frames go straight
// to it. Qt only reports when it needs drawing again.
class PictureWindow final : public QWidget {
public:
    PictureWindow(QWidget* parent, std::function<void(std::uint32_t)> made, std::function<void()> exposed)
        : QWidget(parent)
        , m_made(std::move(made))
        , m_exposed(std::move(exposed))
    {
        // Its pane is made native with it, so that the X server moves the picture with
        // the pane: Qt moves a native window that sits in a non-native one only when
        // the window's own geometry changes, not when the widget it sits in moves.
        setAttribute(Qt::WA_NativeWindow);
        setAttribute(Qt::WA_PaintOnScreen);
        setAttribute(Qt::WA_NoSystemBackground);
        setAttribute(Qt::WA_OpaquePaintEvent);
        // The pane's container sees the pane's own widget, never this one.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    QPaintEngine* paintEngine() const override { return nullptr; }

protected:
    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::WinIdChange && internalWinId())
            m_made(static_cast<std::uint32_t>(internalWinId()));
        return QWidget::event(event);
    }
    void paintEvent(QPaintEvent*) override { m_exposed(); }

private:
    std::function<void(std::uint32_t)> m_made;
    std::function<void()> m_exposed;
};

// Rich text of a name that Qt's line breaking keeps on one line: it would break at a
// space and between two ideographs, in the middle of a word of a Japanese name. Spaces
// become non-breaking ones, and a word joiner (drawn as nothing) stands at every other
// place a line could break.
QString UnbrokenHtml(QString text)
{
    for (QChar& c : text)
        if (c.isSpace())
            c = QChar::Nbsp;
    QString glued;
    QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, text);
    qsizetype from = 0;
    for (qsizetype at = breaks.toNextBoundary(); at > 0 && at < text.size(); at = breaks.toNextBoundary()) {
        glued += text.mid(from, at - from) + QChar(0x2060);
        from = at;
    }
    glued += text.mid(from);
    return glued.toHtmlEscaped();
}

// The tool tip of a file: its name and, below it, its path, which breaks only after a
// slash (where a zero-width space lets it), however narrow Qt makes the tip.
QString FileToolTip(const QString& name, const QString& path)
{
    QString html = QStringLiteral("<p>") + UnbrokenHtml(name) + QStringLiteral("<br>");
    const QStringList components = path.split(QLatin1Char('/'));
    for (qsizetype i = 0; i < components.size(); ++i) {
        if (i > 0)
            html += QStringLiteral("/\u200b");
        html += UnbrokenHtml(components[i]);
    }
    return html + QStringLiteral("</p>");
}

QString Clock(double seconds)
{
    const int whole = std::max(0, static_cast<int>(std::floor(seconds)));
    return QStringLiteral("%1:%2").arg(whole / 60).arg(whole % 60, 2, 10, QLatin1Char('0'));
}
} // namespace

MediaPlayerView::MediaPlayerView(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void MediaPlayerView::SetStrips(const MediaPlayerStrips& strips)
{
    m_strips = strips;
    NotifyPictureSize();
    update();
}

int MediaPlayerView::StripsHeight() const
{
    int height = 0;
    if (m_strips.controls)
        height += kControlsStripHeight + (m_strips.positionBar ? kPositionBarHeight : 0);
    if (m_strips.display)
        height += kDisplayStripHeight;
    if (m_strips.statusBar)
        height += kStatusBarHeight;
    return height;
}

QSize MediaPlayerView::PictureSize() const { return QSize(width(), std::max(0, height() - StripsHeight())); }

// Rounded as Qt rounds the size of a native window it scales.
QSize MediaPlayerView::PicturePixels() const { return PictureSize() * devicePixelRatioF(); }

void MediaPlayerView::SetPictureSizeListener(std::function<void(QSize)> listener)
{
    m_pictureSizeListener = std::move(listener);
}

QWidget* MediaPlayerView::AddPictureWindow(std::function<void(std::uint32_t)> made, std::function<void()> exposed)
{
    // Made when the main window is, in Qt's own order: making it earlier would make the
    // main window before its frame is set up.
    m_pictureWindow = new PictureWindow(this, std::move(made), std::move(exposed));
    PlacePictureWindow();
    return m_pictureWindow;
}

void MediaPlayerView::RemovePictureWindow()
{
    // Called from the window's own event: it goes once that is over.
    m_pictureWindow->deleteLater();
    m_pictureWindow = nullptr;
    update();
}

void MediaPlayerView::PlacePictureWindow()
{
    if (m_pictureWindow)
        m_pictureWindow->setGeometry(QRect(QPoint(0, 0), PictureSize()));
}

void MediaPlayerView::SetFrameShownListener(std::function<void()> listener)
{
    m_frameShownListener = std::move(listener);
}

void MediaPlayerView::SetFrame(QImage frame)
{
    NotifyFrameShown();
    m_frame = std::move(frame);
    m_frameUnshown = true;
    if (isVisible())
        update();
    else
        NotifyFrameShown();
}

void MediaPlayerView::ClearFrame()
{
    NotifyFrameShown();
    m_frame = QImage();
    update();
}

void MediaPlayerView::SetFile(const QString& path, bool soundOnly)
{
    m_fileName = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    // The name is the user's, not markup: escaped, it shows as written.
    setToolTip(path.isEmpty() ? QString() : FileToolTip(m_fileName, path));
    m_soundOnly = soundOnly;
    if (m_pictureWindow)
        m_pictureWindow->setVisible(!soundOnly);
    update();
}

void MediaPlayerView::SetPlayState(PlayState state)
{
    m_state = state;
    update();
}

void MediaPlayerView::SetPosition(double seconds, double duration)
{
    m_position = seconds;
    m_duration = duration;
    if (m_strips.controls)
        update();
}

void MediaPlayerView::resizeEvent(QResizeEvent*) { NotifyPictureSize(); }

void MediaPlayerView::NotifyPictureSize()
{
    PlacePictureWindow();
    if (m_pictureSizeListener)
        m_pictureSizeListener(PicturePixels());
}

void MediaPlayerView::NotifyFrameShown()
{
    if (std::exchange(m_frameUnshown, false) && m_frameShownListener)
        m_frameShownListener();
}

void MediaPlayerView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect picture(QPoint(0, 0), PictureSize());
    // With a picture window the renderer draws the picture there itself.
    if (m_soundOnly)
        PaintSoundOnly(painter, picture);
    else if (!m_pictureWindow) {
        if (m_frame.isNull())
            painter.fillRect(picture, Qt::black);
        else
            painter.drawImage(picture, m_frame);
    }

    int top = picture.bottom() + 1;
    if (m_strips.controls) {
        const int height = kControlsStripHeight + (m_strips.positionBar ? kPositionBarHeight : 0);
        PaintControls(painter, QRect(0, top, width(), height));
        top += height;
    }
    if (m_strips.display) {
        PaintTextStrip(painter, QRect(0, top, width(), kDisplayStripHeight), m_fileName);
        top += kDisplayStripHeight;
    }
    if (m_strips.statusBar)
        PaintTextStrip(painter, QRect(0, top, width(), kStatusBarHeight), StateText());
    NotifyFrameShown();
}

void MediaPlayerView::PaintControls(QPainter& painter, QRect strip) const
{
    painter.fillRect(strip, kStripColour);
    QRect transport(strip.left(), strip.top(), strip.width(), kControlsStripHeight);
    if (m_strips.positionBar) {
        const QRect groove(strip.left() + kTextMargin, strip.top() + kPositionBarHeight / 2 - 2,
                           strip.width() - 2 * kTextMargin, 4);
        painter.fillRect(groove, kGrooveColour);
        if (m_duration > 0.0) {
            const double fraction = std::clamp(m_position / m_duration, 0.0, 1.0);
            painter.fillRect(
                QRect(groove.topLeft(), QSize(static_cast<int>(groove.width() * fraction), groove.height())),
                kElapsedColour);
        }
        transport.translate(0, kPositionBarHeight);
    }
    painter.setPen(Qt::black);
    const QRect text = transport.adjusted(kTextMargin, 0, -kTextMargin, 0);
    painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter, StateText());
    if (m_state != PlayState::NoFile)
        painter.drawText(text, Qt::AlignRight | Qt::AlignVCenter,
                         Clock(m_position) + QStringLiteral(" / ") + Clock(m_duration));
}

void MediaPlayerView::PaintTextStrip(QPainter& painter, QRect strip, const QString& text) const
{
    painter.fillRect(strip, kStripColour);
    painter.setPen(Qt::black);
    painter.drawText(strip.adjusted(kTextMargin, 0, -kTextMargin, 0), Qt::AlignLeft | Qt::AlignVCenter, text);
}

void MediaPlayerView::PaintSoundOnly(QPainter& painter, QRect picture) const
{
    // Black as an empty pane, with the name in the middle: a pane that plays sound
    // says so.
    painter.fillRect(picture, Qt::black);
    painter.setPen(kSoundOnlyTextColour);
    const QRect text = picture.adjusted(kTextMargin, kTextMargin, -kTextMargin, -kTextMargin);
    painter.drawText(text, Qt::AlignCenter,
                     painter.fontMetrics().elidedText(m_fileName, Qt::ElideMiddle, text.width()));
}

QString MediaPlayerView::StateText() const
{
    switch (m_state) {
    case PlayState::NoFile:
        return QString();
    case PlayState::Stopped:
        return QStringLiteral("Stopped");
    case PlayState::Paused:
        return QStringLiteral("Paused");
    case PlayState::Playing:
        return QStringLiteral("Playing");
    }
    return QString();
}
