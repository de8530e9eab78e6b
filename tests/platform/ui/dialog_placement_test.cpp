// Where every kind of dialog and box opens: modal and modeless, owned and unowned, hidden or
// visible on creation, message boxes and the save dialog, with the owner in the middle of the
// screen and at its bottom-right corner.
#include "platform/afx/cdialog.h"
#include "platform/afx/cfiledialog.h"
#include "platform/afx/cwinapp.h"
#include "platform/afx/ddx.h"
#include "platform/afx/dialog_template.h"
#include "platform/afx/message_box.h"
#include "tests/support/qt_app.h"

#include "dialog_units.h"
#include "window_host.h"

#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

#include <gtest/gtest.h>

#include <array>
#include <functional>

namespace {

constexpr std::array kItems = {
    DialogItemTemplate{IDOK, u"BUTTON", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 10, 40, 50, 14, u"OK"},
};
constexpr DWORD kPopup = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
// The template's place, in dialog units.
constexpr short kTemplateX = 12, kTemplateY = 10;
const DialogTemplate kHidden{950, kPopup, 0, kTemplateX, kTemplateY, 160, 80, u"Hidden", nullptr, 9, kItems};
const DialogTemplate kVisible{951, kPopup | WS_VISIBLE, 0,       kTemplateX, kTemplateY, 160,
                              80,  u"Visible",          nullptr, 9,          kItems};
const DialogTemplate kVisibleAbsolute{
    952, kPopup | WS_VISIBLE | DS_ABSALIGN, 0, kTemplateX, kTemplateY, 160, 80, u"Absolute", nullptr, 9, kItems};
// Its template's place lies past the screen's right and bottom edges.
const DialogTemplate kVisibleOffScreen{
    953, kPopup | WS_VISIBLE | DS_ABSALIGN, 0, 3000, 2000, 160, 80, u"Off screen", nullptr, 9, kItems};
const DialogTemplate kCentred{954, kPopup | DS_CENTER, 0,       kTemplateX, kTemplateY, 160,
                              80,  u"Centred",         nullptr, 9,          kItems};
const DialogTemplate kChild{955, WS_CHILD | WS_VISIBLE, 0, kTemplateX, kTemplateY, 60, 30, u"", nullptr, 9, kItems};
const DialogTemplate kOwner{956, kPopup, 0, 0, 0, 200, 150, u"Owner", nullptr, 9, kItems};

class PlacedDialog : public CDialog {
public:
    std::function<void(PlacedDialog&)> onInit;
    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        if (onInit)
            onInit(*this);
        return TRUE;
    }
};

QWidget* Widget(CWnd* w) { return WindowRecord::From(w->m_hWnd)->Widget(); }

QRect WorkArea() { return QGuiApplication::primaryScreen()->availableGeometry(); }

QPoint TemplatePoint(short x, short y)
{
    return DialogUnitsToPixels(BaseUnitsOf(DialogFont(u"ＭＳ Ｐゴシック", 9)), x, y, 0, 0).topLeft();
}

// A rectangle of size centred on anchor, then moved inside the work area when fitted.
QRect Centred(const QRect& anchor, const QSize& size, bool fitted)
{
    QRect r(QPoint(), size);
    r.moveCenter(anchor.center());
    if (!fitted)
        return r;
    const QRect area = WorkArea();
    r.moveLeft(std::max(area.left(), std::min(r.left(), area.right() + 1 - r.width())));
    r.moveTop(std::max(area.top(), std::min(r.top(), area.bottom() + 1 - r.height())));
    return r;
}

// Runs fn once a window of the toolkit's own (a message box, a file dialog) shows modal.
void WhenBoxShows(std::function<void(QDialog&)> fn)
{
    auto* poll = new QTimer(QCoreApplication::instance());
    QObject::connect(poll, &QTimer::timeout, poll, [poll, fn] {
        auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        poll->deleteLater();
        poll->stop();
        fn(*box);
    });
    poll->start(5);
}

enum class OwnerAt { None, Middle, Corner };

class DialogPlacement;

struct PlacementCase {
    const char* kind;
    OwnerAt owner;
    std::function<QRect(DialogPlacement&)> open;
    // Where the window should stand, given its size.
    std::function<QRect(DialogPlacement&, const QSize&)> expected;
};
void PrintTo(const PlacementCase& c, std::ostream* os) { *os << c.kind; }

class DialogPlacement : public ::testing::TestWithParam<PlacementCase> {
public:
    void SetUp() override { TestApp(); }
    void TearDown() override
    {
        app.m_pMainWnd = nullptr;
        if (owner.m_hWnd)
            owner.DestroyWindow();
        ProcessEvents();
    }

    void PlaceOwner(OwnerAt at)
    {
        if (at == OwnerAt::None)
            return;
        ASSERT_TRUE(owner.CreateIndirect(&kOwner, nullptr));
        const QRect area = WorkArea();
        const QSize size(300, 220);
        const QPoint place = at == OwnerAt::Middle ? area.topLeft() + QPoint(60, 50)
                                                   : area.bottomRight() - QPoint(size.width() / 3, size.height() / 3);
        Widget(&owner)->setGeometry(QRect(place, size));
        Widget(&owner)->show();
        app.m_pMainWnd = &owner;
        ProcessEvents();
    }
    CWnd* Owner() { return owner.m_hWnd ? &owner : nullptr; }
    QRect OwnerFrame() { return Widget(&owner)->frameGeometry(); }
    QPoint OwnerClient() { return Widget(&owner)->mapToGlobal(QPoint()); }

    QRect Modal(const DialogTemplate& tmpl, std::function<void(PlacedDialog&)> init = {})
    {
        PlacedDialog dlg;
        dlg.InitModalIndirect(&tmpl, Owner());
        QRect where;
        dlg.onInit = [&](PlacedDialog& d) {
            if (init)
                init(d);
            WhenModal([&] {
                where = Widget(&d)->frameGeometry();
                d.EndDialog(IDCANCEL);
            });
        };
        dlg.DoModal();
        return where;
    }
    QRect Modeless(const DialogTemplate& tmpl, CWnd* parent)
    {
        PlacedDialog dlg;
        if (!dlg.CreateIndirect(&tmpl, parent))
            return {};
        dlg.ShowWindow(SW_SHOW);
        ProcessEvents();
        QWidget* w = Widget(&dlg);
        const QRect where = w->isWindow() ? w->frameGeometry() : QRect(w->mapToGlobal(QPoint()), w->size());
        dlg.DestroyWindow();
        return where;
    }
    static QRect Box(const std::function<void()>& ask)
    {
        QRect where;
        WhenBoxShows([&](QDialog& box) {
            where = box.frameGeometry();
            box.done(0);
        });
        ask();
        return where;
    }
    // A box asked for while a modal dialog of the owner runs; runningDialog is where that stood.
    QRect BoxFromRunningDialog()
    {
        QRect where;
        Modal(kHidden, [&](PlacedDialog& d) {
            QTimer::singleShot(0, [&] {
                runningDialog = Widget(&d)->frameGeometry();
                where = Box([] { AfxMessageBox(u"From the dialog", MB_OK); });
            });
        });
        return where;
    }

    CWinApp app;
    PlacedDialog owner;
    QRect runningDialog;
};

QRect OnOwner(DialogPlacement& t, const QSize& s) { return Centred(t.OwnerFrame(), s, false); }
QRect OnOwnerInWorkArea(DialogPlacement& t, const QSize& s) { return Centred(t.OwnerFrame(), s, true); }
QRect OnScreen(DialogPlacement&, const QSize& s) { return Centred(WorkArea(), s, false); }
QRect AtTemplate(DialogPlacement&, const QSize& s) { return QRect(TemplatePoint(kTemplateX, kTemplateY), s); }
QRect BesideOwner(DialogPlacement& t, const QSize& s)
{
    return QRect(t.OwnerClient() + TemplatePoint(kTemplateX, kTemplateY), s);
}

TEST_P(DialogPlacement, OpensWhereItsKindBelongs)
{
    PlaceOwner(GetParam().owner);
    const QRect got = GetParam().open(*this);
    ASSERT_TRUE(got.isValid()) << "nothing opened";
    const QRect expected = GetParam().expected(*this, got.size());
    // The toolkit's own boxes round their centre differently by a pixel or two.
    EXPECT_LE((got.topLeft() - expected.topLeft()).manhattanLength(), 4)
        << "at " << got.x() << "," << got.y() << " expected " << expected.x() << "," << expected.y();
    if (std::string(GetParam().kind) != "child") {
        EXPECT_TRUE(WorkArea().contains(got)) << "reaches out of the work area";
    }
}

const PlacementCase kPlacements[] = {
    {"modal, owner in the middle", OwnerAt::Middle, [](DialogPlacement& t) { return t.Modal(kHidden); }, OnOwner},
    {"modal, owner at the corner", OwnerAt::Corner, [](DialogPlacement& t) { return t.Modal(kHidden); },
     OnOwnerInWorkArea},
    {"modal without owner", OwnerAt::None, [](DialogPlacement& t) { return t.Modal(kHidden); }, OnScreen},
    {"modal, centred template", OwnerAt::Middle, [](DialogPlacement& t) { return t.Modal(kCentred); }, OnOwner},
    {"modal that places itself", OwnerAt::Middle,
     [](DialogPlacement& t) {
         return t.Modal(kHidden,
                        [](PlacedDialog& d) { d.SetWindowPos(nullptr, 33, 44, 0, 0, SWP_NOSIZE | SWP_NOZORDER); });
     },
     [](DialogPlacement&, const QSize& s) { return QRect(QPoint(33, 44), s); }},
    {"modeless, owned, hidden", OwnerAt::Middle, [](DialogPlacement& t) { return t.Modeless(kHidden, t.Owner()); },
     BesideOwner},
    {"modeless, owned, visible", OwnerAt::Middle, [](DialogPlacement& t) { return t.Modeless(kVisible, t.Owner()); },
     BesideOwner},
    {"modeless, unowned, hidden", OwnerAt::Middle, [](DialogPlacement& t) { return t.Modeless(kHidden, nullptr); },
     OnScreen},
    {"modeless, unowned, visible, absolute", OwnerAt::Middle,
     [](DialogPlacement& t) { return t.Modeless(kVisibleAbsolute, nullptr); }, AtTemplate},
    {"modeless, unowned, visible, past the screen", OwnerAt::Middle,
     [](DialogPlacement& t) { return t.Modeless(kVisibleOffScreen, nullptr); },
     [](DialogPlacement&, const QSize& s) { return Centred(QRect(TemplatePoint(3000, 2000), s), s, true); }},
    {"child", OwnerAt::Middle, [](DialogPlacement& t) { return t.Modeless(kChild, t.Owner()); }, BesideOwner},
    {"box owned by a window, in the middle", OwnerAt::Middle,
     [](DialogPlacement& t) { return t.Box([&t] { MessageBox(t.Owner()->m_hWnd, u"Owned", u"Box", MB_OK); }); },
     OnOwner},
    {"box owned by a window, at the corner", OwnerAt::Corner,
     [](DialogPlacement& t) { return t.Box([&t] { MessageBox(t.Owner()->m_hWnd, u"Owned", u"Box", MB_OK); }); },
     OnOwnerInWorkArea},
    {"application box, main window in the middle", OwnerAt::Middle,
     [](DialogPlacement& t) { return t.Box([] { AfxMessageBox(u"Application", MB_OK); }); }, OnOwner},
    {"application box, main window at the corner", OwnerAt::Corner,
     [](DialogPlacement& t) { return t.Box([] { AfxMessageBox(u"Application", MB_OK); }); }, OnOwnerInWorkArea},
    {"application box without main window", OwnerAt::None,
     [](DialogPlacement& t) { return t.Box([] { AfxMessageBox(u"Application", MB_OK); }); }, OnScreen},
    {"application box from a running dialog", OwnerAt::Middle,
     [](DialogPlacement& t) { return t.BoxFromRunningDialog(); },
     [](DialogPlacement& t, const QSize& s) { return Centred(t.runningDialog, s, true); }},
    {"save dialog, main window in the middle", OwnerAt::Middle,
     [](DialogPlacement& t) {
         return t.Box([] { CFileDialog(FALSE, u"avi", nullptr, OFN_HIDEREADONLY, u"AVI (*.AVI)|*.avi|").DoModal(); });
     },
     OnOwnerInWorkArea},
    {"save dialog, main window at the corner", OwnerAt::Corner,
     [](DialogPlacement& t) {
         return t.Box([] { CFileDialog(FALSE, u"avi", nullptr, OFN_HIDEREADONLY, u"AVI (*.AVI)|*.avi|").DoModal(); });
     },
     OnOwnerInWorkArea},
};

INSTANTIATE_TEST_SUITE_P(Kinds, DialogPlacement, ::testing::ValuesIn(kPlacements));

} // namespace
