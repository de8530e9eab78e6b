// Drag-and-drop over a window, for the OLE layer's drop targets.
#pragma once

#include "platform/win/types.h"

class QEvent;

// Receives drag-and-drop over a window (the OLE layer implements it).
class DropTargetSink {
public:
    virtual ~DropTargetSink() = default;
    virtual DWORD DragEnter(QEvent* event) = 0;
    virtual DWORD DragOver(QEvent* event) = 0;
    virtual void DragLeave() = 0;
    virtual DWORD Drop(QEvent* event) = 0;
};

// Makes sink take every drag over hWnd but dropped files; false when hWnd is no window.
bool RegisterDropTarget(HWND hWnd, DropTargetSink* sink);
// Only sink's own registration is revoked; nothing happens when hWnd is no window.
void RevokeDropTarget(HWND hWnd, const DropTargetSink* sink);
