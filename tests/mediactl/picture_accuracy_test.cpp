// The colours a pane paints: its first picture of each source against FFmpeg's accurate
// conversion of the same frame to RGB, at the size the pane shows it.
#include "mediaplayer_harness.h"

#include <QProcess>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {
struct Source {
    const char* clip;
    QSize shown;
    const char* matrix; // as FFmpeg's scaler names the clip's colour matrix
    const char* range;  // tv: limited, pc: full
};

// Close enough to the accurate picture to be taken for it: overall where the picture is
// smooth, as most of a film is, and in each channel on flat colours, where no
// interpolation is involved. At sharp chroma edges converters legitimately differ in how
// they spread the chroma of two pixels over them; the whole picture's figure is printed.
constexpr double kMinSmoothPsnr = 45.0;
constexpr int kMaxFlatError = 3;
// Around a pixel this far, the reference's colour stays within kSmoothStep levels
// (smooth) or is exactly its own (flat).
constexpr int kRadius = 2;
constexpr int kSmoothStep = 4;

// FFmpeg's conversion with exact rounding and chroma interpolated to every pixel, in the
// pane's bgr0 layout (what QImage::Format_RGB32 holds).
QImage Reference(const Source& source)
{
    const QString filter =
        QStringLiteral("scale=%1:%2:in_color_matrix=%3:in_range=%4:out_range=pc:"
                       "flags=bicubic+accurate_rnd+full_chroma_int+full_chroma_inp+bitexact,format=bgr0")
            .arg(source.shown.width())
            .arg(source.shown.height())
            .arg(QLatin1String(source.matrix), QLatin1String(source.range));
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"),
                 {"-hide_banner", "-loglevel", "error", "-i", QString::fromStdString(ClipPath(source.clip)),
                  "-frames:v", "1", "-vf", filter, "-f", "rawvideo", "-"});
    if (!ffmpeg.waitForFinished(30000) || ffmpeg.exitCode() != 0)
        return {};
    const QByteArray pixels = ffmpeg.readAllStandardOutput();
    const int width = source.shown.width(), height = source.shown.height();
    if (pixels.size() != qsizetype{4} * width * height)
        return {};
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        std::copy_n(pixels.constData() + qsizetype{4} * width * y, 4 * width, image.scanLine(y));
    return image;
}

int ChannelError(QRgb a, QRgb b)
{
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
}

// The largest step from the pixel to any within kRadius, or -1 near the picture's edge.
int LargestStepAround(const QImage& image, int x, int y)
{
    if (x < kRadius || y < kRadius || x >= image.width() - kRadius || y >= image.height() - kRadius)
        return -1;
    int largest = 0;
    for (int dy = -kRadius; dy <= kRadius; ++dy)
        for (int dx = -kRadius; dx <= kRadius; ++dx)
            largest = std::max(largest, ChannelError(image.pixel(x, y), image.pixel(x + dx, y + dy)));
    return largest;
}

double Psnr(double squares, qint64 samples)
{
    return squares == 0 ? 99.0 : 10 * std::log10(255.0 * 255.0 * samples / squares);
}

struct Difference {
    double picturePsnr = 0;
    double smoothPsnr = 0;
    qint64 smoothPixels = 0;
    int worstFlat = 0; // levels, in any channel
    qint64 flatPixels = 0;

    bool CloseEnough() const
    {
        return smoothPixels > 0 && smoothPsnr >= kMinSmoothPsnr && flatPixels > 0 && worstFlat <= kMaxFlatError;
    }
};

Difference Compare(const QImage& shown, const QImage& reference)
{
    double pictureSquares = 0, smoothSquares = 0;
    Difference difference;
    for (int y = 0; y < reference.height(); ++y) {
        for (int x = 0; x < reference.width(); ++x) {
            const QRgb a = shown.pixel(x, y), b = reference.pixel(x, y);
            double squares = 0;
            for (int e : {qRed(a) - qRed(b), qGreen(a) - qGreen(b), qBlue(a) - qBlue(b)})
                squares += e * e;
            pictureSquares += squares;
            const int step = LargestStepAround(reference, x, y);
            if (step < 0 || step > kSmoothStep)
                continue;
            smoothSquares += squares;
            ++difference.smoothPixels;
            if (step == 0) {
                ++difference.flatPixels;
                difference.worstFlat = std::max(difference.worstFlat, ChannelError(a, b));
            }
        }
    }
    difference.picturePsnr = Psnr(pictureSquares, qint64{3} * reference.width() * reference.height());
    difference.smoothPsnr = Psnr(smoothSquares, 3 * difference.smoothPixels);
    return difference;
}

class MediaPlayerPictureAccuracy : public testing::TestWithParam<Source> {};

TEST_P(MediaPlayerPictureAccuracy, FirstPictureMatchesAnAccurateConversion)
{
    const Source& source = GetParam();
    const QImage reference = Reference(source);
    ASSERT_FALSE(reference.isNull()) << "ffmpeg could not convert " << source.clip;

    MediaPlayerHarness player;
    for (DISPID strip : {kDispidShowControls, kDispidShowDisplay, kDispidShowStatusBar})
        ASSERT_EQ(player.Put(strip, COleVariant::FromBOOL(false)).hr, S_OK);
    const InvokeOutcome outcome = player.Load(ClipPath(source.clip));
    ASSERT_EQ(outcome.hr, S_OK) << outcome.info.description;
    ASSERT_EQ(player.widget()->size(), source.shown);
    player.widget()->show();
    // Frames drawn before the pane took the picture's size are shown scaled to it until
    // the first one drawn at that size comes.
    Difference difference{};
    const bool close = WaitUntil([&] {
        difference = Compare(player.Screenshot().convertToFormat(QImage::Format_RGB32), reference);
        return difference.CloseEnough();
    });
    std::printf("%s: PSNR %.1f dB where smooth (%lld pixels), %.1f dB over the picture; "
                "worst channel error on flat colours %d (%lld pixels)\n",
                source.clip, difference.smoothPsnr, static_cast<long long>(difference.smoothPixels),
                difference.picturePsnr, difference.worstFlat, static_cast<long long>(difference.flatPixels));
    EXPECT_TRUE(close) << "PSNR where smooth " << difference.smoothPsnr << " dB (at least " << kMinSmoothPsnr
                       << "); worst error on flat colours " << difference.worstFlat << " (at most " << kMaxFlatError
                       << ")";
}

const Source kSources[] = {
    {"bars_601_tv.mp4", {320, 240}, "bt601", "tv"},
    {"bars_601_pc.mp4", {320, 240}, "bt601", "pc"},
    {"bars_709_tv.mp4", {640, 360}, "bt709", "tv"},
    {"bars_709_pc.mp4", {640, 360}, "bt709", "pc"},
    {"bars_709_tv_10bit.mp4", {640, 360}, "bt709", "tv"},
    {"bars_709_tv_odd.mkv", {321, 241}, "bt709", "tv"},
    // Shown in a pane no smaller than 32 pixels a side.
    {"flat_601_tv_tiny.mkv", {32, 32}, "bt601", "tv"},
    {"bars_709_tv_turned.mp4", {240, 320}, "bt709", "tv"},
    {"bars_709_tv_wide_pixels.mp4", {512, 288}, "bt709", "tv"},
    // Scaled down to fit 4096 pixels.
    {"bars_709_tv_fitted.mp4", {4096, 64}, "bt709", "tv"},
};

std::string SourceName(const testing::TestParamInfo<Source>& info)
{
    std::string name = info.param.clip;
    name = name.substr(0, name.find('.'));
    return name;
}

INSTANTIATE_TEST_SUITE_P(Sources, MediaPlayerPictureAccuracy, testing::ValuesIn(kSources), SourceName);
} // namespace
