// Stands in for the Media Player control's window: the video picture with, below it,
// the optional painted strips (transport with position bar, file name display, status
// bar). Nothing in it is interactive. QWidget, QPainter.
#pragma once

#include <QImage>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>

enum class PlayState { NoFile, Stopped, Paused, Playing };

struct MediaPlayerStrips {
    bool controls = false;
    bool positionBar = false; // shown only inside the controls strip
    bool display = false;
    bool statusBar = false;
};

class MediaPlayerView final : public QWidget {
public:
    explicit MediaPlayerView(QWidget* parent);

    void SetStrips(const MediaPlayerStrips& strips);
    // The height the shown strips take below the picture.
    int StripsHeight() const;
    QSize PictureSize() const;
    // The picture area in the screen's own pixels (at a scale of 2, twice PictureSize):
    // what a frame is drawn at to fill it.
    QSize PicturePixels() const;
    // Told whenever the picture area changes size, with its PicturePixels.
    void SetPictureSizeListener(std::function<void(QSize)> listener);
    // Told once a frame given to SetFrame has been painted, or will not be: the view is
    // hidden, or the frame was cleared or replaced before a paint came.
    void SetFrameShownListener(std::function<void()> listener);

    // Gives the picture area an X window of its own, which the renderer draws into
    // directly; the window's widget. Told the window's id each time Qt makes it (with the
    // main window), and when it has lost its picture.
    QWidget* AddPictureWindow(std::function<void(std::uint32_t)> made, std::function<void()> exposed);
    void RemovePictureWindow();
    bool HasPictureWindow() const { return m_pictureWindow != nullptr; }

    void SetFrame(QImage frame);
    void ClearFrame();
    void SetFileName(QString name);
    void SetPlayState(PlayState state);
    void SetPosition(double seconds, double duration);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void PaintControls(QPainter& painter, QRect strip) const;
    void PaintTextStrip(QPainter& painter, QRect strip, const QString& text) const;
    QString StateText() const;
    void NotifyPictureSize();
    void PlacePictureWindow();
    void NotifyFrameShown();

    MediaPlayerStrips m_strips;
    QWidget* m_pictureWindow = nullptr;
    std::function<void(QSize)> m_pictureSizeListener;
    std::function<void()> m_frameShownListener;
    QImage m_frame;
    bool m_frameUnshown = false;
    QString m_fileName;
    PlayState m_state = PlayState::NoFile;
    double m_position = 0.0;
    double m_duration = 0.0;
};
