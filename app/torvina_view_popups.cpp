// The player view's own windows: the clip-and-resize dialog, the source-image viewer and the
// context menu.
#include "app/torvina_view.h"

#include "app/torvina_doc.h"
#include "dialogs/resize_dlg.h"
#include "dialogs/shorityu.h"
#include "foundation/localized_string.h"
#include "platform/afx/cmenu.h"
#include "platform/afx/cwinapp.h"
#include "resources/resource_ids.h"

BOOL CTorvinaView::IsSourceSize()
{
    const CTorvinaDoc* doc = GetDocument();
    return ::IsSourceSize(doc->m_bihSource, doc->m_bihOutput, doc->m_rcClip);
}

void CTorvinaView::HandViewerTheFrame()
{
    if (m_viewer.m_pObject)
        m_viewer.m_pObject->SetFrame(m_pBits, GetDocument()->m_bihSource);
}

void CTorvinaView::OnClipResize()
{
    if (m_resizeDlg.m_pObject) {
        m_resizeDlg.Release();
        return;
    }
    const CTorvinaDoc* doc = GetDocument();
    auto setOutputFrame = [this](SIZE output, const RECT& clip) { GetDocument()->SetOutputFrame(output, clip); };
    auto* dialog = new CResizeDlg(this, doc->m_bihSource, SIZE{doc->m_bihOutput.biWidth, doc->m_bihOutput.biHeight},
                                  setOutputFrame, ID_DISPLAY, ID_RESIZE);
    m_resizeDlg.Attach(dialog);
    dialog->Open();
}

void CTorvinaView::OnUpdateClipResize(CCmdUI* pCmdUI)
{
    CTorvinaDoc* doc = GetDocument();
    pCmdUI->SetCheck(IsSourceSize() ? 0 : 1);
    // Also before the frames (the output buffer is sized) and after them, while the run unwinds.
    const bool runWithOutput = !IsIdle() && (doc->m_bMakeAvi || doc->m_bMakeWmv);
    pCmdUI->Enable(m_images.GetSize() > 0 && !runWithOutput);
}

void CTorvinaView::OnShowSource()
{
    if (m_viewer.m_pObject) {
        m_viewer.Release();
        return;
    }
    auto* viewer = new CShorityu(m_pBits, GetDocument()->m_bihSource, ID_VIEWER);
    m_viewer.Attach(viewer);
    viewer->CreatePopup(this, WS_VISIBLE | WS_SYSMENU);
}

void CTorvinaView::OnUpdateShowSource(CCmdUI* pCmdUI)
{
    pCmdUI->SetCheck(m_viewer.m_pObject ? 1 : 0);
    pCmdUI->Enable(m_images.GetSize() > 0);
}

void CTorvinaView::OnViewerClosed() { m_viewer.Release(); }

void CTorvinaView::OnContextMenu(CWnd*, CPoint point)
{
    CMenu menu;
    if (!menu.LoadMenu(IsJapaneseSystem() ? IDR_CONTEXT_JAPANESE : IDR_CONTEXT_ENGLISH))
        return;
    CMenu* popup = menu.GetSubMenu(0);
    if (!popup)
        return;
    CWnd* main = AfxGetMainWnd();
    const UINT chosen = static_cast<UINT>(
        popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RETURNCMD, point.x, point.y, main ? main : this));
    if (chosen > 0 && main)
        main->PostMessage(WM_COMMAND, chosen, 0);
}

void CTorvinaView::RedrawViewer()
{
    if (m_viewer.m_pObject)
        m_viewer.m_pObject->DrawImage();
}
