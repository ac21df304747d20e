// A long random run of bad input through the real main window with the real engine:
// damaged, strange, vanishing and unopenable files dropped anywhere, the panel's
// buttons clicked, playing files deleted. The window must never crash or stall, every
// failure must say what failed, and the memory must come back.
#include "core/drop.h"
#include "main_window_harness.h"
#include "message_boxes.h"
#include "posting.h"
#include "res/resource.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QScreen>
#include <QString>
#include <QTimer>

#include <gtest/gtest.h>

#include <malloc.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <string>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define VIERRO_SOAK_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VIERRO_SOAK_ASAN 1
#endif
#endif
#ifndef VIERRO_SOAK_ASAN
#define VIERRO_SOAK_ASAN 0
#endif

namespace {

namespace fs = std::filesystem;

// Shorter under ASan, whose engine runs several times slower, to stay within minutes.
constexpr int kDefaultActions = VIERRO_SOAK_ASAN ? 1200 : 2000;
constexpr std::int64_t kMaxHeartbeatGapMs = 1000;
constexpr long kMaxRssGrowthKb = 16 * 1024;

std::uint64_t SeedFromEnvironment()
{
    if (const char* text = std::getenv("VIERRO_SOAK_SEED"); text && *text)
        return std::strtoull(text, nullptr, 0);
    return std::random_device{}() ^ (static_cast<std::uint64_t>(std::random_device{}()) << 32);
}

int ActionsFromEnvironment()
{
    if (const char* text = std::getenv("VIERRO_SOAK_ACTIONS"); text && *text)
        return std::max(1, std::atoi(text));
    return kDefaultActions;
}

bool Verbose()
{
    const char* text = std::getenv("VIERRO_SOAK_VERBOSE");
    return text && *text && std::string(text) != "0";
}

long ResidentKb()
{
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// What a message box shows of a path: the bytes read as UTF-8.
std::string AsShown(const std::string& path) { return QString::fromUtf8(path).toStdString(); }

std::string Printable(const std::string& text)
{
    std::string out;
    for (unsigned char c : text) {
        if (c == '\n')
            out += "\\n";
        else if (c < 0x20 || c == 0x7f)
            out += "\\x" + std::to_string(c);
        else
            out += static_cast<char>(c);
    }
    return out;
}

// What a drop of the entry on a pane must end in.
enum class Expect { Loads, Fails, Either };

struct Entry {
    std::string path;
    std::string kind;
    Expect expect;
    bool victim = false;       // a copy the run deletes while it plays and restores later
    bool givenUpLater = false; // it loads, and its engine gives it up a few seconds on
};

class Corpus {
public:
    explicit Corpus(std::uint64_t seed)
        : m_random(seed ^ 0x5eedc0de)
    {
        std::string pattern = (fs::temp_directory_path() / "vierro-soak-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            ADD_FAILURE() << "mkdtemp failed";
        m_root = pattern;
    }
    ~Corpus()
    {
        std::error_code ignored;
        // The unreadable file's folder must be writable for the removal; the file itself
        // is unlinked regardless of its own mode.
        fs::remove_all(m_root, ignored);
    }
    Corpus(const Corpus&) = delete;
    Corpus& operator=(const Corpus&) = delete;

    std::string Path(const std::string& relative) const
    {
        std::string path = m_root + "/" + relative;
        fs::create_directories(fs::path(path).parent_path());
        return path;
    }

    void Build();
    const std::vector<Entry>& entries() const { return m_entries; }
    // Whether the file loads and is given up a while later, its pane emptied meanwhile.
    bool GivenUpLater(const std::string& path) const
    {
        return std::any_of(m_entries.begin(), m_entries.end(),
                           [&](const Entry& entry) { return entry.path == path && entry.givenUpLater; });
    }
    const std::string& LongClip() const { return m_long; }
    // The four clips both memory readings are taken with.
    const std::vector<std::string>& SettleClips() const { return m_settle; }
    void RestoreVictims();
    void SkipFromEnvironment();

private:
    // The corpus, group by group, in the order made (the random bytes and the flipped
    // bits come from the seed's sequence in that order).
    struct Group {
        const char* name;
        void (Corpus::*make)();
    };
    static const Group kGroups[];

    void AddGoodClips();
    void AddHugePictures();
    void AddRandomBytes();
    void AddTruncated();
    void AddFlipped();
    void AddNothingToPlay();
    void AddAwkwardNames();
    void AddVictims();
    void Add(const std::string& path, const std::string& kind, Expect expect)
    {
        m_entries.push_back({path, kind, expect});
    }
    void WriteRandom(const std::string& path, size_t size);
    void Truncate(const std::string& source, const std::string& path, std::uintmax_t length);
    void FlipBytes(const std::string& path, std::uintmax_t from, std::uintmax_t to, int count);
    static void Ffmpeg(const std::string& arguments);

    std::mt19937_64 m_random;
    std::string m_root;
    std::string m_long;
    std::string m_longSource;
    std::vector<std::string> m_settle;
    std::vector<Entry> m_entries;
};

void Corpus::Ffmpeg(const std::string& arguments)
{
    const std::string command = "ffmpeg -hide_banner -loglevel error -nostdin -y " + arguments;
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
}

void Corpus::WriteRandom(const std::string& path, size_t size)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    for (size_t i = 0; i < size; ++i)
        file.put(static_cast<char>(m_random() & 0xff));
}

void Corpus::Truncate(const std::string& source, const std::string& path, std::uintmax_t length)
{
    fs::copy_file(source, path, fs::copy_options::overwrite_existing);
    fs::resize_file(path, std::min(length, fs::file_size(source)));
}

void Corpus::FlipBytes(const std::string& path, std::uintmax_t from, std::uintmax_t to, int count)
{
    std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
    to = std::min(to, fs::file_size(path));
    for (int i = 0; i < count && from < to; ++i) {
        const auto at = static_cast<std::streamoff>(from + m_random() % (to - from));
        file.seekg(at);
        const int byte = file.get();
        file.seekp(at);
        file.put(static_cast<char>(byte ^ (1 << (m_random() % 8))));
    }
}

// Writes a big-endian 16- or 32-bit value at each place the box type occurs, at the
// given offset from the box's start.
void PatchBoxes(const std::string& path, const std::string& type, std::streamoff offset, std::uint32_t value, int bytes)
{
    std::ifstream in(path, std::ios::binary);
    std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    for (size_t at = data.find(type); at != std::string::npos; at = data.find(type, at + 1)) {
        if (at < 4)
            continue;
        const size_t start = at - 4;
        std::uint32_t boxSize = 0;
        for (size_t i = 0; i < 4; ++i)
            boxSize = (boxSize << 8) | static_cast<unsigned char>(data[start + i]);
        // A box, not the same four letters elsewhere (a brand in 'ftyp', say).
        if (boxSize < static_cast<std::uint32_t>(offset + bytes) || boxSize > 4096 || start + boxSize > data.size())
            continue;
        for (int i = 0; i < bytes; ++i)
            data[start + static_cast<size_t>(offset) + static_cast<size_t>(i)] =
                static_cast<char>((value >> (8 * (bytes - 1 - i))) & 0xff);
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << data;
}

std::string DeepJapanese()
{
    std::string path;
    for (int i = 0; i < 10; ++i)
        path += "日本語のとても深いフォルダ" + std::to_string(i) + "/";
    return path + "壊れているかもしれない動画ファイル.mp4";
}

// The good clips, of several sizes, shapes and kinds.
const char* const kGoodClips[] = {"red_320x240.mp4", "blue_640x360.mp4", "green_short.mp4", "anamorphic_352x288.mp4",
                                  "rotated_90.mp4",  "size_change.ts",   "tone.m4a"};

// The clips that damaged copies are made from.
const char* const kDamageSources[] = {"red_320x240.mp4", "blue_640x360.mp4", "size_change.ts", "anamorphic_352x288.mp4",
                                      "tone.m4a"};

// Y4M headers that claim frames far larger than the data after them.
const char* const kY4mSizes[] = {"W60000 H60000", "W8000 H8000", "W1 H60000", "W0 H0"};

// Random bytes of several sizes, under media names and none.
const struct {
    size_t size;
    const char* extension;
} kRandomFiles[] = {{1, ".mp4"}, {7, ".ts"}, {188, ".mkv"}, {4096, ".avi"}, {65536, ""}, {1 << 20, ".m4a"}};

// Names of every awkward kind; each holds a good clip once and a damaged one once.
const std::vector<std::string>& AwkwardNames()
{
    static const std::vector<std::string> names = {
        "with spaces in it.mp4",
        "it's a \"quoted\" clip.mp4",
        "-i --help.mp4",
        "--.mp4",
        "赤い動画.mp4",
        "🎬 clip 🍿.mp4",
        "\xff\xfe not utf-8 \xc3.mp4",
        "100% done.mp4",
        "%s%n%d.mp4",
        "#1 #hash.mp4",
        "what?.mp4",
        "new\nline.mp4",
        "file:not a url.mp4",
        "back\\slash.mp4",
        "tab\there.mp4",
        DeepJapanese(),
    };
    return names;
}

const Corpus::Group Corpus::kGroups[] = {
    {"good clips", &Corpus::AddGoodClips},       {"huge pictures", &Corpus::AddHugePictures},
    {"random bytes", &Corpus::AddRandomBytes},   {"truncated clips", &Corpus::AddTruncated},
    {"flipped bits", &Corpus::AddFlipped},       {"nothing to play", &Corpus::AddNothingToPlay},
    {"awkward names", &Corpus::AddAwkwardNames}, {"victims", &Corpus::AddVictims},
};

void Corpus::Build()
{
    for (const Group& group : kGroups) {
        SCOPED_TRACE(group.name);
        (this->*group.make)();
    }
    RestoreVictims();
    SkipFromEnvironment();
}

void Corpus::AddGoodClips()
{
    for (const char* name : kGoodClips)
        Add(Clip(name), std::string("good ") + name, Expect::Loads);
    m_settle = {Clip("red_320x240.mp4"), Clip("blue_640x360.mp4"), Clip("green_short.mp4"),
                Clip("anamorphic_352x288.mp4")};

    // A clip long enough to be playing whatever the run does meanwhile.
    m_longSource = Clip("long_white_160x120.mp4");
    m_long = Path("probe/long.mp4");
    fs::copy_file(m_longSource, m_long);
    Add(m_long, "good long clip", Expect::Loads);
}

// A frame of 8192 x 8192, really encoded; and headers that claim far more.
void Corpus::AddHugePictures()
{
    const std::string huge = Path("huge_8192.mp4");
    Ffmpeg("-f lavfi -i color=c=purple:s=8192x8192:r=25:d=0.04 -frames:v 1 -c:v libx264 -preset ultrafast "
           "-threads 4 '" +
           huge + "'");
    Add(huge, "one 8192x8192 frame", Expect::Either);
    for (int i = 0; i < 3; ++i) {
        const std::string claims = Path("claims_huge_" + std::to_string(i) + ".mp4");
        fs::copy_file(Clip("red_320x240.mp4"), claims);
        if (i != 1) // the track header's 16.16 width and height
            PatchBoxes(claims, "tkhd", 84, 0x7fff0000u, 4), PatchBoxes(claims, "tkhd", 88, 0x7fff0000u, 4);
        if (i != 0) // the sample entry's width and height
            PatchBoxes(claims, "avc1", 32, 0xffffu, 2), PatchBoxes(claims, "avc1", 34, 0xffffu, 2);
        Add(claims, "mp4 claiming a huge frame " + std::to_string(i), Expect::Either);
    }
    for (const char* size : kY4mSizes) {
        const std::string y4m = Path(std::string("y4m ") + size + ".y4m");
        std::ofstream file(y4m, std::ios::binary);
        file << "YUV4MPEG2 " << size << " F25:1 Ip A1:1 C420jpeg\nFRAME\n" << std::string(100000, '\x80');
        Add(y4m, std::string("y4m header claiming ") + size, Expect::Either);
    }
    Add(Clip("animation_16000x16000.gif"), "GIF whose frames would take gigabytes", Expect::Fails);
    // Loads, and is given up a few seconds later with a message of its own.
    Add(Clip("million_samples.mp4"), "a million one-byte samples", Expect::Loads);
    m_entries.back().givenUpLater = true;
}

void Corpus::AddRandomBytes()
{
    for (const auto& random : kRandomFiles) {
        const std::string path = Path("random_" + std::to_string(random.size) + random.extension);
        WriteRandom(path, random.size);
        Add(path, "random bytes " + std::to_string(random.size), Expect::Either);
    }
}

// Truncated clips at several lengths, from a few bytes to all but the last.
void Corpus::AddTruncated()
{
    for (const char* name : kDamageSources) {
        const std::string source = Clip(name);
        const std::uintmax_t size = fs::file_size(source);
        for (std::uintmax_t length : {std::uintmax_t{8}, std::uintmax_t{100}, std::uintmax_t{2000}, size / 3, size / 2,
                                      size - size / 10, size - 1}) {
            const std::string path = Path("truncated/" + std::to_string(length) + "_" + name);
            Truncate(source, path, length);
            Add(path, "truncated to " + std::to_string(length), Expect::Either);
        }
    }
}

// Bits flipped near the start (the headers) and in the middle (the pictures).
void Corpus::AddFlipped()
{
    for (const char* name : kDamageSources) {
        const std::string source = Clip(name);
        const std::uintmax_t size = fs::file_size(source);
        for (int i = 0; i < 4; ++i) {
            const std::string path = Path("flipped/" + std::to_string(i) + "_" + name);
            fs::copy_file(source, path);
            if (i % 2 == 0)
                FlipBytes(path, 0, 400, 3 + i * 4);
            else
                FlipBytes(path, size / 3, 2 * size / 3, 20 * i);
            Add(path, i % 2 == 0 ? "bits flipped near the start" : "bits flipped in the middle", Expect::Either);
        }
    }
}

void Corpus::AddNothingToPlay()
{
    const std::string empty = Path("zero bytes.mp4");
    std::ofstream(empty).close();
    Add(empty, "zero-byte file", Expect::Fails);
    const std::string folder = Path("a folder.mp4/inside");
    Add(fs::path(folder).parent_path().string(), "folder", Expect::Fails);
    const std::string fifo = Path("a pipe.mp4");
    EXPECT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    Add(fifo, "fifo", Expect::Fails);
    Add(Path("missing/never there.mp4"), "missing file", Expect::Fails);
    const std::string unreadable = Path("unreadable.mp4");
    fs::copy_file(Clip("red_320x240.mp4"), unreadable);
    chmod(unreadable.c_str(), 0);
    // Root reads it anyway.
    Add(unreadable, "unreadable file", geteuid() == 0 ? Expect::Loads : Expect::Fails);
    Add(Clip("text_named.mp4"), "text named .mp4", Expect::Either);
    Add(Clip("playlist.m3u"), "playlist", Expect::Either);
}

// Good clips (red and blue in turn) under the awkward names, and truncated ones.
void Corpus::AddAwkwardNames()
{
    const auto& names = AwkwardNames();
    for (size_t i = 0; i < names.size(); ++i) {
        const std::string path = Path("names/" + names[i]);
        fs::copy_file(Clip(kDamageSources[i % 2]), path);
        Add(path, "awkward name " + std::to_string(i), Expect::Loads);
        const std::string damaged = Path("damaged names/" + names[i]);
        Truncate(Clip(kDamageSources[2]), damaged, 3000 + i * 1000);
        Add(damaged, "truncated under awkward name " + std::to_string(i), Expect::Either);
    }
    EXPECT_GT(Path("names/" + DeepJapanese()).size(), 259u);
}

// Copies of the long clip that the run deletes while they play.
void Corpus::AddVictims()
{
    for (int i = 0; i < 4; ++i) {
        const std::string path = Path("victims/victim " + std::to_string(i) + ".mp4");
        m_entries.push_back({path, "deleted while playing", Expect::Either, true});
    }
}

// Leaves out the entries whose kind holds VIERRO_SOAK_SKIP, to tell which one a fault needs.
void Corpus::SkipFromEnvironment()
{
    const char* text = std::getenv("VIERRO_SOAK_SKIP");
    if (!text || !*text)
        return;
    const std::string skip = text;
    std::erase_if(m_entries, [&](const Entry& e) { return e.kind.find(skip) != std::string::npos; });
}

void Corpus::RestoreVictims()
{
    for (const Entry& entry : m_entries)
        if (entry.victim && !fs::exists(entry.path))
            fs::copy_file(m_longSource, entry.path);
}

CMediaPlayer2& PaneOf(TestableMainWindow& dlg, int i) { return dlg.Pane(i); }

RECT PaneRect(TestableMainWindow& dlg, int pane) { return ClientRectOf(dlg, PaneOf(dlg, pane).m_hWnd); }

// A point of the pane that the pointer can reach, in client coordinates: panes as big
// as a picture that claims thousands of rows reach beyond the screen.
std::optional<QPoint> ReachablePoint(TestableMainWindow& dlg, int pane)
{
    const RECT r = PaneRect(dlg, pane);
    POINT topLeft{r.left, r.top};
    dlg.ClientToScreen(&topLeft);
    const QRect onScreen = QRect(topLeft.x, topLeft.y, r.right - r.left, r.bottom - r.top)
                               .intersected(QGuiApplication::primaryScreen()->geometry());
    if (r.right - r.left < 3 || r.bottom - r.top < 3 || onScreen.width() < 3 || onScreen.height() < 3)
        return std::nullopt;
    const QPoint centre = onScreen.center();
    return QPoint(centre.x() - topLeft.x + r.left, centre.y() - topLeft.y + r.top);
}

// Drops one file on the pane where the pointer can reach it; false if it cannot.
bool DropOnPane(TestableMainWindow& dlg, int pane, const std::string& file)
{
    const std::optional<QPoint> at = ReachablePoint(dlg, pane);
    if (!at)
        return false;
    POINT p{at->x(), at->y()};
    dlg.ClientToScreen(&p);
    QCursor::setPos(p.x, p.y);
    dlg.SendMessage(WM_DROPFILES, reinterpret_cast<WPARAM>(win32layer::CreateDropHandle({file})), 0);
    return true;
}

// The panel's buttons and boxes, clicked as a user does.
const struct {
    int id;
    const char* name;
} kControls[] = {
    {IDC_PLAY, "Play"},          {IDC_STOP, "Stop"},
    {IDC_MUTE, "Mute"},          {IDC_SOUND_ON, "Sound on"},
    {IDC_PAUSE, "Pause"},        {IDC_CONTINUOUS, "Continuous"},
    {IDC_AUTOPLAY, "Auto play"}, {IDC_TOPMOST, "Always on top"},
};

// Where a drop lands beside the panes, from the pane picked and the three before it.
struct Grid {
    RECT pane, r0, r1, r2;
};

const struct {
    const char* where;
    bool ofThePane; // the place is told with the pane's number
    QPoint (*at)(const Grid&);
} kBeside[] = {
    {"the panel", false, [](const Grid& g) { return QPoint(g.r0.left / 2, (g.r0.top + g.r0.bottom) / 2); }},
    {"the gap between the columns", false,
     [](const Grid& g) { return QPoint((g.r0.right + g.r1.left) / 2, (g.r0.top + g.r0.bottom) / 2); }},
    {"the gap between the rows", false,
     [](const Grid& g) {
         return QPoint((g.r2.left + g.r2.right) / 2, (std::max(g.r0.bottom, g.r1.bottom) + g.r2.top) / 2);
     }},
    {"the left edge of pane", true,
     [](const Grid& g) { return QPoint(g.pane.left, (g.pane.top + g.pane.bottom) / 2); }},
    {"the bottom edge of pane", true,
     [](const Grid& g) { return QPoint((g.pane.left + g.pane.right) / 2, g.pane.bottom); }},
};

class Soak {
public:
    Soak(TestableMainWindow& dlg, Corpus& corpus, MessageBoxAnswerer& answerer, std::uint64_t seed)
        : m_dlg(dlg)
        , m_corpus(corpus)
        , m_answerer(answerer)
        , m_random(seed)
    {
    }

    void Run(int actions);

private:
    int Below(int n) { return static_cast<int>(m_random() % static_cast<std::uint64_t>(n)); }
    bool Chance(int percent) { return Below(100) < percent; }

    // Where a drop lands: on a pane, or beside the panes (pane -1).
    struct Spot {
        QPoint at;
        std::string where;
        int pane;
    };

    void Act(int index);
    void Drop();
    std::vector<const Entry*> PickFiles();
    Spot PickSpot();
    bool Reachable(const Spot& spot);
    void CheckDropOutcome(const Spot& spot, const std::vector<std::string>& files, const Entry& first, bool existed,
                          const std::vector<std::string>& before, size_t boxes);
    void ClickControl();
    void TopmostTwice();
    void PauseAWhile();
    void PlayToTheEnds();
    void DeletePlaying();
    void CheckStillPlays();
    long Settle();
    void Note(std::string what);
    void CheckBoxes(size_t from);

    TestableMainWindow& m_dlg;
    Corpus& m_corpus;
    MessageBoxAnswerer& m_answerer;
    std::mt19937_64 m_random;
    std::string m_action = "start";
    bool m_verbose = Verbose();

    QTimer m_heartbeat;
    QElapsedTimer m_clock;
    std::int64_t m_lastBeat = 0;
    std::int64_t m_maxGap = 0;
    std::string m_maxGapAt = "none";
    std::vector<std::string> m_stalls;

    // The run's actions and their shares of a thousand rolls.
    struct Action {
        int upTo;
        void (Soak::*act)();
    };
    static const Action kActions[];
};

const Soak::Action Soak::kActions[] = {
    {600, &Soak::Drop},          {880, &Soak::ClickControl}, {920, &Soak::TopmostTwice},
    {950, &Soak::DeletePlaying}, {995, &Soak::PauseAWhile},  {1000, &Soak::PlayToTheEnds},
};

void Soak::Note(std::string what)
{
    m_action = std::move(what);
    if (m_verbose)
        std::fprintf(stderr, "soak: %s\n", Printable(m_action).c_str());
}

// Every box must say what failed; one that names no file of the run is reported whole.
void Soak::CheckBoxes(size_t from)
{
    const auto& texts = m_answerer.texts();
    for (size_t i = from; i < texts.size(); ++i) {
        const std::string& text = texts[i];
        if (m_verbose)
            std::fprintf(stderr, "soak: message box: %s\n", Printable(text).c_str());
        EXPECT_FALSE(text.empty()) << "an empty message box during " << Printable(m_action);
        bool names = false;
        for (const Entry& entry : m_corpus.entries())
            names = names || text.find(AsShown(entry.path)) != std::string::npos;
        EXPECT_TRUE(names) << "a message box that names no file, during " << Printable(m_action) << ": "
                           << Printable(text);
    }
}

// One file mostly, sometimes a few; the first is the one a pane takes.
std::vector<const Entry*> Soak::PickFiles()
{
    const auto& entries = m_corpus.entries();
    const int count = Chance(85) ? 1 : 2 + Below(3);
    std::vector<const Entry*> picked;
    for (int i = 0; i < count; ++i)
        picked.push_back(&entries[static_cast<size_t>(Below(static_cast<int>(entries.size())))]);
    return picked;
}

// Mostly inside a pane, sometimes on the panel, a gap or an edge.
Soak::Spot Soak::PickSpot()
{
    const int pane = Below(4);
    const RECT r = PaneRect(m_dlg, pane);
    const int spot = Below(100);
    if (spot < 55)
        return {ReachablePoint(m_dlg, pane).value_or(QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2)),
                "the visible middle of pane " + std::to_string(pane), pane};
    if (spot < 80) {
        const int x = r.left + 1 + Below(std::max(1, static_cast<int>(r.right - r.left - 1)));
        const int y = r.top + 1 + Below(std::max(1, static_cast<int>(r.bottom - r.top - 1)));
        return {{x, y}, "inside pane " + std::to_string(pane), pane};
    }
    const auto& beside = kBeside[Below(static_cast<int>(std::size(kBeside)))];
    const Grid grid{r, PaneRect(m_dlg, 0), PaneRect(m_dlg, 1), PaneRect(m_dlg, 2)};
    return {beside.at(grid), beside.ofThePane ? std::string(beside.where) + " " + std::to_string(pane) : beside.where,
            -1};
}

// Puts the pointer on the spot; false if which pane is under it is not for the drop to say.
bool Soak::Reachable(const Spot& spot)
{
    POINT p{spot.at.x(), spot.at.y()};
    m_dlg.ClientToScreen(&p);
    QCursor::setPos(p.x, p.y);
    if (QCursor::pos() != QPoint(p.x, p.y)) {
        // Off the screen (a pane as tall as a picture that claims 60000 rows): the
        // pointer stops at the edge.
        Note(m_action + " (beyond the screen, pointer at the edge)");
        return false;
    }
    if (spot.pane < 0)
        return true;
    const RECT r = PaneRect(m_dlg, spot.pane);
    if (r.right - r.left < 3 || r.bottom - r.top < 3) {
        // A pane one or two pixels across (a picture 1 x 60000) has no point strictly
        // inside it, and only such points take a drop.
        Note(m_action + " (a pane too thin to be hit)");
        return false;
    }
    return true;
}

void Soak::Drop()
{
    const std::vector<const Entry*> picked = PickFiles();
    std::vector<std::string> files;
    for (const Entry* entry : picked)
        files.push_back(entry->path);
    const Entry& first = *picked.front();
    const Spot spot = PickSpot();
    const bool posted = Chance(25);
    Note((posted ? "posted drop of " : "drop of ") + std::to_string(files.size()) + " file(s), first " + first.kind +
         " \"" + first.path + "\", on " + spot.where);

    std::vector<std::string> before;
    for (int i = 0; i < 4; ++i)
        before.push_back(FileName(PaneOf(m_dlg, i)));
    const bool existed = fs::exists(first.path);
    const size_t boxes = m_answerer.texts().size();

    const bool reachable = Reachable(spot);
    HDROP drop = win32layer::CreateDropHandle(files);
    if (posted) {
        PostToWindow(m_dlg.m_hWnd, WM_DROPFILES, reinterpret_cast<WPARAM>(drop), 0);
        EXPECT_TRUE(WaitFor([&] { return !win32layer::IsLiveDrop(drop); }))
            << "the posted drop was never handled: " << m_action;
    } else {
        m_dlg.SendMessage(WM_DROPFILES, reinterpret_cast<WPARAM>(drop), 0);
    }
    EXPECT_FALSE(win32layer::IsLiveDrop(drop)) << "the drop handle outlived its message: " << Printable(m_action);
    // A box shown from the queue after the drop is answered here.
    Pump(10);
    CheckBoxes(boxes);
    if (reachable)
        CheckDropOutcome(spot, files, first, existed, before, boxes);
}

// The pane under the drop took the first file or said why not; no pane with a file
// changed, and an empty one took one of the drop's other files or stayed empty.
void Soak::CheckDropOutcome(const Spot& spot, const std::vector<std::string>& files, const Entry& first, bool existed,
                            const std::vector<std::string>& before, size_t boxes)
{
    bool named = false;
    for (size_t i = boxes; i < m_answerer.texts().size(); ++i)
        named = named || m_answerer.texts()[i].find("\"" + AsShown(first.path) + "\"") != std::string::npos;
    if (spot.pane < 0) {
        EXPECT_FALSE(named) << "a drop beside the panes opened the file: " << Printable(m_action);
        for (int i = 0; i < 4; ++i) {
            const std::string had = before[static_cast<size_t>(i)], has = FileName(PaneOf(m_dlg, i));
            if (!(has.empty() && m_corpus.GivenUpLater(had))) {
                EXPECT_EQ(has, had) << "pane " << i
                                    << " changed after a drop beside the panes: " << Printable(m_action);
            }
        }
        return;
    }
    const int pane = spot.pane;
    const std::string now = FileName(PaneOf(m_dlg, pane));
    if (named) {
        EXPECT_EQ(now, "") << "the pane kept a file it could not open: " << Printable(m_action);
    } else {
        const RECT pr = PaneRect(m_dlg, pane);
        RECT outer;
        GetWindowRect(m_dlg.m_hWnd, &outer);
        EXPECT_EQ(now, first.path) << "no message, yet the file is not loaded: " << Printable(m_action)
                                   << "; pointer at " << spot.at.x() << "," << spot.at.y()
                                   << " in the client area, pane " << pr.left << "," << pr.top << " to " << pr.right
                                   << "," << pr.bottom << ", window " << outer.left << "," << outer.top << " to "
                                   << outer.right << "," << outer.bottom;
    }
    const Expect expect = first.victim ? (existed ? Expect::Loads : Expect::Fails) : first.expect;
    if (expect == Expect::Loads) {
        EXPECT_FALSE(named) << "a playable file was refused: " << Printable(m_action);
    }
    if (expect == Expect::Fails) {
        EXPECT_TRUE(named) << "a file that cannot play gave no message naming it: " << Printable(m_action);
    }
    for (int i = 0; i < 4; ++i) {
        if (i == pane)
            continue;
        const std::string had = before[static_cast<size_t>(i)], has = FileName(PaneOf(m_dlg, i));
        if (has.empty() && m_corpus.GivenUpLater(had))
            continue;
        if (!had.empty() || has.empty()) {
            EXPECT_EQ(has, had) << "pane " << i << " changed after a drop on pane " << pane << ": "
                                << Printable(m_action);
        } else {
            EXPECT_NE(std::find(files.begin() + 1, files.end(), has), files.end())
                << "empty pane " << i << " took a file not of the drop on pane " << pane << ": " << Printable(m_action);
        }
    }
}

void Soak::DeletePlaying()
{
    for (const Entry& entry : m_corpus.entries()) {
        if (!entry.victim || !fs::exists(entry.path))
            continue;
        for (int i = 0; i < 4; ++i) {
            if (FileName(PaneOf(m_dlg, i)) == entry.path) {
                Note("delete \"" + entry.path + "\" held by pane " + std::to_string(i));
                fs::remove(entry.path);
                return;
            }
        }
    }
    Note("restore the deleted clips");
    m_corpus.RestoreVictims();
}

// The window still takes a drop and the engine still plays.
void Soak::CheckStillPlays()
{
    const int pane = Below(4);
    Note("check that pane " + std::to_string(pane) + " plays the long clip");
    const size_t boxes = m_answerer.texts().size();
    if (!DropOnPane(m_dlg, pane, m_corpus.LongClip())) {
        Note("check skipped: pane " + std::to_string(pane) + " is beyond the screen");
        return;
    }
    ASSERT_EQ(FileName(PaneOf(m_dlg, pane)), m_corpus.LongClip());
    EXPECT_EQ(m_answerer.texts().size(), boxes);
    Click(m_dlg, IDC_PLAY);
    const double start = Position(PaneOf(m_dlg, pane));
    EXPECT_TRUE(WaitFor([&] { return Position(PaneOf(m_dlg, pane)) > start + 0.1; }, 10000))
        << "pane " << pane << " does not play; stuck at " << start;
}

void Soak::ClickControl()
{
    const auto& control = kControls[Below(static_cast<int>(std::size(kControls)))];
    Note(std::string("click ") + control.name);
    const size_t boxes = m_answerer.texts().size();
    Click(m_dlg, control.id);
    Pump(2);
    CheckBoxes(boxes);
}

void Soak::TopmostTwice()
{
    Note("always on top twice");
    Click(m_dlg, IDC_TOPMOST);
    Pump(5);
    Click(m_dlg, IDC_TOPMOST);
}

void Soak::PauseAWhile()
{
    const int ms = 20 + Below(300);
    Note("pause " + std::to_string(ms) + " ms");
    const size_t boxes = m_answerer.texts().size();
    Pump(ms);
    CheckBoxes(boxes);
}

void Soak::PlayToTheEnds()
{
    Note("play everything and wait for the ends");
    Click(m_dlg, IDC_PLAY);
    const size_t boxes = m_answerer.texts().size();
    Pump(2200);
    CheckBoxes(boxes);
}

void Soak::Act(int index)
{
    const int roll = Below(1000);
    const Action* action =
        std::find_if(std::begin(kActions), std::end(kActions), [&](const Action& a) { return roll < a.upTo; });
    (this->*action->act)();
    m_action = "after action " + std::to_string(index) + " (" + m_action + ")";
}

// The same four clips on the panes, stopped, the engine's work done: the state both
// memory readings are taken in. Freed heap is handed back first, so a reading counts
// what is held, not what the allocator keeps for later.
long Soak::Settle()
{
    Note("load the same four clips and stop");
    const auto& clips = m_corpus.SettleClips();
    // A pane beyond the screen comes within reach once the panes before it are small.
    for (int round = 0; round < 4; ++round)
        for (int i = 0; i < 4; ++i)
            if (FileName(PaneOf(m_dlg, i)) != clips[static_cast<size_t>(i)])
                DropOnPane(m_dlg, i, clips[static_cast<size_t>(i)]);
    // One too thin to be hit or out of reach still is loaded directly; a drop on any
    // pane then lays the grid out again.
    for (int i = 0; i < 4; ++i) {
        if (FileName(PaneOf(m_dlg, i)) != clips[static_cast<size_t>(i)]) {
            PaneOf(m_dlg, i).SetFileName(clips[static_cast<size_t>(i)].c_str());
            for (int j = 0; j < 4 && !DropOnPane(m_dlg, j, clips[static_cast<size_t>(j)]); ++j) {
            }
        }
    }
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(FileName(PaneOf(m_dlg, i)), clips[static_cast<size_t>(i)]) << "pane " << i;
    Click(m_dlg, IDC_STOP);
    Pump(1500);
    RECT outer;
    GetWindowRect(m_dlg.m_hWnd, &outer);
    std::printf("soak: settled, the window %ld x %ld\n", static_cast<long>(outer.right - outer.left),
                static_cast<long>(outer.bottom - outer.top));
    malloc_trim(0);
    return ResidentKb();
}

void Soak::Run(int actions)
{
    m_clock.start();
    m_lastBeat = m_clock.elapsed();
    m_heartbeat.setTimerType(Qt::PreciseTimer);
    m_heartbeat.setInterval(20);
    QObject::connect(&m_heartbeat, &QTimer::timeout, [this] {
        const std::int64_t now = m_clock.elapsed();
        const std::int64_t gap = now - m_lastBeat;
        m_lastBeat = now;
        if (gap > m_maxGap) {
            m_maxGap = gap;
            m_maxGapAt = m_action;
        }
        if (gap >= kMaxHeartbeatGapMs && m_stalls.size() < 20)
            m_stalls.push_back(std::to_string(gap) + " ms during " + m_action);
    });
    m_heartbeat.start();

    const int warmUp = std::min(actions / 2, std::max(100, actions / 10));
    long rssBefore = 0;
    for (int i = 0; i < actions && !::testing::Test::HasFatalFailure(); ++i) {
        if (i == warmUp)
            rssBefore = Settle();
        if (i > 0 && i % 400 == 0)
            CheckStillPlays();
        Act(i);
    }
    CheckStillPlays();
    const long rssAfter = Settle();
    m_heartbeat.stop();
    const double seconds = static_cast<double>(m_clock.elapsed()) / 1000.0;

    std::printf("soak: %d actions in %.1f s, %zu message boxes; largest heartbeat gap %lld ms, %s\n", actions, seconds,
                m_answerer.texts().size(), static_cast<long long>(m_maxGap), Printable(m_maxGapAt).c_str());
    for (const std::string& stall : m_stalls)
        std::printf("soak: stall of %s\n", Printable(stall).c_str());
    EXPECT_LT(m_maxGap, kMaxHeartbeatGapMs) << "the window stopped answering, longest during " << Printable(m_maxGapAt);
    if (VIERRO_SOAK_ASAN) {
        std::printf("soak: memory not checked under AddressSanitizer (resident %ld -> %ld kB)\n", rssBefore, rssAfter);
    } else {
        std::printf("soak: resident memory %ld kB after the warm-up, %ld kB at the end (%+ld kB)\n", rssBefore,
                    rssAfter, rssAfter - rssBefore);
        EXPECT_LT(rssAfter - rssBefore, kMaxRssGrowthKb)
            << "the memory grew from " << rssBefore << " kB to " << rssAfter << " kB";
    }
    std::fflush(stdout);
}

TEST(Soak, BadInputNeverCrashesStallsOrLeaksAndEveryFailureSaysWhat)
{
    const std::uint64_t seed = SeedFromEnvironment();
    const int actions = ActionsFromEnvironment();
    std::printf("soak: seed %llu (replay with VIERRO_SOAK_SEED=%llu), %d actions\n",
                static_cast<unsigned long long>(seed), static_cast<unsigned long long>(seed), actions);
    std::fflush(stdout);
    RecordProperty("seed", std::to_string(seed));

    Corpus corpus(seed);
    corpus.Build();
    ASSERT_FALSE(HasFailure()) << "the corpus could not be made";
    if (Verbose())
        for (const Entry& entry : corpus.entries())
            std::fprintf(stderr, "soak: corpus %s: \"%s\"\n", entry.kind.c_str(), Printable(entry.path).c_str());

    MessageBoxAnswerer answerer;
    RunMainWindow([&](TestableMainWindow& dlg) {
        Soak soak(dlg, corpus, answerer, seed);
        soak.Run(actions);
    });
}

} // namespace
