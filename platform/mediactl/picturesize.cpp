#include "mediactl/picturesize.h"

#include <algorithm>
#include <cmath>

QSize ShownPictureSize(VideoDisplaySize picture)
{
    const double scale = std::min({1.0, static_cast<double>(kMaxShownPicture) / picture.width,
                                   static_cast<double>(kMaxShownPicture) / picture.height});
    const auto side = [scale](int length) {
        return std::max(kMinShownPicture, static_cast<int>(std::lround(length * scale)));
    };
    return QSize(side(picture.width), side(picture.height));
}
