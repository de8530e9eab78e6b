#include "app/torvina_view.h"

#include "app/main_frame.h"
#include "app/torvina_doc.h"
#include "dialogs/resize_dlg.h"
#include "dialogs/shorityu.h"
#include "platform/afx/cwinapp.h"
#include "resources/resource_ids.h"

IMPLEMENT_DYNCREATE(CTorvinaView, CBaseView)

BEGIN_MESSAGE_MAP(CTorvinaView, CBaseView)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_HSCROLL()
    ON_WM_MOUSEWHEEL()
    ON_WM_CONTEXTMENU()
    ON_COMMAND(ID_OPEN_FOLDER, OnOpenFolder)
    ON_UPDATE_COMMAND_UI(ID_OPEN_FOLDER, OnUpdateOpenFolder)
    ON_COMMAND_RANGE(ID_INPUT_JPG, ID_INPUT_PNG, OnInputType)
    ON_UPDATE_COMMAND_UI(ID_INPUT_JPG, OnUpdateInputType)
    ON_UPDATE_COMMAND_UI(ID_INPUT_BMP, OnUpdateInputType)
    ON_UPDATE_COMMAND_UI(ID_INPUT_TIF, OnUpdateInputType)
    ON_UPDATE_COMMAND_UI(ID_INPUT_PNG, OnUpdateInputType)
    ON_COMMAND_RANGE(ID_ZOOM_25, ID_ZOOM_400, OnZoom)
    ON_UPDATE_COMMAND_UI(ID_ZOOM_25, OnUpdateZoom)
    ON_UPDATE_COMMAND_UI(ID_ZOOM_50, OnUpdateZoom)
    ON_UPDATE_COMMAND_UI(ID_ZOOM_100, OnUpdateZoom)
    ON_UPDATE_COMMAND_UI(ID_ZOOM_150, OnUpdateZoom)
    ON_UPDATE_COMMAND_UI(ID_ZOOM_200, OnUpdateZoom)
    ON_UPDATE_COMMAND_UI(ID_ZOOM_400, OnUpdateZoom)
    ON_COMMAND(ID_MOVE_FIRST, OnMoveFirst)
    ON_UPDATE_COMMAND_UI(ID_MOVE_FIRST, OnUpdateMovePrev)
    ON_COMMAND(ID_MOVE_PREV, OnMovePrev)
    ON_UPDATE_COMMAND_UI(ID_MOVE_PREV, OnUpdateMovePrev)
    ON_COMMAND(ID_MOVE_NEXT, OnMoveNext)
    ON_UPDATE_COMMAND_UI(ID_MOVE_NEXT, OnUpdateMoveNext)
    ON_COMMAND(ID_MOVE_LAST, OnMoveLast)
    ON_UPDATE_COMMAND_UI(ID_MOVE_LAST, OnUpdateMoveNext)
    ON_COMMAND(ID_CLIP_RESIZE, OnClipResize)
    ON_UPDATE_COMMAND_UI(ID_CLIP_RESIZE, OnUpdateClipResize)
    ON_COMMAND(ID_RESIZE, OnClipResize)
    ON_COMMAND(ID_DISPLAY, OnDisplay)
    ON_COMMAND(ID_SHOW_SOURCE, OnShowSource)
    ON_UPDATE_COMMAND_UI(ID_SHOW_SOURCE, OnUpdateShowSource)
    ON_COMMAND(ID_VIEWER, OnViewerClosed)
    ON_COMMAND(ID_PLAY, OnPlay)
    ON_UPDATE_COMMAND_UI(ID_PLAY, OnUpdatePlay)
    ON_COMMAND(ID_PAUSE, OnPause)
    ON_UPDATE_COMMAND_UI(ID_PAUSE, OnUpdatePause)
    ON_COMMAND(ID_STOP, OnStop)
    ON_UPDATE_COMMAND_UI(ID_STOP, OnUpdateStop)
    ON_COMMAND(ID_OUTPUT_SETTING, OnOutputSetting)
END_MESSAGE_MAP()

CTorvinaView::CTorvinaView() = default;

CTorvinaView::~CTorvinaView()
{
    m_viewer.Release();
    m_resizeDlg.Release();
    m_pBits = nullptr;
    m_run.ReleaseFrames();
    m_images.RemoveAll();
}

CTorvinaDoc* CTorvinaView::GetDocument() const { return static_cast<CTorvinaDoc*>(m_pDocument); }

CMainFrame* CTorvinaView::MainFrame() const { return dynamic_cast<CMainFrame*>(AfxGetMainWnd()); }

bool CTorvinaView::IsIdle() { return GetDocument()->IsIdle(); }

int CTorvinaView::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CBaseView::OnCreate(lpCreateStruct) == -1)
        return -1;
    m_slider.Create(u"msctls_trackbar32", nullptr, WS_CHILD | TBS_AUTOTICKS | TBS_ENABLESELRANGE, CRect(0, 0, 0, 0),
                    this, IDC_SLIDER);
    return 0;
}

void CTorvinaView::OnSize(UINT, int, int) { LayoutSlider(); }
