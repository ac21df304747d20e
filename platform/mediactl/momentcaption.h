// What a pane says over its picture for a moment after a command that moves it: the
// instant it shows and that frame's number, its offset when it has one, the speed when
// it is not 1, and whether it is the pane heard when only some are. Plain C++.
#pragma once

#include <cstdint>
#include <string>

struct MomentCaptionFacts {
    double instant = 0.0;    // seconds into the file
    std::int64_t frame = -1; // of the instant; -1 for a file without frames
    double offset = 0.0;     // seconds
    double speed = 1.0;
    bool heardAlone = false; // it is heard, and some other pane is not
    bool narrow = false;     // on a small pane the hour goes when it is 0
};

std::string MomentCaption(const MomentCaptionFacts& facts);
// h:mm:ss.mmm, to the millisecond below; with a sign when asked.
std::string ClockText(double seconds, bool withHour, bool withSign);
