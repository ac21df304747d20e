/*
 * Keeps one drag's request for its file list from the drag coming in until the drop has its list.
 * DragOverWindow starts the request, DragMayDrop judges by what has come so far, and
 * TakeDroppedList hands the list over at once or leaves a callback for Answered to run. They share
 * the one Drag that Current returns, and assigning {} to it drops both request and callback.
 */
#include "qthost/drag_offer.h"

#include "core/drop.h"

#include <QCoreApplication>
#include <QMimeData>
#include <QWidget>

#include <memory>

namespace {

using win32layer::DragList;

constexpr const char* kUriList = "text/uri-list";

struct Drag {
    std::unique_ptr<win32layer::X11DragData> asking;
    std::function<void(const DragList&)> later; // the drop's, while its list is still coming
};

// The first call needs the application object to exist, since it connects to aboutToQuit then and
// only then.
Drag& Current()
{
    static Drag drag;
    // Gone with the application's event loop, which its reading needs.
    static const bool ends = QObject::connect(qApp, &QCoreApplication::aboutToQuit, [] { drag = {}; });
    (void)ends;
    return drag;
}

bool Offers(const QMimeData* offer) { return offer && offer->hasFormat(kUriList); }

bool NamesLocalFiles(const std::string& list) { return !win32layer::LocalFilesFromUriList(list).empty(); }

DragList Checked(DragList list)
{
    if (list.state == DragList::State::Arrived && list.bytes.empty()) {
        list.state = DragList::State::Failed;
        list.failure = "the program they were dragged from sent no names";
    }
    return list;
}

// The asking has come to an end: the drop waiting for it takes the list.
void Answered()
{
    Drag& drag = Current();
    if (!drag.later)
        return;
    // The list and callback are taken out before the reset destroys them, and the reset precedes
    // the call, so the callback finds no old drag here.
    const DragList list = Checked(drag.asking->List());
    auto later = std::move(drag.later);
    drag = {};
    later(list);
}

// Qt's own read, at the drop, bounded as the layer's.
DragList ReadByQt(const QMimeData* offer)
{
    const QByteArray bytes = offer->data(kUriList);
    DragList list;
    // A list of exactly kLargestList bytes still passes.
    if (static_cast<size_t>(bytes.size()) > win32layer::X11DragData::kLargestList) {
        list.state = DragList::State::Failed;
        list.failure = win32layer::X11DragData::TooLarge();
    } else {
        list.state = DragList::State::Arrived;
        list.bytes.assign(bytes.constData(), static_cast<size_t>(bytes.size()));
    }
    return list;
}

} // namespace

namespace win32layer {

void DragOverWindow(const QWidget* window, const QMimeData* offer, bool entered)
{
    Drag& drag = Current();
    // A move keeps a request whose source goes on; with no request, each move asks again.
    if (!entered && (!drag.asking || !drag.asking->SourceEnded()))
        return;
    drag = {};
    if (Offers(offer))
        drag.asking = X11DragData::Ask(static_cast<std::uint32_t>(window->window()->winId()), Answered);
}

bool DragMayDrop(const QMimeData* offer)
{
    if (!Offers(offer))
        return false;
    const Drag& drag = Current();
    return !drag.asking || drag.asking->List().state != DragList::State::Arrived ||
           NamesLocalFiles(drag.asking->List().bytes);
}

void DragLeft() { Current() = {}; }

std::optional<DragList> TakeDroppedList(const QMimeData* offer, std::function<void(const DragList&)> later)
{
    Drag& drag = Current();
    if (!drag.asking) {
        drag = {};
        return Checked(ReadByQt(offer));
    }
    if (drag.asking->List().state == DragList::State::Coming) {
        // The request stays alive on this path, because Answered reads the list from it.
        drag.later = std::move(later);
        return std::nullopt;
    }
    const DragList list = Checked(drag.asking->List());
    drag = {};
    return list;
}

} // namespace win32layer
