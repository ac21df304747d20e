// The main window's template, members, initialisation and window-level handlers.
#include "playerwall/quadplayerdlg.h"

#include "about/aboutboxdlg.h"
#include "framework/afxdisp.h"
#include "res/resource.h"

// Builds the main window from its template, binds the four pane members to their controls and
// routes commands to the handlers. The base OnInitDialog runs the data exchange, so the pane
// settings and LayoutPanes have to come after it. Keys pass through PreTranslateMessage, which
// turns them into the commands that the message map hands on. The window ends only through
// SC_CLOSE in OnSysCommand.
CQuadPlayerDlg::CQuadPlayerDlg(CWnd* pParent)
    : CNewDialog(IDD_MAIN, pParent)
    , m_wheelTurned(0)
{
    // The group's 16 x 16 image, used as both the big and the small window icon.
    m_hIcon = LoadImageA(AfxGetInstanceHandle(), MAKEINTRESOURCE(IDR_MAINICON), IMAGE_ICON, 16, 16, 0);
    // Null when the table cannot be loaded; PreTranslateMessage then leaves every key to the base
    // class.
    m_hAccel = LoadAcceleratorsA(AfxGetInstanceHandle(), MAKEINTRESOURCE(IDR_MAINACCEL));
}

CQuadPlayerDlg::~CQuadPlayerDlg() = default;

void CQuadPlayerDlg::DoDataExchange(CDataExchange* pDX)
{
    CNewDialog::DoDataExchange(pDX);
    // Once attached, GetDlgItem returns these very members. The casts to CMediaPlayer2 in
    // LayoutPanes and PaneAt, and the comparisons of pane addresses, rest on that.
    DDX_Control(pDX, IDC_PANE0, m_pane0);
    DDX_Control(pDX, IDC_PANE1, m_pane1);
    DDX_Control(pDX, IDC_PANE2, m_pane2);
    DDX_Control(pDX, IDC_PANE3, m_pane3);
}

// The range handlers subtract the first id of their range to index a table, so ids and tables must
// keep the same order: ID_SEEK_BACK_60 is 32775, less 32771 gives index 4, which is -60 seconds.
BEGIN_MESSAGE_MAP(CQuadPlayerDlg, CNewDialog)
    ON_WM_SYSCOMMAND()
    ON_WM_PAINT()
    ON_WM_QUERYDRAGICON()
    ON_BN_CLICKED(IDC_PLAY, OnPlay)
    ON_BN_CLICKED(IDC_STOP, OnStop)
    ON_BN_CLICKED(IDC_PAUSE, OnPause)
    ON_WM_DROPFILES()
    ON_BN_CLICKED(IDC_MUTE, OnMute)
    ON_BN_CLICKED(IDC_SOUND_ON, OnSoundOn)
    ON_BN_CLICKED(IDC_TOPMOST, OnTopmost)
    ON_COMMAND_RANGE(ID_SEEK_BACK_1, ID_SEEK_FORWARD_60, OnSeek)
    ON_COMMAND_RANGE(ID_STEP_BACK, ID_STEP_FORWARD, OnStep)
    ON_COMMAND_RANGE(ID_SPEED_SLOWER, ID_SPEED_NORMAL, OnSpeed)
    ON_COMMAND_RANGE(ID_HEAR_ALL, ID_HEAR_PANE3, OnHear)
    ON_COMMAND_RANGE(ID_SHIFT_BACK_FRAME, ID_SHIFT_FORWARD_1, OnShiftPane)
    ON_COMMAND(ID_CLEAR_OFFSETS, OnClearOffsets)
    ON_WM_MOUSEWHEEL()
END_MESSAGE_MAP()

BOOL CQuadPlayerDlg::OnInitDialog()
{
    CNewDialog::OnInitDialog();

    CMenu* pSysMenu = GetSystemMenu(FALSE);
    if (pSysMenu) {
        CString strAboutMenu;
        strAboutMenu.LoadString(IDS_ABOUT_ITEM);
        // With no text loaded, neither the separator nor the entry is added.
        if (!strAboutMenu.IsEmpty()) {
            pSysMenu->AppendMenu(MF_SEPARATOR);
            pSysMenu->AppendMenu(MF_STRING, IDM_ABOUT, strAboutMenu);
        }
    }

    SetIcon(m_hIcon, TRUE);
    SetIcon(m_hIcon, FALSE);

    m_pane0.SetProperty1017(FALSE);
    m_pane1.SetProperty1017(FALSE);
    m_pane2.SetProperty1017(FALSE);
    m_pane3.SetProperty1017(FALSE);

    m_pane0.SetProperty1108(FALSE);
    m_pane1.SetProperty1108(FALSE);
    m_pane2.SetProperty1108(FALSE);
    m_pane3.SetProperty1108(FALSE);

    m_pane0.SetProperty1021(FALSE);
    m_pane1.SetProperty1021(FALSE);
    m_pane2.SetProperty1021(FALSE);
    m_pane3.SetProperty1021(FALSE);

    // The template saves the panes with auto size off; LayoutPanes turns it on before it measures
    // them.
    LayoutPanes();
    return TRUE;
}

// Enter and Escape leave the window open: only the Close command ends it.
void CQuadPlayerDlg::OnOK() {}

void CQuadPlayerDlg::OnCancel() {}

BOOL CQuadPlayerDlg::PreTranslateMessage(MSG* pMsg)
{
    // The keys that move through the clips come before the dialog's own keys.
    if (m_hAccel && TranslateAcceleratorA(m_hWnd, m_hAccel, pMsg))
        return TRUE;
    return CNewDialog::PreTranslateMessage(pMsg);
}

void CQuadPlayerDlg::OnSysCommand(UINT nID, LPARAM lParam)
{
    // The system uses the low four bits of a system command itself, so they are masked off: 0x0010
    // to 0x001F all open the box, while 0x0020 goes on to the next tests.
    if ((nID & 0xFFF0) == IDM_ABOUT) {
        CAboutBoxDlg dlgAbout;
        dlgAbout.DoModal();
    } else if ((nID & 0xFFF0) == SC_CLOSE) {
        // Ends the dialog directly, because OnOK and OnCancel are empty and would leave it open.
        EndDialog(IDOK);
    } else {
        CNewDialog::OnSysCommand(nID, lParam);
    }
}

void CQuadPlayerDlg::OnPaint()
{
    if (IsIconic()) {
        CPaintDC dc(this);
        SendMessage(WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc.GetSafeHdc()), 0);

        int cxIcon = GetSystemMetrics(SM_CXICON);
        int cyIcon = GetSystemMetrics(SM_CYICON);
        CRect rect;
        GetClientRect(&rect);
        // The added 1 rounds an odd remainder up: a width of 37 with a 32 pixel icon gives 3, not
        // 2.
        int x = (rect.Width() - cxIcon + 1) / 2;
        int y = (rect.Height() - cyIcon + 1) / 2;

        dc.DrawIcon(x, y, m_hIcon);
    } else {
        CNewDialog::OnPaint();
    }
}

HCURSOR CQuadPlayerDlg::OnQueryDragIcon() { return static_cast<HCURSOR>(m_hIcon); }
