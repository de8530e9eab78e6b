// The player's document: the state every command consults while the program runs. It holds no
// file: its modified flag means "a run is in progress", so closing the window asks it first.
#pragma once

#include "app/run_state.h"
#include "foundation/info.h"
#include "platform/afx/cdocument.h"
#include "platform/win/types.h"

class CTorvinaDoc : public CDocument {
    DECLARE_DYNCREATE(CTorvinaDoc)

public:
    // Preview rates during a run: every frame, every 30th frame, practically none.
    static constexpr int DisplayAll = 1;
    static constexpr int DisplayThin = 30;
    static constexpr int DisplayNone = 10000;

    CTorvinaDoc();
    ~CTorvinaDoc() override;

    // While a run is in progress the close is refused and the run is asked to stop (after the
    // question "停止しますか？" when an output is switched on).
    // Refused without a question, too, while Play is in its dialogs or its end.
    BOOL SaveModified() override;
    // Play is on a view's stack: in its start dialogs, its run or its end boxes.
    bool IsPlayInProgress() const;
    // Stopped with no Play on the stack: only now may the run's inputs and outputs change.
    bool IsIdle() const;

    // A newly listed folder's first frame: the source, and the output as the source, unclipped.
    void SetSourceFrame(const BITMAPINFOHEADER& source);
    // The output size and the clip as the clip-and-resize dialog chose them (it makes both valid);
    // the rest of the output header stays.
    void SetOutputFrame(SIZE output, const RECT& clip);
    // The output's byte size follows its width and height.
    void UpdateOutputImageSize();

    // Who writes each field:
    // the output settings dialog, and the run (WMV settings at Play, error numbers), through the view.
    CInfo m_info{FALSE};
    // SetSourceFrame, when the view lists a folder.
    BITMAPINFOHEADER m_bihSource{};
    // SetSourceFrame, SetOutputFrame and UpdateOutputImageSize only.
    BITMAPINFOHEADER m_bihOutput{};
    // SetSourceFrame and SetOutputFrame only.
    RECT m_rcClip{};
    // The run, through the view; a close (SaveModified) or a terminate request stops it.
    RunState m_nRunState = RunState::Stopped;
    // The display-rate commands of this document.
    int m_nDispRate = DisplayAll;
    // The make-AVI command of this document.
    BOOL m_bMakeAvi = FALSE;
    // The view: a listed folder's default, then the save dialog's choice.
    CString m_strAviPath;
    // The make-WMV command of this document.
    BOOL m_bMakeWmv = FALSE;
    // The view: a listed folder's default, then the save dialog's choice.
    CString m_strWmvPath;
    // The view's input-type commands.
    int m_nInputType = 0;

    DECLARE_MESSAGE_MAP()

public:
    void OnMakeAvi();
    void OnUpdateMakeAvi(CCmdUI* pCmdUI);
    void OnMakeWmv();
    void OnUpdateMakeWmv(CCmdUI* pCmdUI);
    void OnDisplayAll();
    void OnUpdateDisplayAll(CCmdUI* pCmdUI);
    void OnDisplayThin();
    void OnUpdateDisplayThin(CCmdUI* pCmdUI);
    void OnDisplayNone();
    void OnUpdateDisplayNone(CCmdUI* pCmdUI);
};
