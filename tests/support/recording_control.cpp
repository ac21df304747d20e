#include "recording_control.h"

#include "qthost/view.h"
#include "win32/mediaplayer.h"

#include <QWidget>

#include <sstream>

class RecordingControl : public COleControl {
public:
    RecordingControl(RecordingControls& log, int pane, QWidget* parent)
        : m_log(log)
        , m_pane(pane)
        , m_widget(new QWidget(parent))
    {
        m_widget->setAutoFillBackground(true);
    }
    ~RecordingControl() override
    {
        m_log.lifetime.push_back("deleted " + std::to_string(m_pane));
        // The slot is emptied, not erased: pane numbers are indexes into this list, and erasing
        // would shift the later panes.
        if (static_cast<size_t>(m_pane) < m_log.controls.size())
            m_log.controls[static_cast<size_t>(m_pane)] = nullptr;
        delete m_widget;
    }

    win32layer::View* GetControlView() override { return win32layer::AsView(m_widget); }
    void LoadSavedState(const std::vector<std::uint8_t>&) override {}
    void OnClose() override { m_log.lifetime.push_back("closed " + std::to_string(m_pane)); }

    HRESULT Invoke(DISPID dispid, unsigned short flags, const DISPPARAMS& params, COleVariant* result,
                   EXCEPINFO* info) override
    {
        std::ostringstream argument;
        for (const COleVariant& v : params)
            std::visit(
                [&](const auto& value) {
                    // An empty variant has nothing to print. Several arguments run together
                    // without a separator, so 1 and 2 are recorded as "12".
                    if constexpr (!std::is_same_v<std::decay_t<decltype(value)>, std::monostate>)
                        argument << value;
                },
                v.value);
        // Recorded ahead of the failure check, so calls made to fail appear in the log too.
        m_log.calls.push_back({m_pane, dispid, argument.str()});
        if (m_log.failing.count({m_pane, dispid})) {
            if (info)
                info->description = "pane " + std::to_string(m_pane) + " fails dispid " + std::to_string(dispid);
            return DISP_E_EXCEPTION;
        }
        // The pane needs an entry in contentSize; a test with more panes than the default four
        // lengthens it first.
        if (dispid == DISPID_AUTOSIZE && !params.empty() && std::get<bool>(params[0].value))
            m_widget->resize(m_log.contentSize[static_cast<size_t>(m_pane)]);
        // The file name is kept, and answered as a pane that loaded it would.
        if (dispid == 1026 && (flags & DISPATCH_PROPERTYPUT) && !params.empty())
            m_fileName = std::get<std::string>(params[0].value);
        // A get with no prepared answer still succeeds and leaves the result as the caller passed
        // it.
        if ((flags & DISPATCH_PROPERTYGET) && result) {
            if (dispid == 1026)
                *result = COleVariant::FromBSTR(m_fileName);
            else if (m_log.answers.count(dispid))
                *result = m_log.answers.at(dispid);
        }
        return S_OK;
    }

    void Fire(DISPID dispid, const DISPPARAMS& params) { FireEvent(dispid, params); }

private:
    RecordingControls& m_log;
    int m_pane;
    std::string m_fileName;
    QWidget* m_widget;
};

const char* const RecordingControls::kClassId = CLSID_MEDIAPLAYER;

RecordingControls::RecordingControls()
{
    m_previous = AfxRegisterControlClass(kClassId, [this](win32layer::View* parent) {
        // The size before the push is the new pane's number, so the first is 0.
        auto control =
            std::make_unique<RecordingControl>(*this, static_cast<int>(controls.size()), win32layer::AsWidget(parent));
        controls.push_back(control.get());
        return control;
    });
}

RecordingControls::~RecordingControls() { AfxRegisterControlClass(kClassId, std::move(m_previous)); }

void RecordingControls::FireEndOfStream(int pane)
{
    // A deleted pane is null here and fires nothing; a number never created makes at() throw.
    if (RecordingControl* control = controls.at(static_cast<size_t>(pane)))
        control->Fire(3002, {COleVariant::FromI4(0)});
}
