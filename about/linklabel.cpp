// The link label's look and feel: fonts, size, colours, the hover underline (a timer
// notices the pointer leaving, as the control gets no message then), the hand cursor
// and the tooltip.
#include "about/linklabel.h"

#include "win32/winbase.h"

#include <string>

// WM_CTLCOLOR and STN_CLICKED go to the parent, whose window reflects them back, so the label
// colours itself and answers its own clicks without code in the dialog.
BEGIN_MESSAGE_MAP(CLinkLabel, CStatic)
    ON_WM_CTLCOLOR_REFLECT()
    ON_WM_SETCURSOR()
    ON_WM_MOUSEMOVE()
    ON_WM_TIMER()
    ON_CONTROL_REFLECT(STN_CLICKED, OnLabelClicked)
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CLinkLabel::~CLinkLabel()
{
    if (m_handCursor)
        DestroyCursor(m_handCursor);
}

void CLinkLabel::PreSubclassWindow()
{
    // Clicks must reach the parent as STN_CLICKED.
    SetWindowLongA(m_hWnd, GWL_STYLE, static_cast<LONG>(GetStyle() | SS_NOTIFY));
    // The caption serves as both the shown text and the address: a click opens it and the tooltip
    // shows it.
    GetWindowText(m_url);

    HGDIOBJ font = reinterpret_cast<HGDIOBJ>(SendMessage(WM_GETFONT));
    if (!font)
        font = GetStockObject(DEFAULT_GUI_FONT);
    if (!font)
        font = GetStockObject(ANSI_VAR_FONT);
    LOGFONT logFont{};
    GetObjectA(font, sizeof logFont, &logFont);
    m_plainFont.CreateFontIndirect(&logFont);
    logFont.lfUnderline = TRUE;
    m_underlinedFont.CreateFontIndirect(&logFont);

    // Measures with m_underlinedFont, so that font must exist by now; the tooltip's rectangle
    // below is taken afterwards, so that it covers the new size.
    FitToText();
    LoadHandCursor();
    ApplyUnderlineMode(UnderlineOnHover);

    m_tooltip.Create(this, 0);
    CRect client;
    GetClientRect(&client);
    m_tooltip.AddTool(this, m_url, &client, 1);

    CStatic::PreSubclassWindow();
}

void CLinkLabel::FitToText()
{
    if (!m_hWnd || !m_fitToText)
        return;
    CRect window, client;
    GetWindowRect(&window);
    GetClientRect(&client);
    ClientToScreen(&client);
    if (CWnd* parent = GetParent()) {
        parent->ScreenToClient(&window);
        parent->ScreenToClient(&client);
    }

    CString text;
    GetWindowText(text);
    CDC* dc = GetDC();
    CFont* oldFont = dc->SelectObject(&m_underlinedFont);
    SIZE extent = dc->GetTextExtent(text, text.GetLength());
    dc->SelectObject(oldFont);
    ReleaseDC(dc);

    // The frame's share is added to the text's: text 120 wide in a window of 204 with a client
    // area of 200 needs 124.
    int needWidth = extent.cx + (window.Width() - client.Width());
    int needHeight = extent.cy + (window.Height() - client.Height());
    DWORD style = GetStyle();
    if (style & SS_CENTERIMAGE) {
        // Half the surplus comes off each side, and a negative half adds: height 20 with 26 needed
        // gives d = -3, so the top moves up 3 and the bottom down 3.
        int d = (window.Height() - needHeight) / 2;
        window.top += d;
        window.bottom -= d;
    } else {
        window.bottom = window.top + needHeight;
    }
    if (style & SS_CENTER) {
        int d = (window.Width() - needWidth) / 2;
        window.left += d;
        window.right -= d;
    } else if (style & SS_RIGHT) {
        window.left = window.right - needWidth;
    } else {
        window.right = window.left + needWidth;
    }
    SetWindowPos(nullptr, window.left, window.top, window.Width(), window.Height(), SWP_NOZORDER);
}

void CLinkLabel::LoadHandCursor()
{
    if (m_handCursor)
        return;
    char path[MAX_PATH];
    GetWindowsDirectoryA(path, MAX_PATH);
    std::string helpFile = std::string(path) + "\\winhlp32.exe";
    HMODULE module = LoadLibraryA(helpFile.c_str());
    if (module) {
        // The loaded cursor belongs to the module, so a copy is kept before the module is freed.
        // Without the module or the cursor, m_handCursor stays null and OnSetCursor sets nothing.
        if (HCURSOR hand = LoadCursorA(module, MAKEINTRESOURCE(106)))
            m_handCursor = CopyIcon(hand);
        FreeLibrary(module);
    }
}

void CLinkLabel::ApplyUnderlineMode(int mode)
{
    if (mode == m_underlineMode)
        return;
    if (m_hWnd) {
        // In hover mode the plain font is the resting one; OnMouseMove and OnTimer swap the fonts
        // from there.
        CFont& font = mode == UnderlineAlways ? m_underlinedFont : m_plainFont;
        SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(static_cast<HFONT>(font)), TRUE);
        Invalidate();
    }
    m_underlineMode = mode;
}

void CLinkLabel::MarkVisited(BOOL visited)
{
    m_visited = visited;
    if (m_hWnd)
        InvalidateRect(nullptr, TRUE);
}

HBRUSH CLinkLabel::CtlColor(CDC* pDC, UINT)
{
    // Hover wins over visited, and visited over the unvisited colour. The transparent mode and
    // null brush leave in place what OnEraseBkgnd painted.
    pDC->SetTextColor(m_pointerInside ? m_hoverColor : m_visited ? m_visitedColor : m_linkColor);
    pDC->SetBkMode(TRANSPARENT);
    return static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
}

void CLinkLabel::OnMouseMove(UINT nFlags, CPoint point)
{
    // OnLabelClicked clears this flag too, so the first move after a click runs the entry again;
    // SetTimer with the same id then merely restarts the running timer.
    if (!m_pointerInside) {
        m_pointerInside = TRUE;
        if (m_underlineMode == UnderlineOnHover)
            SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(static_cast<HFONT>(m_underlinedFont)), TRUE);
        Invalidate();
        SetTimer(m_hoverTimerId, 100, nullptr);
    }
    CStatic::OnMouseMove(nFlags, point);
}

void CLinkLabel::OnTimer(UINT_PTR nIDEvent)
{
    DWORD pos = GetMessagePos();
    // These are screen coordinates, and the short casts keep the sign left of or above the main
    // monitor: 0xFFF6 becomes -10, not 65526.
    CPoint point(static_cast<short>(LOWORD(pos)), static_cast<short>(HIWORD(pos)));
    ScreenToClient(&point);
    CRect client;
    GetClientRect(&client);
    if (!PtInRect(&client, point)) {
        m_pointerInside = FALSE;
        KillTimer(m_hoverTimerId);
        if (m_underlineMode != UnderlineAlways)
            SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(static_cast<HFONT>(m_plainFont)), TRUE);
        // A little below the text too, where the underline was.
        client.bottom += 10;
        InvalidateRect(&client, TRUE);
    }
    CStatic::OnTimer(nIDEvent);
}

BOOL CLinkLabel::OnSetCursor(CWnd*, UINT, UINT)
{
    if (!m_handCursor)
        return FALSE;
    SetCursor(m_handCursor);
    return TRUE;
}

BOOL CLinkLabel::OnEraseBkgnd(CDC* pDC)
{
    CRect client;
    GetClientRect(&client);
    pDC->FillRect(&client, GetSysColorBrush(COLOR_BTNFACE));
    return TRUE;
}

BOOL CLinkLabel::PreTranslateMessage(MSG* pMsg)
{
    // The tooltip learns of the mouse through these relayed messages; the message itself goes on
    // as usual.
    m_tooltip.RelayEvent(pMsg);
    return CStatic::PreTranslateMessage(pMsg);
}

BOOL CLinkLabel::DestroyWindow()
{
    KillTimer(m_hoverTimerId);
    return CStatic::DestroyWindow();
}
