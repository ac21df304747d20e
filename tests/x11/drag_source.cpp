// A drag source for the X-server tests, as a file manager is one: a small window at a
// known place that, when pressed, drags the files named on its command line as a
// text/uri-list. The names are taken as raw bytes and percent-encoded byte by byte, so
// names that are not UTF-8 and long names reach the target unchanged.
//
//   drag_source [--at X,Y] [--managed] [--seconds N] [--prefer-move] [--name-from PATH]
//               [--answer yes|never|die] FILE...
//
// --managed makes it an ordinary window that the window manager places and shows (a
// Wayland compositor places every window, and weston keeps an unmanaged X window below
// the others), in place of one that stands at --at by itself; it stays on the screen
// after a drag, for the next.
// --prefer-move offers a move as well as a copy and proposes the move, as a file
// manager does with Shift held. --name-from takes one more name from a file's bytes, for
// names longer than a command line holds. --answer says how a request for the data is
// answered: yes (the default), never (the source stops, as a hung program does) or die
// (it ends).
//
// Prints "ready" once it is on the screen, "dragging" once a drag holds the keys,
// "asked" when the target asks for the data, and "dropped <action>" when the drag ends (0:
// called off with Escape, or refused), and then leaves the screen; exits after N seconds
// (default 60) or on SIGTERM. It outlives its drags: the target reads the data after the
// drop, from the source.
#include <QApplication>
#include <QByteArray>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QWidget>

#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace {

QByteArray UriList(const std::vector<std::string>& files)
{
    static const char hex[] = "0123456789ABCDEF";
    QByteArray list;
    for (const std::string& file : files) {
        list += "file://";
        for (unsigned char c : file) {
            bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                              c == '.' || c == '_' || c == '~' || c == '/';
            if (unreserved) {
                list += static_cast<char>(c);
            } else {
                list += '%';
                list += hex[c >> 4];
                list += hex[c & 0xF];
            }
        }
        list += "\r\n";
    }
    return list;
}

enum class Answer { Yes, Never, Die };

// The data, as the drag source answers for it.
class Offer : public QMimeData {
public:
    explicit Offer(Answer answer)
        : m_answer(answer)
    {
    }

protected:
    QVariant retrieveData(const QString& mimeType, QMetaType type) const override
    {
        std::printf("asked\n");
        std::fflush(stdout);
        switch (m_answer) {
        case Answer::Never:
            for (;;)
                pause();
        case Answer::Die:
            std::_Exit(0);
        case Answer::Yes:
            break;
        }
        return QMimeData::retrieveData(mimeType, type);
    }

private:
    Answer m_answer;
};

class Source : public QWidget {
public:
    Source(std::vector<std::string> files, bool preferMove, bool managed, Answer answer)
        : QWidget(nullptr, managed ? Qt::Window : Qt::Window | Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint)
        , m_files(std::move(files))
        , m_preferMove(preferMove)
        , m_managed(managed)
        , m_answer(answer)
    {
        setWindowTitle("drag source");
        setFixedSize(120, 80);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), QColor(255, 160, 0));
        painter.drawText(rect(), Qt::AlignCenter, QString("drag %1").arg(m_files.size()));
        if (!std::exchange(m_shown, true))
            Say("ready");
    }

    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() != Qt::LeftButton)
            return;
        auto* mime = new Offer(m_answer);
        mime->setData("text/uri-list", UriList(m_files));
        // Kept: the target asks for the data after the drop has ended here.
        auto* drag = new QDrag(this);
        drag->setMimeData(mime);
        // The keys come here while the drag lasts, as a file manager takes them: Escape
        // calls the drag off.
        grabKeyboard();
        Say("dragging");
        Qt::DropAction action =
            m_preferMove ? drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::MoveAction) : drag->exec(Qt::CopyAction);
        releaseKeyboard();
        // Off the screen, so that it covers nothing the test reads; one the window
        // manager placed stays, for the next drag from it.
        if (!m_managed)
            hide();
        Say("dropped " + std::to_string(static_cast<int>(action)));
    }

private:
    static void Say(const std::string& line)
    {
        std::printf("%s\n", line.c_str());
        std::fflush(stdout);
    }

    std::vector<std::string> m_files;
    bool m_preferMove;
    bool m_managed;
    Answer m_answer;
    bool m_shown = false;
};

} // namespace

int main(int argc, char** argv)
{
    std::signal(SIGTERM, [](int) { std::_Exit(0); });
    // Read before Qt sees the arguments: Qt would take names that look like its options.
    int x = 0, y = 0, seconds = 60;
    bool preferMove = false, managed = false;
    Answer answer = Answer::Yes;
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--at") == 0 && i + 1 < argc)
            std::sscanf(argv[++i], "%d,%d", &x, &y);
        else if (std::strcmp(argv[i], "--seconds") == 0 && i + 1 < argc)
            seconds = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "--prefer-move") == 0)
            preferMove = true;
        else if (std::strcmp(argv[i], "--managed") == 0)
            managed = true;
        else if (std::strcmp(argv[i], "--answer") == 0 && i + 1 < argc) {
            const std::string how = argv[++i];
            answer = how == "never" ? Answer::Never : how == "die" ? Answer::Die : Answer::Yes;
        } else if (std::strcmp(argv[i], "--name-from") == 0 && i + 1 < argc) {
            std::ifstream in(argv[++i], std::ios::binary);
            files.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        } else
            files.emplace_back(argv[i]);
    }
    if (files.empty()) {
        std::fprintf(stderr, "usage: drag_source [--at X,Y] [--managed] [--seconds N] [--prefer-move] "
                             "[--name-from PATH] [--answer yes|never|die] FILE...\n");
        return 2;
    }
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    Source source(files, preferMove, managed, answer);
    source.move(x, y);
    source.show();
    QTimer::singleShot(seconds * 1000, &app, &QApplication::quit);
    return app.exec();
}
