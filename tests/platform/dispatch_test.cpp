// The control container: InvokeHelper's typed arguments and results, the dispatch
// exception of a failed call, event sink maps by control id and dispid, and the
// dispatcher that reports an exception leaving a handler and goes on.
#include "framework/afxdisp.h"
#include "framework/afxwin.h"
#include "framework/occ.h"
#include "menukit/newmenu.h"
#include "message_boxes.h"
#include "qthost/host.h"
#include "recording_control.h"
#include "scoped_program_resources.h"

#include <QTimer>

#include <gtest/gtest.h>

namespace {

enum : int { IDD_PANES = 100, IDC_BUTTON = 1000, IDC_PANE0 = 2000, IDC_PANE1, IDC_PANE2, IDC_PANE3 };

// Four controls of the recorded kind, made in the order of their ids, and a button
// with no control behind it.
const ResourceModule& PanesResources()
{
    static const ResourceModule module = [] {
        constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
        DialogTemplate tmpl{};
        tmpl.style = WS_POPUP | WS_VISIBLE | WS_CAPTION | DS_SETFONT;
        tmpl.cx = 200;
        tmpl.cy = 120;
        tmpl.caption = "Panes";
        tmpl.pointSize = 9;
        tmpl.typeface = "MS PGothic";
        tmpl.items = {
            {kChild | BS_PUSHBUTTON, 0, 7, 7, 40, 14, IDC_BUTTON, "BUTTON", "Button"},
            {kChild, 0, 60, 7, 60, 50, IDC_PANE0, RecordingControls::kClassId, ""},
            {kChild, 0, 130, 7, 60, 50, IDC_PANE1, RecordingControls::kClassId, ""},
            {kChild, 0, 60, 63, 60, 50, IDC_PANE2, RecordingControls::kClassId, ""},
            {kChild, 0, 130, 63, 60, 50, IDC_PANE3, RecordingControls::kClassId, ""},
        };
        ResourceModule m;
        m.dialogs[IDD_PANES] = tmpl;
        return m;
    }();
    return module;
}

// A dialog on the panes' template with its own sink map, to watch events arrive.
class SinkDialog : public CNewDialog {
public:
    SinkDialog()
        : CNewDialog(IDD_PANES)
    {
    }
    std::vector<std::pair<int, long>> events;
    std::function<void(SinkDialog&)> body;

protected:
    BOOL OnInitDialog() override
    {
        CNewDialog::OnInitDialog();
        QTimer::singleShot(0, [this] {
            body(*this);
            EndDialog(IDOK);
        });
        return TRUE;
    }
    void OnEnd1(long value) { events.push_back({1, value}); }
    void OnEnd3(long value)
    {
        events.push_back({3, value});
        throw new COleDispatchException("the handler failed");
    }
    DECLARE_EVENTSINK_MAP()
};

BEGIN_EVENTSINK_MAP(SinkDialog, CNewDialog)
    ON_EVENT(SinkDialog, IDC_PANE1, 3002, OnEnd1, VTS_I4)
    ON_EVENT(SinkDialog, IDC_PANE3, 3002, OnEnd3, VTS_I4)
END_EVENTSINK_MAP()

// True when the call throws a framework exception (which is deleted, as a catcher must).
template <class F>
bool ThrowsCException(F&& call)
{
    try {
        call();
    } catch (CException* e) {
        e->Delete();
        return true;
    }
    return false;
}

void RunSinkDialog(SinkDialog& dlg, std::function<void(SinkDialog&)> body)
{
    ScopedProgramResources resources(PanesResources());
    AfxEnableControlContainer();
    dlg.body = std::move(body);
    EXPECT_EQ(dlg.DoModal(), IDOK) << "the dialog did not come up to run the body";
}

TEST(ControlContainer, InvokeHelperPassesTypedArguments)
{
    RecordingControls doubles;
    SinkDialog dlg;
    RunSinkDialog(dlg, [&](SinkDialog& d) {
        CWnd* pane = d.GetDlgItem(IDC_PANE0);
        doubles.calls.clear();
        static BYTE text[] = VTS_BSTR;
        static BYTE number[] = VTS_R8;
        static BYTE flag[] = VTS_BOOL;
        pane->InvokeHelper(1026, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, text, "/tmp/a b.mp4");
        pane->InvokeHelper(1027, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, number, 2.5);
        pane->InvokeHelper(1089, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, flag, TRUE);
        pane->InvokeHelper(2001, DISPATCH_METHOD, VT_EMPTY, nullptr, nullptr);
        EXPECT_EQ(doubles.calls, (std::vector<ControlCall>{
                                     {0, 1026, "/tmp/a b.mp4"}, {0, 1027, "2.5"}, {0, 1089, "1"}, {0, 2001, ""}}));
    });
}

TEST(ControlContainer, AFailedCallThrowsTheControlsDescription)
{
    RecordingControls doubles;
    doubles.failing.insert({0, 2001});
    SinkDialog dlg;
    RunSinkDialog(dlg, [&](SinkDialog& d) {
        CWnd* pane = d.GetDlgItem(IDC_PANE0);
        try {
            pane->InvokeHelper(2001, DISPATCH_METHOD, VT_EMPTY, nullptr, nullptr);
            ADD_FAILURE() << "no exception";
        } catch (CException* e) {
            char text[256];
            EXPECT_TRUE(e->GetErrorMessage(text, sizeof text));
            EXPECT_STREQ(text, "pane 0 fails dispid 2001");
            EXPECT_NE(dynamic_cast<COleDispatchException*>(e), nullptr);
            e->Delete();
        }
        // A window with no control behind it, and arguments that do not match.
        static BYTE flag[] = VTS_BOOL;
        EXPECT_TRUE(ThrowsCException(
            [&] { d.GetDlgItem(IDC_BUTTON)->InvokeHelper(2001, DISPATCH_METHOD, VT_EMPTY, nullptr, nullptr); }));
        EXPECT_TRUE(
            ThrowsCException([&] { pane->InvokeHelper(1089, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, flag, "text"); }));
        EXPECT_TRUE(ThrowsCException([&] { pane->InvokeHelper(1089, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, flag); }));
    });
}

TEST(ControlContainer, EventsReachTheSinkMapEntryOfTheirControl)
{
    RecordingControls doubles;
    MessageBoxAnswerer answerer;
    SinkDialog dlg;
    RunSinkDialog(dlg, [&](SinkDialog&) {
        doubles.FireEndOfStream(0); // no entry: nothing
        doubles.FireEndOfStream(1);
        doubles.FireEndOfStream(3); // the handler throws: reported, and the program goes on
        doubles.FireEndOfStream(1);
    });
    EXPECT_EQ(dlg.events, (std::vector<std::pair<int, long>>{{1, 0}, {3, 0}, {1, 0}}));
    EXPECT_EQ(answerer.texts(), (std::vector<std::string>{"the handler failed"}));
}

// What takes a while to stop (a pane's drawing) stops in every control at once.
TEST(ControlContainer, EveryControlOfAClosedDialogIsLetGoBeforeAnyIsDeleted)
{
    RecordingControls doubles;
    SinkDialog dlg;
    RunSinkDialog(dlg, [](SinkDialog&) {});
    EXPECT_EQ(doubles.lifetime, (std::vector<std::string>{"closed 0", "closed 1", "closed 2", "closed 3", "deleted 0",
                                                          "deleted 1", "deleted 2", "deleted 3"}));
}

TEST(ControlContainer, WithoutTheContainerTheDialogIsNotCreated)
{
    // A template with an ActiveX control needs the container; tests enable it, so try a
    // class id nobody registered.
    DialogTemplate tmpl{true,
                        WS_POPUP | WS_CAPTION,
                        0,
                        0,
                        0,
                        50,
                        50,
                        "x",
                        9,
                        0,
                        0,
                        1,
                        "IPAPGothic",
                        {{WS_CHILD | WS_VISIBLE, 0, 0, 0, 10, 10, 5, "{00000000-0000-0000-0000-000000000000}", ""}}};
    EXPECT_EQ(win32layer::CreateDialogFromTemplate(tmpl, nullptr, AfxDialogControlFactory(nullptr), 0), nullptr);
}

} // namespace
