// The player view's part in a run: Play, Pause and Stop, what Play hands the run, and what the
// run shows and asks through the view (save dialogs, settings dialogs, boxes).
#include "app/torvina_view.h"

#include "app/torvina_doc.h"
#include "dialogs/avi_set_dlg.h"
#include "dialogs/output_dlg.h"
#include "dialogs/resize_dlg.h"
#include "dialogs/wmv_set_dlg.h"
#include "foundation/do_events.h"
#include "foundation/status_text.h"
#include "platform/afx/cfiledialog.h"
#include "platform/afx/cwinapp.h"
#include "platform/afx/ddx.h"
#include "platform/afx/message_box.h"
#include "platform/win/clock.h"

void CTorvinaView::ShowFrame(const BITMAPINFOHEADER* frame)
{
    FollowFrame(frame);
    if (frame)
        RedrawViewer();
}

RunInputs CTorvinaView::Inputs()
{
    CTorvinaDoc* doc = GetDocument();
    RunInputs inputs;
    inputs.folder = m_strFolder;
    inputs.images = m_images;
    inputs.frameShown = m_pBits != nullptr;
    inputs.makeAvi = doc->m_bMakeAvi;
    inputs.makeWmv = doc->m_bMakeWmv;
    inputs.aviPath = doc->m_strAviPath;
    inputs.wmvPath = doc->m_strWmvPath;
    inputs.source = doc->m_bihSource;
    inputs.output = doc->m_bihOutput;
    inputs.clip = doc->m_rcClip;
    inputs.settings = &doc->m_info;
    inputs.displayRate = &doc->m_nDispRate;
    return inputs;
}

void CTorvinaView::OnPlay() { m_run.Play(Inputs()); }

void CTorvinaView::OnUpdatePlay(CCmdUI* pCmdUI) { pCmdUI->Enable(m_run.CanPlay(m_images.GetSize())); }

void CTorvinaView::OnPause() { m_run.Pause(); }

void CTorvinaView::OnUpdatePause(CCmdUI* pCmdUI)
{
    const RunState state = GetDocument()->m_nRunState;
    pCmdUI->Enable(state == RunState::Running || state == RunState::Paused);
    pCmdUI->SetCheck(state == RunState::Paused ? 1 : 0);
}

void CTorvinaView::OnStop() { m_run.Stop(); }

void CTorvinaView::OnUpdateStop(CCmdUI* pCmdUI)
{
    const RunState state = GetDocument()->m_nRunState;
    pCmdUI->Enable(state == RunState::Running || state == RunState::Paused);
}

BOOL CTorvinaView::AskSavePath(LPCTSTR defaultExt, LPCTSTR filter, CString& path)
{
    CFileDialog dialog(FALSE, defaultExt, path, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, filter);
    if (dialog.DoModal() == IDCANCEL)
        return FALSE;
    path = dialog.GetPathName();
    return TRUE;
}

// The document keeps the chosen path: the next run's dialog starts from it.
BOOL CTorvinaView::AskAviPath(CString& path)
{
    if (!AskSavePath(u"AVI", u"AVI (*.AVI)|*.avi|", path))
        return FALSE;
    GetDocument()->m_strAviPath = path;
    return TRUE;
}

BOOL CTorvinaView::AskWmvPath(CString& path)
{
    if (!AskSavePath(u"WMV", u"WMV (*.WMV)|*.wmv|", path))
        return FALSE;
    GetDocument()->m_strWmvPath = path;
    return TRUE;
}

BOOL CTorvinaView::AskOutputPath(Output output, CString& path)
{
    return output == Output::Avi ? AskAviPath(path) : AskWmvPath(path);
}

RunState CTorvinaView::GetRunState() { return GetDocument()->m_nRunState; }
void CTorvinaView::SetRunState(RunState state) { GetDocument()->m_nRunState = state; }
void CTorvinaView::SetModified(BOOL modified) { GetDocument()->SetModifiedFlag(modified); }

void CTorvinaView::CloseResizeDialog() { m_resizeDlg.Release(); }

int CTorvinaView::EditAviSettings(const BITMAPINFOHEADER& output, CEncAVISetting* setting)
{
    return ::EditAviSettings(&output, setting, AfxGetMainWnd());
}

int CTorvinaView::EditWmvSettings(CInfo& info) { return ::EditWmvSettings(&info, this); }

void CTorvinaView::ShowErrorBox(const CString& text, const CString& caption)
{
    MessageBox(m_hWnd, text, caption, MB_OK | MB_ICONERROR);
}

void CTorvinaView::ShowSavedBox(const CString& text) { AfxMessageBox(text, MB_OK); }

BOOL CTorvinaView::ConfirmStop()
{
    return MessageBox(m_hWnd, GetStopPromptText(), u"STOP", MB_YESNO | MB_ICONQUESTION) == IDYES;
}

void CTorvinaView::Beep() { MessageBeep(MB_OK); }

void CTorvinaView::PumpMessages() { DoEvents(); }

void CTorvinaView::Sleep(DWORD ms) { ::Sleep(ms); }

// Available at any time, also during a run: a new rate changes only the following frames' silence.
void CTorvinaView::OnOutputSetting() { EditOutputSetting(GetDocument()->m_info, AfxGetMainWnd()); }
