// The player view's picture: the frame at its zoom, the status boxes above it.
#include "app/torvina_view.h"

#include "app/player_layout.h"
#include "app/torvina_doc.h"
#include "ui/draw_helpers.h"

namespace {

constexpr COLORREF kBackground = 0x808080;
constexpr COLORREF kFrameBoxColour = 0x00FF00;
constexpr RECT kStateBox{10, 3, 150, 22};
constexpr RECT kFrameBox{160, 3, 360, 22};
constexpr RECT kTimeBox{370, 3, 560, 22};
constexpr UINT kTextFormat = DT_CENTER | DT_VCENTER | DT_SINGLELINE;

// Draws through a device context of the window, released however the drawing ends.
class WindowDC {
public:
    explicit WindowDC(CWnd* wnd) : m_wnd(wnd), m_dc(wnd->GetDC()) {}
    ~WindowDC() { m_wnd->ReleaseDC(m_dc); }
    WindowDC(const WindowDC&) = delete;
    WindowDC& operator=(const WindowDC&) = delete;
    CDC* get() const { return m_dc; }

private:
    CWnd* m_wnd;
    CDC* m_dc;
};

} // namespace

void CTorvinaView::OnDraw(CDC* pDC)
{
    CRect client;
    GetClientRect(&client);
    FillRectColor(pDC, client, kBackground);
    if (m_pBits) {
        DrawFrameOn(pDC);
        DrawStatusOn(pDC);
    }
}

void CTorvinaView::DrawFrame()
{
    if (!m_pBits || !m_hWnd)
        return;
    WindowDC dc(this);
    DrawFrameOn(dc.get());
}

void CTorvinaView::DrawStatus()
{
    if (!m_hWnd)
        return;
    WindowDC dc(this);
    DrawStatusOn(dc.get());
}

void CTorvinaView::DrawFrameOn(CDC* pDC)
{
    CTorvinaDoc* doc = GetDocument();
    if (!m_pBits)
        return;
    CRect client;
    GetClientRect(&client);
    PreviewBlit blit{};
    if (!ComputePreviewBlit(doc->m_bihSource, doc->m_bihOutput, doc->m_rcClip, m_dZoom,
                            SIZE{client.Width(), client.Height()}, blit))
        return;
    pDC->SetStretchBltMode(COLORONCOLOR);
    BITMAPINFO info{};
    info.bmiHeader = doc->m_bihSource;
    StretchDIBits(pDC->m_hDC, blit.xDest, blit.yDest, blit.destWidth, blit.destHeight, blit.xSrc, blit.ySrc,
                  blit.srcWidth, blit.srcHeight, m_pBits, &info, DIB_RGB_COLORS, SRCCOPY);
}

void CTorvinaView::DrawStatusOn(CDC* pDC)
{
    CTorvinaDoc* doc = GetDocument();
    const int count = m_images.GetSize();
    if (m_pBits) {
        FillRectColor(pDC, kFrameBox, kFrameBoxColour);
        DrawTextColor(pDC, FormatFrameBox(m_nIndex, count), kFrameBox, 0, kTextFormat, nullptr);
    }
    const bool outputOn = doc->m_bMakeAvi || doc->m_bMakeWmv;
    const StateLook look = StateBoxLook(doc->m_nRunState, outputOn, m_run.IsFirstOfTwoPasses());
    if (m_pBits) {
        FillRectColor(pDC, kStateBox, look.colour);
        DrawTextColor(pDC, look.text, kStateBox, 0, kTextFormat, nullptr);
    }
    if (doc->m_nRunState != RunState::Stopped) {
        FillRectColor(pDC, kTimeBox, look.colour);
        const PassTimes times = ComputePassTimes(m_run.Timer().GetTotal(), m_nIndex, count);
        DrawTextColor(pDC, FormatTimeBox(times), kTimeBox, 0, kTextFormat, nullptr);
    }
}

void CTorvinaView::OnZoom(UINT nID)
{
    m_dZoom = ZoomOfCommand(nID);
    Invalidate(TRUE);
    GetDocument()->UpdateOutputImageSize();
}

void CTorvinaView::OnUpdateZoom(CCmdUI* pCmdUI) { pCmdUI->SetCheck(m_dZoom == ZoomOfCommand(pCmdUI->m_nID) ? 1 : 0); }

BOOL CTorvinaView::OnMouseWheel(UINT, short zDelta, CPoint)
{
    m_dZoom = WheelZoom(m_dZoom, zDelta);
    Invalidate(FALSE);
    return TRUE;
}

void CTorvinaView::OnDisplay()
{
    Invalidate(TRUE);
    GetDocument()->UpdateOutputImageSize();
}
