// CWnd's visibility, enabled state, styles, icons, font, region, system menu and timers.
#include "platform/afx/cwnd.h"

#include "platform/afx/cmenu.h"

#include "gdi_internal.h"
#include "window_host.h"

BOOL CWnd::ShowWindow(int nCmdShow)
{
    return WithWindow(m_hWnd, FALSE, [nCmdShow](WindowRecord& r) {
        QWidget* w = r.Widget();
        const BOOL wasVisible = w->isVisible() ? TRUE : FALSE;
        switch (nCmdShow) {
        case SW_HIDE: w->hide(); break;
        case SW_MINIMIZE:
        case SW_SHOWMINIMIZED: w->showMinimized(); break;
        case SW_SHOWMAXIMIZED: w->showMaximized(); break;
        case SW_RESTORE:
        case SW_SHOWNORMAL:
            if (w->isWindow())
                w->showNormal();
            else
                w->show();
            break;
        case SW_SHOWNOACTIVATE:
        case SW_SHOWNA:
            w->setAttribute(Qt::WA_ShowWithoutActivating, true);
            w->show();
            break;
        default: w->show(); break;
        }
        return wasVisible;
    });
}

BOOL CWnd::IsWindowVisible() const
{
    return WithWindow(m_hWnd, FALSE, [](WindowRecord& r) { return r.Widget()->isVisible() ? TRUE : FALSE; });
}

BOOL CWnd::EnableWindow(BOOL bEnable)
{
    return WithWindow(m_hWnd, FALSE, [bEnable](WindowRecord& r) {
        const BOOL wasDisabled = r.Widget()->isEnabled() ? FALSE : TRUE;
        r.Widget()->setEnabled(bEnable != FALSE);
        if (bEnable)
            r.SetStyle(r.Style() & ~WS_DISABLED);
        else
            r.SetStyle(r.Style() | WS_DISABLED);
        return wasDisabled;
    });
}

BOOL CWnd::IsWindowEnabled() const
{
    return WithWindow(m_hWnd, FALSE, [](WindowRecord& r) { return r.Widget()->isEnabled() ? TRUE : FALSE; });
}

DWORD CWnd::GetStyle() const
{
    return WithWindow(m_hWnd, 0, [](WindowRecord& r) -> DWORD {
        return (r.Style() & ~WS_VISIBLE) | (r.Widget()->isVisible() ? WS_VISIBLE : 0);
    });
}

BOOL CWnd::ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT)
{
    return WithWindow(m_hWnd, FALSE, [&](WindowRecord& r) {
        const DWORD next = (r.Style() & ~dwRemove) | dwAdd;
        if (next == r.Style())
            return FALSE;
        r.SetStyle(next);
        if (r.Widget()->isWindow() && (dwRemove & WS_CAPTION))
            r.Widget()->setWindowFlag(Qt::FramelessWindowHint, true);
        r.Widget()->update();
        return TRUE;
    });
}

BOOL CWnd::SetForegroundWindow()
{
    return WithWindow(m_hWnd, FALSE, [](WindowRecord& r) {
        QWidget* top = r.Widget()->window();
        top->raise();
        top->activateWindow();
        return TRUE;
    });
}

void CWnd::DragAcceptFiles(BOOL bAccept)
{
    WithWindow(m_hWnd, [bAccept](WindowRecord& r) { r.AcceptFiles(bAccept != FALSE); });
}

BOOL CWnd::EnableToolTips(BOOL bEnable)
{
    return WithWindow(m_hWnd, FALSE,
                      [bEnable](WindowRecord& r) { return r.EnableToolTips(bEnable != FALSE) ? TRUE : FALSE; });
}

HICON CWnd::SetIcon(HICON hIcon, BOOL bBigIcon)
{
    return reinterpret_cast<HICON>(SendMessage(WM_SETICON, bBigIcon ? 1 : 0, reinterpret_cast<LPARAM>(hIcon)));
}

HICON CWnd::GetIcon(BOOL bBigIcon) const
{
    return WithWindow(m_hWnd, nullptr, [bBigIcon](WindowRecord& r) { return r.Icon(bBigIcon != FALSE); });
}

void CWnd::SetFont(CFont* pFont, BOOL bRedraw)
{
    SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(pFont ? pFont->m_hObject : nullptr), bRedraw);
}

CFont* CWnd::GetFont() const
{
    return CFont::FromHandle(reinterpret_cast<HFONT>(const_cast<CWnd*>(this)->SendMessage(WM_GETFONT)));
}

int CWnd::SetWindowRgn(HRGN hRgn, BOOL bRedraw)
{
    return WithWindow(m_hWnd, 0, [&](WindowRecord& r) {
        r.SetRegion(hRgn);
        if (bRedraw)
            r.Widget()->update();
        return 1;
    });
}

CMenu* CWnd::GetSystemMenu(BOOL bRevert) const
{
    return WithWindow(m_hWnd, nullptr, [bRevert](WindowRecord& r) { return r.SystemMenu(bRevert); });
}

UINT_PTR CWnd::SetTimer(UINT_PTR nIDEvent, UINT nElapse, void*)
{
    return WithWindow(m_hWnd, 0, [&](WindowRecord& r) {
        r.StartTimer(nIDEvent, nElapse);
        return nIDEvent;
    });
}

BOOL CWnd::KillTimer(UINT_PTR nIDEvent)
{
    return WithWindow(m_hWnd, FALSE, [nIDEvent](WindowRecord& r) { return r.StopTimer(nIDEvent) ? TRUE : FALSE; });
}
