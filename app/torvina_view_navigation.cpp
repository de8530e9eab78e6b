// The player view's moves through the list: the seek slider, first/previous/next/last, and the
// frame loaded at the index.
#include "app/torvina_view.h"

#include "app/main_frame.h"
#include "app/player_layout.h"
#include "app/torvina_doc.h"
#include "dialogs/shorityu.h"
#include "foundation/file_path.h"

namespace {

constexpr int kSliderHeight = 30;

} // namespace

void CTorvinaView::LayoutSlider()
{
    if (!m_slider.m_hWnd)
        return;
    CRect client;
    GetClientRect(&client);
    const CRect strip(client.left, client.bottom - kSliderHeight, client.right, client.bottom);
    m_slider.MoveWindow(strip.left, strip.top, strip.Width(), kSliderHeight, TRUE);
    m_slider.ShowWindow(SW_SHOW);
    const int count = m_images.GetSize();
    m_slider.SetRange(0, count - 1, FALSE);
    m_slider.SetPos(m_nIndex);
    m_slider.SetTicFreq(SliderTickFrequency(count));
    m_slider.SetSelection(0, count - 1);
    m_slider.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    InvalidateRect(&strip, TRUE);
}

BOOL CTorvinaView::LoadFrame()
{
    if (m_nIndex < 0 || m_nIndex >= m_images.GetSize())
        return m_run.Frame() != nullptr;
    const BITMAPINFOHEADER* frame = m_run.LoadFrame(m_images, m_nIndex);
    FollowFrame(frame);
    return frame != nullptr;
}

void CTorvinaView::FollowFrame(const BITMAPINFOHEADER* frame)
{
    // A frame read ahead comes in its own block: the view and the viewer follow it before any
    // drawing, as the block they held is read into by the next read.
    if (frame && m_pBits)
        ShowBlockOf(frame);
    // The failed load released the block: neither the viewer nor the view's own painting, which
    // the error box lets through, may draw from it.
    if (!frame && m_pBits)
        ClearBits();
    if (m_slider.m_hWnd)
        m_slider.SetPos(m_nIndex);
    ShowFileName();
}

void CTorvinaView::ReportError(int code) { m_run.ReportError(code, GetDocument()->m_info); }

void CTorvinaView::ShowFileName()
{
    if (CMainFrame* frame = MainFrame(); frame && m_nIndex >= 0 && m_nIndex < m_images.GetSize())
        frame->SetStatusText(GetPathFileName(m_images[m_nIndex]));
}

void CTorvinaView::ClearBits()
{
    m_pBits = nullptr;
    HandViewerTheFrame();
}

void CTorvinaView::ShowBlockOf(const BITMAPINFOHEADER* frame)
{
    const BYTE* bits = reinterpret_cast<const BYTE*>(frame) + sizeof(BITMAPINFOHEADER);
    if (bits == m_pBits)
        return;
    m_pBits = bits;
    if (m_viewer.m_pObject)
        m_viewer.m_pObject->MoveFrame(m_pBits);
}

void CTorvinaView::ShowIndex(int index)
{
    m_nIndex = index;
    ShowSliderFrame();
    Invalidate(TRUE);
}

void CTorvinaView::OnMoveFirst() { ShowIndex(0); }
void CTorvinaView::OnMovePrev() { ShowIndex(m_nIndex - 1); }
void CTorvinaView::OnMoveNext() { ShowIndex(m_nIndex + 1); }
void CTorvinaView::OnMoveLast() { ShowIndex(m_images.GetSize() - 1); }

void CTorvinaView::OnUpdateMovePrev(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(IsIdle() && m_images.GetSize() > 0 && m_nIndex != 0);
}

void CTorvinaView::OnUpdateMoveNext(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(IsIdle() && m_images.GetSize() > 0 && m_nIndex != m_images.GetSize() - 1);
}

void CTorvinaView::ShowSliderFrame()
{
    if (!LoadFrame()) {
        ReportError(kErrorPictureLoad);
        ClearBits();
    }
    RedrawViewer();
}

void CTorvinaView::OnHScroll(UINT, UINT, CScrollBar*)
{
    if (!IsIdle() || m_images.GetSize() == 0) {
        // No seeking while a run is in progress or unwinds: the slider springs back.
        m_slider.SetPos(m_nIndex);
        return;
    }
    if (GetAsyncKeyState(VK_LBUTTON) == 0)
        return;
    m_nIndex = m_slider.SetPosFromCursor();
    ShowSliderFrame();
    Invalidate(TRUE);
    SetFocus();
}
