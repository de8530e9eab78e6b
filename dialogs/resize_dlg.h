// The modeless clip-and-resize dialog: edits an output frame size and a clip rectangle, hands both
// to its owner's setter and then tells the owner after every change, and stores the six values when
// closed.
#pragma once

#include "platform/afx/controls.h"
#include "ui/base_dialog.h"

#include <functional>

class CResizeDlg : public CBaseDialog {
public:
    // Receives the output size (at least 1 x 1 and bounded) and the clip (inside the source, at least
    // one pixel) each time either may have changed, before the preview command.
    using OutputFrameSetter = std::function<void(SIZE output, const RECT& clip)>;

    // Hands the stored size and clip to setOutputFrame at once; output is the size in effect, the
    // default where none is stored.
    CResizeDlg(CWnd* pOwner, BITMAPINFOHEADER bihSource, SIZE output, OutputFrameSetter setOutputFrame,
               UINT nPreviewCmd, UINT nDoneCmd);
    ~CResizeDlg() override;

    BOOL Open();
    // Stores the six values, then sends the done command; the owner may delete the dialog in it.
    virtual void SaveSettings();
    void UpdateSize();

    DECLARE_MESSAGE_MAP()

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

public:
    void OnChangeWidth();
    void OnChangeHeight();
    void OnChangeClipTop();
    void OnChangeClipLeft();
    void OnChangeClipRight();
    void OnChangeClipBottom();
    void OnClear();
    void OnSave();
    void OnClose();
    void OnPreset160x120();
    void OnPreset176x144();
    void OnPreset320x240();
    void OnPreset480x360();
    void OnPreset512x288();
    void OnPreset640x360();
    void OnPreset720x480();
    void OnPreset640x480();

private:
    void SendToOwner(UINT nCmd);
    // The typed value of an edit, or nothing before initialisation attached its spin.
    bool ReadEdit(const CSpinButtonCtrl& spin, int nID, int& value) const;
    void FollowClip();
    void SetPreset(int width, int height);

    BITMAPINFOHEADER m_bihSource;
    OutputFrameSetter m_setOutputFrame;
    // What the setter was handed last.
    SIZE m_output{};
    RECT m_rcClip{};
    UINT m_nPreviewCmd;
    UINT m_nDoneCmd;
    CSpinButtonCtrl m_spinWidth;
    CSpinButtonCtrl m_spinHeight;
    CSpinButtonCtrl m_spinBottom;
    CSpinButtonCtrl m_spinRight;
    CSpinButtonCtrl m_spinLeft;
    CSpinButtonCtrl m_spinTop;
    // What the edits show; the setter gets the size clamped to a valid one.
    int m_nWidth;
    int m_nHeight;
    int m_nClipBottom;
    int m_nClipLeft;
    int m_nClipRight;
    int m_nClipTop;
};
