// Loading a file by dropping it on a pane.
#include "playerwall/quadplayerdlg.h"

#include "res/resource.h"

#include <string>

void CQuadPlayerDlg::OnDropFiles(HDROP hDropInfo)
{
    CPoint point;
    GetCursorPos(&point);
    ScreenToClient(&point);

    // The name is read whole: paths of more than 259 bytes are ordinary here (deep
    // folders, Japanese names at three bytes a character), and a cut name is a wrong file.
    UINT length = DragQueryFileA(hDropInfo, 0, nullptr, 0);
    std::string path(length + 1, '\0');
    DragQueryFileA(hDropInfo, 0, path.data(), length + 1);
    path.resize(length);
    DragFinish(hDropInfo);

    for (int i = 0; i < 4; i++) {
        CMediaPlayer2* pane = static_cast<CMediaPlayer2*>(GetDlgItem(IDC_PANE0 + i));
        CRect rc;
        pane->GetWindowRect(&rc);
        ScreenToClient(&rc);
        if (rc.left < point.x && point.x < rc.right && rc.top < point.y && point.y < rc.bottom) {
            pane->SetFileName(path.c_str());
            LayoutPanes();
            if (IsDlgButtonChecked(IDC_AUTOPLAY))
                pane->Play();
            break;
        }
    }

    CNewDialog::OnDropFiles(hDropInfo);
}
