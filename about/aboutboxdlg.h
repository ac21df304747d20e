// The About box: the program's icon, name and version, the maker's notice and the
// home page as a link.
#pragma once

#include "about/linklabel.h"
#include "menukit/newmenu.h"

class CAboutBoxDlg : public CNewDialog {
public:
    CAboutBoxDlg();
    ~CAboutBoxDlg() override;

protected:
    DECLARE_MESSAGE_MAP()

    void DoDataExchange(CDataExchange* pDX) override;

    CLinkLabel m_homePageLink;
};
