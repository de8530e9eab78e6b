// The player view's list: the folder, the input type and the images of that type in it.
#include "app/torvina_view.h"

#include "app/main_frame.h"
#include "app/player_layout.h"
#include "app/torvina_doc.h"
#include "dialogs/resize_dlg.h"
#include "foundation/folder_listing.h"
#include "platform/afx/cwinapp.h"
#include "resources/resource_ids.h"
#include "ui/browse.h"

namespace {

// The patterns of each input type: both spellings of JPEG and TIFF names (matched without regard
// to case).
struct InputPatterns {
    const char16_t* patterns[2];
};
constexpr InputPatterns kPatterns[] = {
    {{u"/*.jpg", u"/*.jpeg"}}, {{u"/*.bmp", nullptr}}, {{u"/*.tif", u"/*.tiff"}}, {{u"/*.png", nullptr}}};

} // namespace

void CTorvinaView::OnDropPath(CString path)
{
    if (AcceptsDroppedPath(GetDocument()->m_nRunState, m_run.InProgress()))
        SetInputFolder(path);
}

void CTorvinaView::OnOpenFolder()
{
    CBrowse browse;
    const CString folder = browse.Browse(m_strFolder, this);
    if (!folder.IsEmpty())
        SetInputFolder(folder);
}

void CTorvinaView::OnUpdateOpenFolder(CCmdUI* pCmdUI) { pCmdUI->Enable(IsIdle()); }

void CTorvinaView::SetInputFolder(CString path)
{
    m_strFolder = path;
    ReloadFolder();
    if (m_images.GetSize() == 0)
        return;
    CString input;
    input.Format(u"Input : %s", static_cast<LPCWSTR>(m_strFolder));
    if (CWnd* main = AfxGetMainWnd())
        main->SetWindowText(CString(u"Torvina - ") + input);
    GetDocument()->m_strAviPath = m_strFolder + u"/Enc.avi";
    GetDocument()->m_strWmvPath = m_strFolder + u"/Enc.wmv";
    Invalidate(TRUE);
}

void CTorvinaView::ReloadFolder()
{
    if (CMainFrame* frame = MainFrame())
        frame->SetStatusText(u"FileName");
    m_run.ReleaseFrames();
    m_pBits = nullptr;
    HandViewerTheFrame();
    m_resizeDlg.Release();
    m_nIndex = 0;
    ScanFolder();
    LayoutSlider();
    Invalidate(TRUE);
    if (m_images.GetSize() == 0)
        return;
    if (!LoadFrame()) {
        ReportError(kErrorFirstPictureLoad);
        return;
    }
    const BITMAPINFOHEADER* frame = m_run.Frame();
    GetDocument()->SetSourceFrame(*frame);
    m_pBits = reinterpret_cast<const BYTE*>(frame) + sizeof(BITMAPINFOHEADER);
    HandViewerTheFrame();
    DrawFrame();
    DrawStatus();
}

int CTorvinaView::ScanFolder()
{
    const int type = GetDocument()->m_nInputType;
    m_images.RemoveAll();
    for (const char16_t* pattern : kPatterns[type >= 0 && type < 4 ? type : 0].patterns) {
        if (!pattern)
            continue;
        CArray<CFileData> files;
        CStringArray folders;
        EnumerateFolder(files, folders, m_strFolder, pattern);
        for (int i = 0; i < files.GetSize(); ++i)
            m_images.Add(files[i].path);
    }
    m_images.BubbleSort();
    return m_images.GetSize();
}

void CTorvinaView::OnInputType(UINT nID)
{
    GetDocument()->m_nInputType = static_cast<int>(nID - ID_INPUT_JPG);
    ReloadFolder();
}

void CTorvinaView::OnUpdateInputType(CCmdUI* pCmdUI)
{
    pCmdUI->SetCheck(static_cast<int>(pCmdUI->m_nID - ID_INPUT_JPG) == GetDocument()->m_nInputType ? 1 : 0);
    pCmdUI->Enable(IsIdle());
}
