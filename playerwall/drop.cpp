// Loading files by dropping them on a pane: the first where it was dropped, the others
// into the empty panes in order.
#include "playerwall/quadplayerdlg.h"

#include "res/resource.h"

#include <string>
#include <vector>

namespace {
// The name is read whole: paths of more than 259 bytes are ordinary here (deep folders,
// Japanese names at three bytes a character), and a cut name is a wrong file.
std::string DroppedFile(HDROP hDropInfo, UINT index)
{
    UINT length = DragQueryFileA(hDropInfo, index, nullptr, 0);
    std::string path(length + 1, '\0');
    DragQueryFileA(hDropInfo, index, path.data(), length + 1);
    path.resize(length);
    return path;
}
} // namespace

void CQuadPlayerDlg::OnDropFiles(HDROP hDropInfo)
{
    CPoint point;
    GetCursorPos(&point);
    ScreenToClient(&point);

    std::vector<std::string> paths;
    const UINT count = DragQueryFileA(hDropInfo, 0xFFFFFFFF, nullptr, 0);
    for (UINT i = 0; i < count; i++)
        paths.push_back(DroppedFile(hDropInfo, i));
    DragFinish(hDropInfo);

    if (CMediaPlayer2* pane = PaneAt(point); pane && !paths.empty()) {
        if (paths.size() == 1) {
            LoadDroppedFile(*pane, paths[0]);
        } else {
            // Each file of several has its own say: one that fails does not keep the
            // others out.
            LoadDroppedFileGuarded(*pane, paths[0]);
            LoadIntoEmptyPanes(pane, {paths.begin() + 1, paths.end()});
        }
    }

    CNewDialog::OnDropFiles(hDropInfo);
}

void CQuadPlayerDlg::LoadDroppedFile(CMediaPlayer2& pane, const std::string& path)
{
    pane.SetFileName(path.c_str());
    LayoutPanes();
    if (IsDlgButtonChecked(IDC_AUTOPLAY))
        pane.Play();
}

void CQuadPlayerDlg::LoadDroppedFileGuarded(CMediaPlayer2& pane, const std::string& path)
{
    try {
        LoadDroppedFile(pane, path);
    } catch (CException* e) {
        e->ReportError();
        e->Delete();
    }
}

void CQuadPlayerDlg::LoadIntoEmptyPanes(const CMediaPlayer2* dropped, const std::vector<std::string>& paths)
{
    size_t next = 0;
    for (CMediaPlayer2* pane : {&m_pane0, &m_pane1, &m_pane2, &m_pane3})
        if (next < paths.size() && pane != dropped && pane->GetFileName().IsEmpty())
            LoadDroppedFileGuarded(*pane, paths[next++]);
    if (next == paths.size())
        return;
    std::string left = "No pane is empty for these files, which were not loaded:\n";
    for (; next < paths.size(); next++)
        left += "\n" + paths[next];
    AfxMessageBox(left.c_str(), MB_ICONEXCLAMATION);
}

CMediaPlayer2* CQuadPlayerDlg::PaneAt(CPoint point)
{
    for (int i = 0; i < 4; i++) {
        CMediaPlayer2* pane = static_cast<CMediaPlayer2*>(GetDlgItem(IDC_PANE0 + i));
        CRect rc;
        pane->GetWindowRect(&rc);
        ScreenToClient(&rc);
        if (rc.left < point.x && point.x < rc.right && rc.top < point.y && point.y < rc.bottom)
            return pane;
    }
    return nullptr;
}
