#include "mediactl/picturesize.h"

#include "mediactl/mediaplayerview.h"

#include <QScreen>

#include <algorithm>
#include <cmath>

namespace {
// As the container lays four panes out: the gap between them, and the margin it keeps
// right of and below them (which holds the window's frame).
constexpr int kGap = 10;
constexpr int kRightMargin = 20;
constexpr int kBottomMargin = 40;
} // namespace

QSize ShownPictureSize(VideoDisplaySize picture, QSize room)
{
    double scale = std::min({1.0, static_cast<double>(kMaxShownPicture) / picture.width,
                             static_cast<double>(kMaxShownPicture) / picture.height});
    if (!room.isEmpty())
        scale = std::min({scale, static_cast<double>(room.width()) / picture.width,
                          static_cast<double>(room.height()) / picture.height});
    const auto side = [scale](int length) {
        return std::max(kMinShownPicture, static_cast<int>(std::lround(length * scale)));
    };
    return QSize(side(picture.width), side(picture.height));
}

bool PictureFillsShownSize(VideoDisplaySize picture, QSize shown)
{
    // Each side against the other side's length in the picture's own shape.
    const double wide = static_cast<double>(shown.height()) * picture.width / picture.height;
    const double tall = static_cast<double>(shown.width()) * picture.height / picture.width;
    return std::abs(wide - shown.width()) <= 1.0 && std::abs(tall - shown.height()) <= 1.0;
}

QSize PaneRoomOnScreen(const MediaPlayerView& pane)
{
    const QScreen* screen = pane.window()->screen();
    if (!screen || !pane.parentWidget())
        return {};
    QPoint corner = pane.pos();
    for (const QObject* child : pane.parentWidget()->children())
        if (const auto* sibling = dynamic_cast<const MediaPlayerView*>(child))
            corner = QPoint(std::min(corner.x(), sibling->x()), std::min(corner.y(), sibling->y()));
    const QRect work = screen->availableGeometry();
    return QSize(std::max(0, (work.width() - corner.x() - kGap - kRightMargin) / 2),
                 std::max(0, (work.height() - corner.y() - kGap - kBottomMargin) / 2));
}
