#include "window_placement.h"

#include "platform/afx/cwinapp.h"

#include "window_host.h"

#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>

#include <algorithm>

QRect WorkAreaAt(const QPoint& point)
{
    QScreen* screen = QGuiApplication::screenAt(point);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

QRect FitIntoArea(QRect r, const QRect& area)
{
    if (!area.isValid())
        return r;
    r.moveLeft(std::max(area.left(), std::min(r.left(), area.right() + 1 - r.width())));
    r.moveTop(std::max(area.top(), std::min(r.top(), area.bottom() + 1 - r.height())));
    return r;
}

QPoint CentredInArea(const QRect& anchor, const QSize& size, const QRect& area)
{
    const QRect centred(anchor.center() - QPoint(size.width() / 2, size.height() / 2), size);
    return FitIntoArea(centred, area).topLeft();
}

QSize FramedSize(const QWidget& window, const QWidget* anchor)
{
    const QSize frame = window.frameGeometry().size();
    if (frame != window.size())
        return frame;
    const QWidget* model = anchor && anchor->isVisible() ? anchor->window() : nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (!model && w != &window && w->isVisible())
            model = w;
    return model ? window.size() + (model->frameGeometry().size() - model->size()) : frame;
}

namespace {

bool IsOwnedBy(const QWidget* window, const QWidget* owner)
{
    for (const QWidget* up = window->parentWidget(); up; up = up->window()->parentWidget())
        if (up->window() == owner)
            return true;
    return false;
}

} // namespace

QWidget* SafeOwnerWidget()
{
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    CWnd* main = AfxGetMainWnd();
    WindowRecord* record = main ? WindowRecord::From(main->m_hWnd) : nullptr;
    if (!record || !record->Widget())
        return nullptr;
    QWidget* top = record->Widget()->window();
    if (top->isEnabled())
        return top;
    // A modal dialog of the class library disables the window it runs above.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != top && w->isVisible() && w->isEnabled() && IsOwnedBy(w, top))
            return w;
    return top;
}

void PlaceToolkitDialog(QDialog& dialog, QWidget* owner)
{
    // The size the dialog opens with: a message box lays itself out on request.
    dialog.ensurePolished();
    if (qobject_cast<QMessageBox*>(&dialog)) {
        QEvent layout(QEvent::LayoutRequest);
        QCoreApplication::sendEvent(&dialog, &layout);
    }
    if (!dialog.testAttribute(Qt::WA_Resized))
        dialog.adjustSize();
    QWidget* anchor = owner ? owner->window() : nullptr;
    const QRect area = anchor && anchor->isVisible() ? anchor->frameGeometry() : dialog.screen()->availableGeometry();
    dialog.move(CentredInArea(area, FramedSize(dialog, anchor), WorkAreaAt(area.center())));
}
