// The application object: runs the main window modally and ends with it.
#pragma once

#include "framework/afxwin.h"

class CQuadPlayerApp : public CWinApp {
public:
    CQuadPlayerApp();
    ~CQuadPlayerApp() override;

    BOOL InitInstance() override;

    DECLARE_MESSAGE_MAP()
};

extern CQuadPlayerApp theApp;
