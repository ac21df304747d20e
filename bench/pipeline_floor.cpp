// The floor of the whole pipeline on this display, for the benchmark (run_bench.py): one
// clip, its pictures and its sound decoded on one thread as fast as they come, each
// picture converted to bgr0 as Vierro's engine converts it (FFmpeg's scaler at 1:1 in
// its fast mode, mpv's sws-fast without zimg) straight into memory shared with the X
// server, and copied by the server into a window of the picture's size, the copy waited
// for before the next picture is converted, as a pane does. What Vierro spends beyond
// this (playing in time, the player's work around each frame, the UI) is its own.
// Prints frames=N, the pictures it showed. With --decode-only the same decoding loop
// and nothing else (no conversion, no window): what the pictures' conversion and copy
// cost is the difference, taken from one program.
// Usage: pipeline_floor CLIP X Y   (under $DISPLAY; the window's top left at X,Y)
//        pipeline_floor --decode-only CLIP
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

#include <xcb/shm.h>
#include <xcb/xcb.h>

#include <sys/ipc.h>
#include <sys/shm.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>

namespace {

constexpr std::size_t kAlignment = 64;
constexpr std::uint8_t kDepth = 24;

[[noreturn]] void Fail(const std::string& why)
{
    std::fprintf(stderr, "pipeline_floor: %s\n", why.c_str());
    std::exit(1);
}

// A decoder of the stream that decodes on the calling thread alone.
AVCodecContext* OpenDecoder(const AVStream* stream)
{
    const AVCodec* codec = avcodec_find_decoder(stream->codecpar->codec_id);
    AVCodecContext* context = codec ? avcodec_alloc_context3(codec) : nullptr;
    if (!context || avcodec_parameters_to_context(context, stream->codecpar) < 0)
        Fail("no decoder for a stream");
    context->thread_count = 1;
    if (avcodec_open2(context, codec, nullptr) < 0)
        Fail("cannot open a decoder");
    return context;
}

// A window of the picture's size at x, y, on the screen once this returns.
class Window {
public:
    Window(int x, int y, int width, int height)
        : m_connection(xcb_connect(nullptr, nullptr))
        , m_width(width)
        , m_height(height)
        , m_stride((static_cast<std::size_t>(width) * 4 + kAlignment - 1) / kAlignment * kAlignment)
    {
        if (xcb_connection_has_error(m_connection))
            Fail("cannot reach the X server");
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
        m_window = xcb_generate_id(m_connection);
        const std::uint32_t values[] = {1, XCB_EVENT_MASK_EXPOSURE};
        xcb_create_window(m_connection, kDepth, m_window, screen->root, static_cast<std::int16_t>(x),
                          static_cast<std::int16_t>(y), static_cast<std::uint16_t>(width),
                          static_cast<std::uint16_t>(height), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
                          XCB_CW_OVERRIDE_REDIRECT | XCB_CW_EVENT_MASK, values);
        m_gc = xcb_generate_id(m_connection);
        const std::uint32_t noExposures = 0;
        xcb_create_gc(m_connection, m_gc, m_window, XCB_GC_GRAPHICS_EXPOSURES, &noExposures);
        xcb_map_window(m_connection, m_window);
        xcb_flush(m_connection);
        while (xcb_generic_event_t* event = xcb_wait_for_event(m_connection)) {
            const bool exposed = (event->response_type & 0x7f) == XCB_EXPOSE;
            std::free(event);
            if (exposed)
                break;
        }
        Attach();
    }

    std::uint8_t* Pixels() const { return m_pixels; }
    int Stride() const { return static_cast<int>(m_stride); }

    // Has the server copy the picture into the window, and waits until it has.
    void Show()
    {
        xcb_shm_put_image(m_connection, m_window, m_gc, static_cast<std::uint16_t>(m_stride / 4),
                          static_cast<std::uint16_t>(m_height), 0, 0, static_cast<std::uint16_t>(m_width),
                          static_cast<std::uint16_t>(m_height), 0, 0, kDepth, XCB_IMAGE_FORMAT_Z_PIXMAP, 0, m_segment,
                          0);
        std::free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
        if (xcb_connection_has_error(m_connection))
            Fail("the connection to the X server broke");
    }

private:
    void Attach()
    {
        const int id = shmget(IPC_PRIVATE, m_stride * static_cast<std::size_t>(m_height), IPC_CREAT | 0600);
        m_pixels = id < 0 ? nullptr : static_cast<std::uint8_t*>(shmat(id, nullptr, 0));
        if (!m_pixels || m_pixels == reinterpret_cast<std::uint8_t*>(-1))
            Fail("cannot make the shared memory");
        m_segment = xcb_generate_id(m_connection);
        xcb_generic_error_t* error =
            xcb_request_check(m_connection, xcb_shm_attach_checked(m_connection, m_segment, id, /*read_only=*/1));
        shmctl(id, IPC_RMID, nullptr);
        if (error)
            Fail("the X server does not share memory with us");
    }

    xcb_connection_t* m_connection;
    int m_width, m_height;
    std::size_t m_stride;
    std::uint32_t m_window = 0, m_gc = 0, m_segment = 0;
    std::uint8_t* m_pixels = nullptr;
};

// The conversion of one decoded picture into the window's memory.
class Converter {
public:
    void Convert(const AVFrame* frame, Window& window)
    {
        m_context =
            sws_getCachedContext(m_context, frame->width, frame->height, static_cast<AVPixelFormat>(frame->format),
                                 frame->width, frame->height, AV_PIX_FMT_BGR0, SWS_BICUBIC, nullptr, nullptr, nullptr);
        if (!m_context)
            Fail("the scaler does not convert this picture");
        // The file's colour matrix, from its limited range to the screen's full one.
        const int* matrix = sws_getCoefficients(frame->colorspace == AVCOL_SPC_BT709 ? SWS_CS_ITU709 : SWS_CS_DEFAULT);
        sws_setColorspaceDetails(m_context, matrix, frame->color_range == AVCOL_RANGE_JPEG, matrix, 1, 0, 1 << 16,
                                 1 << 16);
        std::uint8_t* planes[4] = {window.Pixels()};
        const int strides[4] = {window.Stride()};
        sws_scale(m_context, frame->data, frame->linesize, 0, frame->height, planes, strides);
    }

private:
    SwsContext* m_context = nullptr;
};

} // namespace

int main(int argc, char** argv)
{
    const bool decodeOnly = argc == 3 && std::string(argv[1]) == "--decode-only";
    if (argc != 4 && !decodeOnly)
        Fail("usage: pipeline_floor CLIP X Y | pipeline_floor --decode-only CLIP");
    if (decodeOnly)
        ++argv;
    AVFormatContext* format = nullptr;
    if (avformat_open_input(&format, argv[1], nullptr, nullptr) < 0 || avformat_find_stream_info(format, nullptr) < 0)
        Fail(std::string("cannot open ") + argv[1]);
    const int video = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (video < 0)
        Fail("the clip has no picture");
    std::map<int, AVCodecContext*> decoders;
    for (int stream : {video, av_find_best_stream(format, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0)})
        if (stream >= 0)
            decoders[stream] = OpenDecoder(format->streams[stream]);
    const AVCodecParameters* picture = format->streams[video]->codecpar;
    std::optional<Window> window;
    if (!decodeOnly)
        window.emplace(std::atoi(argv[2]), std::atoi(argv[3]), picture->width, picture->height);
    Converter converter;
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    long shown = 0;
    const auto take = [&](int stream, const AVPacket* sent) {
        if (avcodec_send_packet(decoders[stream], sent) < 0)
            Fail("a packet does not decode");
        while (avcodec_receive_frame(decoders[stream], frame) >= 0) {
            if (stream == video && window) {
                converter.Convert(frame, *window);
                window->Show();
            }
            shown += stream == video;
            av_frame_unref(frame);
        }
    };
    while (av_read_frame(format, packet) >= 0) {
        if (decoders.count(packet->stream_index))
            take(packet->stream_index, packet);
        av_packet_unref(packet);
    }
    for (const auto& [stream, decoder] : decoders)
        take(stream, nullptr);
    std::printf("frames=%ld\n", shown);
    return 0;
}
