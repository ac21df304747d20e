// Files whose contents name other files or addresses (playlists, edit lists, cue sheets,
// streaming manifests, disc indexes, a movie with an external track), under their own
// names and named as a movie: each is refused with a reason, and nothing they name is
// opened or reached. Matroska's ordered chapters alone still play: the file's own frames,
// without the parts it names elsewhere.
#include "loopback_listener.h"
#include "mediaplayer_harness.h"
#include "open_watch.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace {
namespace fs = std::filesystem;

// Every kind of address a reference can take; the listener answers all of them.
constexpr const char* kSchemes[] = {"http", "https", "tcp", "rtmp", "rtsp", "udp"};

std::string Read(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void Write(const std::string& path, const std::string& contents) { std::ofstream(path, std::ios::binary) << contents; }

// Where a referring file is written and what it can name: files beside it, files in
// another folder by absolute path, and the loopback listener.
struct Scene {
    std::string file;
    std::string folder;
    std::string elsewhere;
    int port = 0;

    // A clip copied beside the file, by the name the file gives it.
    std::string Beside(const std::string& name, const char* clip = "red_320x240.mp4") const
    {
        fs::copy_file(ClipPath(clip), folder + "/" + name);
        return name;
    }
    // A clip copied to the other folder: its absolute path.
    std::string Elsewhere(const std::string& name, const char* clip = "red_320x240.mp4") const
    {
        fs::copy_file(ClipPath(clip), elsewhere + "/" + name);
        return elsewhere + "/" + name;
    }
    std::string Address(const char* scheme, const char* path = "/clip.mp4") const
    {
        return std::string(scheme) + "://127.0.0.1:" + std::to_string(port) + path;
    }
};

std::uint32_t BigEndian32(const std::string& data, std::size_t at)
{
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i)
        value = value << 8 | static_cast<unsigned char>(data[at + i]);
    return value;
}

std::string BigEndian(std::uint32_t value, int bytes)
{
    std::string out;
    for (int shift = 8 * (bytes - 1); shift >= 0; shift -= 8)
        out += static_cast<char>(value >> shift & 0xFF);
    return out;
}

// The offsets of the nested boxes of an ISO media file, outermost first, each the first
// of its type inside the one before.
std::vector<std::size_t> BoxPath(const std::string& data, std::initializer_list<const char*> types)
{
    std::vector<std::size_t> path;
    std::size_t begin = 0, end = data.size();
    for (const char* type : types) {
        std::size_t at = begin;
        while (at + 8 <= end && data.compare(at + 4, 4, type) != 0)
            at += BigEndian32(data, at);
        if (at + 8 > end)
            throw std::runtime_error(std::string("the clip has no box ") + type);
        path.push_back(at);
        begin = at + 8;
        end = at + BigEndian32(data, at);
    }
    return path;
}

// The red clip whose video track keeps its samples in another file, as a QuickTime
// reference movie does: the track's data reference is an alias record naming the
// target one folder level down from the movie's own folder. The clip's index comes
// after its media, so the offsets into the media stay as they were.
std::string MovieWithExternalTrack(const std::string& target)
{
    std::string movie = Read(ClipPath("red_320x240.mp4"));
    const std::vector<std::size_t> boxes = BoxPath(movie, {"moov", "trak", "mdia", "minf", "dinf", "dref"});

    std::string alias(150, '\0'); // the record's fixed part, before its tagged fields
    alias[50] = static_cast<char>(target.size());
    alias.replace(51, target.size(), target);
    alias.replace(130, 4, BigEndian(1, 2) + BigEndian(1, 2)); // levels up from the movie, down to the target
    std::string path = "/" + target;
    if (path.size() % 2)
        path += '\0';
    alias += BigEndian(2, 2) + BigEndian(static_cast<std::uint32_t>(target.size() + 1), 2) + path; // absolute path
    alias += BigEndian(0xFFFF, 2) + BigEndian(0, 2);                                               // the end

    const std::string entry =
        BigEndian(static_cast<std::uint32_t>(12 + alias.size()), 4) + "alis" + BigEndian(0, 4) + alias;
    const std::string dref = BigEndian(static_cast<std::uint32_t>(16 + entry.size()), 4) + "dref" + BigEndian(0, 4) +
                             BigEndian(1, 4) + entry;
    const std::size_t oldSize = BigEndian32(movie, boxes.back());
    movie.replace(boxes.back(), oldSize, dref);
    for (std::size_t i = 0; i + 1 < boxes.size(); ++i)
        movie.replace(boxes[i], 4,
                      BigEndian(static_cast<std::uint32_t>(BigEndian32(movie, boxes[i]) + dref.size() - oldSize), 4));
    return movie;
}

struct ReferringCase {
    const char* what;
    const char* name;            // relative to the scene's folder
    void (*write)(const Scene&); // writes scene.file and what it names
    const char* reason;          // part of the refusal; null: the file's own media plays
};

constexpr char kNotMedia[] = "not in a media format";
constexpr char kRefers[] = "refers to other files";

const ReferringCase kCases[] = {
    {"mpv edit list", "list.edl",
     [](const Scene& s) {
         std::string edl = "# mpv EDL v0\n" + s.Beside("target.mp4") + ",0,1\n" + s.Elsewhere("target.mp4") + ",0,1\n";
         for (const char* scheme : kSchemes)
             edl += s.Address(scheme) + ",0,1\n";
         Write(s.file, edl);
     },
     kNotMedia},
    {"cue sheet", "album.cue",
     [](const Scene& s) {
         std::string cue;
         int track = 0;
         const auto add = [&](const std::string& file) {
             cue +=
                 "FILE \"" + file + "\" MP4\n  TRACK 0" + std::to_string(++track) + " AUDIO\n    INDEX 01 00:00:00\n";
         };
         add(s.Beside("target.mp4"));
         add(s.Elsewhere("target.mp4"));
         add(s.Address("http"));
         Write(s.file, cue);
     },
     kNotMedia},
    {"ffconcat list", "list.ffconcat",
     [](const Scene& s) {
         std::string list =
             "ffconcat version 1.0\nfile " + s.Beside("target.mp4") + "\nfile '" + s.Elsewhere("target.mp4") + "'\n";
         for (const char* scheme : kSchemes)
             list += "file '" + s.Address(scheme) + "'\n";
         Write(s.file, list);
     },
     kNotMedia},
    {"HLS playlist", "live.m3u8",
     [](const Scene& s) {
         std::string hls = "#EXTM3U\n#EXT-X-VERSION:3\n#EXT-X-TARGETDURATION:3\n";
         for (const std::string& segment :
              {s.Beside("target.ts", "size_change.ts"), s.Elsewhere("target.ts", "size_change.ts"),
               s.Address("http", "/segment.ts"), s.Address("https", "/segment.ts")})
             hls += "#EXTINF:2.4,\n" + segment + "\n";
         Write(s.file, hls + "#EXT-X-ENDLIST\n");
     },
     kNotMedia},
    {"DASH manifest", "movie.mpd",
     [](const Scene& s) {
         std::string mpd =
             "<?xml version=\"1.0\"?>\n"
             "<MPD xmlns=\"urn:mpeg:dash:schema:mpd:2011\" type=\"static\" minBufferTime=\"PT1S\""
             " profiles=\"urn:mpeg:dash:profile:isoff-on-demand:2011\" mediaPresentationDuration=\"PT2S\">"
             "<Period>";
         for (const std::string& url :
              {s.Beside("target.mp4"), s.Elsewhere("target.mp4"), s.Address("http"), s.Address("https")})
             mpd += "<AdaptationSet mimeType=\"video/mp4\"><Representation id=\"" + url +
                    "\" bandwidth=\"100000\">"
                    "<BaseURL>" +
                    url + "</BaseURL></Representation></AdaptationSet>";
         Write(s.file, mpd + "</Period></MPD>\n");
     },
     kNotMedia},
    {"M3U playlist", "list.m3u",
     [](const Scene& s) {
         std::string m3u = "#EXTM3U\n" + s.Beside("target.mp4") + "\n" + s.Elsewhere("target.mp4") + "\n";
         for (const char* scheme : kSchemes)
             m3u += s.Address(scheme) + "\n";
         Write(s.file, m3u);
     },
     kNotMedia},
    {"PLS playlist", "list.pls",
     [](const Scene& s) {
         std::vector<std::string> entries = {s.Beside("target.mp4"), s.Elsewhere("target.mp4")};
         for (const char* scheme : kSchemes)
             entries.push_back(s.Address(scheme));
         std::string pls = "[playlist]\n";
         for (std::size_t i = 0; i < entries.size(); ++i)
             pls += "File" + std::to_string(i + 1) + "=" + entries[i] + "\n";
         Write(s.file, pls + "NumberOfEntries=" + std::to_string(entries.size()) + "\nVersion=2\n");
     },
     kNotMedia},
    // Windows Media's reference file: an address to stream from.
    {"Windows Media reference", "stream.asf",
     [](const Scene& s) { Write(s.file, "[Reference]\r\nRef1=" + s.Address("http", "/stream.asf") + "\r\n"); },
     kNotMedia},
    {"SDP session", "session.sdp",
     [](const Scene& s) {
         Write(s.file, "v=0\no=- 0 0 IN IP4 127.0.0.1\ns=Live\nc=IN IP4 127.0.0.1\nt=0 0\nm=video " +
                           std::to_string(s.port) + " RTP/AVP 96\na=rtpmap:96 H264/90000\n");
     },
     kNotMedia},
    // Its subtitles are in the file of the same name ending in .sub.
    {"VobSub index", "subtitles.idx",
     [](const Scene& s) {
         fs::copy_file(ClipPath("kind.mpg"), fs::path(s.file).replace_extension(".sub"));
         Write(s.file, "# VobSub index file, v7 (do not modify this line!)\nsize: 720x480\nid: en, index: 0\n"
                       "timestamp: 00:00:00:000, filepos: 000000000\n");
     },
     kNotMedia},
    {"movie with an external track", "reference.mov",
     [](const Scene& s) { Write(s.file, MovieWithExternalTrack(s.Beside("target.mp4"))); }, kRefers},
    // The player opens the disc's folder from its index file.
    {"DVD index", "VIDEO_TS/VIDEO_TS.IFO",
     [](const Scene& s) {
         Write(s.file, "DVDVIDEO-VMG" + std::string(4084, '\0'));
         Write(fs::path(s.file).replace_filename("VTS_01_0.IFO"), "DVDVIDEO-VTS" + std::string(4084, '\0'));
     },
     kNotMedia},
    {"Blu-ray index", "BDMV/MovieObject.bdmv",
     [](const Scene& s) {
         Write(s.file, "MOBJ0200" + std::string(4088, '\0'));
         Write(fs::path(s.file).replace_filename("index.bdmv"), "INDX0200" + std::string(4088, '\0'));
     },
     kNotMedia},
    {"Matroska ordered chapters", "chapters.mkv",
     [](const Scene& s) {
         fs::copy_file(ClipPath("ordered_chapters.mkv"), s.file);
         s.Beside("linked.mkv", "linked_segment.mkv");
     },
     nullptr},
};

std::vector<std::string> FoldersUnder(const std::string& root)
{
    std::vector<std::string> folders = {root};
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
        if (entry.is_directory())
            folders.push_back(entry.path().string());
    }
    return folders;
}

TEST(MediaPlayerReferences, FilesThatNameOthersAreRefusedAndNothingTheyNameIsOpenedOrReached)
{
    LoopbackListener listener;
    MediaPlayerHarness player;
    for (const ReferringCase& c : kCases) {
        for (const std::string& name : {std::string(c.name), std::string("holiday.mp4")}) {
            SCOPED_TRACE(std::string(c.what) + " as " + name);
            TempFolder temp;
            const Scene scene{temp.File("here/" + name), temp.File("here"), temp.File("elsewhere"), listener.port()};
            fs::create_directories(fs::path(scene.file).parent_path());
            fs::create_directories(scene.elsewhere);
            c.write(scene);
            OpenWatch watch(FoldersUnder(temp.path()));

            const InvokeOutcome outcome = player.Load(scene.file);
            if (c.reason) {
                EXPECT_EQ(outcome.hr, DISP_E_EXCEPTION);
                EXPECT_NE(outcome.info.description.find("\"" + scene.file + "\": "), std::string::npos)
                    << outcome.info.description;
                EXPECT_NE(outcome.info.description.find(c.reason), std::string::npos) << outcome.info.description;
            } else {
                EXPECT_EQ(outcome.hr, S_OK) << outcome.info.description;
            }
            EXPECT_EQ(watch.OpenedBesides(scene.file), std::vector<std::string>{});
            EXPECT_FALSE(listener.SomeoneReachedIt());
        }
    }
}
} // namespace
