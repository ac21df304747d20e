// The About box; OK, Enter, Escape and the close box end it as any dialog ends.
#include "about/aboutboxdlg.h"

#include "res/resource.h"

CAboutBoxDlg::CAboutBoxDlg()
    : CNewDialog(IDD_ABOUT, nullptr)
{
}

CAboutBoxDlg::~CAboutBoxDlg() = default;

BEGIN_MESSAGE_MAP(CAboutBoxDlg, CNewDialog)
END_MESSAGE_MAP()

void CAboutBoxDlg::DoDataExchange(CDataExchange* pDX)
{
    CNewDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_HOMEPAGE_LINK, m_homePageLink);
}
