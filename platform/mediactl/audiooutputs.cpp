// The audio outputs an engine may try (the sound servers' sockets).
#include "mediactl/audiooutputs.h"

#include "mediactl/soundservers.h"

std::string AudioOutputList()
{
    std::string outputs;
    if (PipeWireServerIsThere())
        outputs += "pipewire,";
    if (PulseServerIsThere())
        outputs += "pulse,";
    return outputs + "alsa,null";
}
