// Stands in for a libmpv the engine cannot use: it tells its client API version and has
// no other function. Built as one of the headers' client API, and with
// FAKE_MPV_OTHER_API as one of the major version before it.
#include <mpv/client.h>

extern "C" unsigned long mpv_client_api_version()
{
#ifdef FAKE_MPV_OTHER_API
    return MPV_MAKE_VERSION((MPV_CLIENT_API_VERSION >> 16) - 1, 109);
#else
    return MPV_CLIENT_API_VERSION;
#endif
}
