// Where the platform puts windows that open over others: centred on their owner, or on the
// screen without one, and always inside the screen's work area.
#pragma once

#ifndef TORVINA_AFX_INSIDE
#error "the class library's toolkit side is private to platform/afx"
#endif

#include <QPoint>
#include <QRect>
#include <QSize>

class QDialog;
class QWidget;

// The work area (the screen less its panels) of the screen that holds point, or of the primary
// screen when none does.
QRect WorkAreaAt(const QPoint& point);
// r moved, not resized, so that it lies inside area as far as its size allows (its top-left
// corner stays inside when it is larger).
QRect FitIntoArea(QRect r, const QRect& area);
// The top-left corner of a window of size centred on anchor and fitted into area.
QPoint CentredInArea(const QRect& anchor, const QSize& size, const QRect& area);
// The size of window with its frame. Before a window is first shown its frame is not known yet:
// it is taken to be as wide as the frame of anchor, or of another shown window of the program.
QSize FramedSize(const QWidget& window, const QWidget* anchor);

// The window a box or file dialog without an owner of its own belongs to, as the class library
// finds it: the toolkit's modal window in front, else the main window or the enabled dialog it
// runs above it; null without a main window.
QWidget* SafeOwnerWidget();
// Places a toolkit dialog (a message box, a file dialog) before it is shown: centred on its
// owner's window when that is shown, on the work area otherwise, inside the work area.
void PlaceToolkitDialog(QDialog& dialog, QWidget* owner);
