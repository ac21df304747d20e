// One pane's place on the moment line that the panes of a window keep together: the
// moment it stands at or plays from, its offset against the other panes, and which
// instant of its file, and which frame, a moment gives it. Plain C++: no Qt, no libmpv.
#pragma once

#include <cstdint>

// What a pane knows of the timing of its file.
struct ClipTiming {
    double frameRate = 0.0; // of its picture, frames a second; 0 when the file does not say
    double duration = 0.0;  // seconds; 0 when not known
    bool image = false;     // its picture is an image: one without a length is a still,
                            // shown whatever the moment
};

class PaneTimeline {
public:
    // Where a moment lies against the file: before its start (its offset puts the start
    // after the moment), within it, or at or after its last frame.
    enum class Place { Before, Within, After };

    PaneTimeline() = default;
    // A new file: at moment 0, with no offset, standing.
    explicit PaneTimeline(ClipTiming clip);

    const ClipTiming& Clip() const { return m_clip; }
    // The engine tells a file's length once it knows it.
    void SetDuration(double seconds) { m_clip.duration = seconds; }
    // The file's frames turned out not to keep to its frame rate (a variable rate): it
    // has no grid of frames, and its frames are the engine's to find.
    void MarkVariable() { m_variable = true; }
    bool Variable() const { return m_variable; }

    // The pane's moment when the line is at linePosition: a playing pane goes on with the
    // line, a standing one stays where it stands.
    double MomentAt(double linePosition) const;
    bool Playing() const { return m_playing; }
    // Plays on from the moment it stands at, which it has when the line is at linePosition.
    void Play(double linePosition);
    // Stands at the moment it has reached when the line is at linePosition.
    void Stand(double linePosition);
    // Stands at another moment.
    void StandAt(double moment);
    // Playing: the line's position at which the pane is at a moment.
    double LinePositionOf(double moment) const { return m_lineAtZero + moment; }

    // The file is this far ahead of the moment (behind when negative).
    double Offset() const { return m_offset; }
    void SetOffset(double seconds) { m_offset = seconds; }

    Place PlaceOf(double moment) const;
    // The instant of the file a moment shows: the moment and the offset, kept to the
    // file's first and last frames.
    double InstantAt(double moment) const;
    // The moment at which the file is at an instant.
    double MomentOf(double instant) const { return instant - m_offset; }

    // Frames follow each other every FrameDuration from the file's start; without a
    // frame rate (or with a variable one) an instant is its own frame's start.
    double FrameDuration() const;
    double FrameStart(double instant) const;
    std::int64_t FrameNumber(double instant) const;
    double LastFrameStart() const;

private:
    bool Still() const { return m_clip.image && !(m_clip.duration > 0); }

    ClipTiming m_clip;
    bool m_variable = false;
    double m_offset = 0.0;
    bool m_playing = false;
    // Standing: the moment. Playing: the line's position at the pane's moment 0.
    double m_standsAt = 0.0;
    double m_lineAtZero = 0.0;
};
