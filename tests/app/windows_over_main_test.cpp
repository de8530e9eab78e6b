// The program's dialogs and boxes as a user meets them: where they open over the main window,
// and what typing into them does.
#include "dialogs/avi_set_dlg.h"
#include "dialogs/output_dlg.h"
#include "dialogs/resize_dlg.h"
#include "dialogs/wmv_set_dlg.h"
#include "image/packed_dib.h"
#include "platform/vfw/vfw_types.h"
#include "resources/app_dialog_ids.h"
#include "resources/clip_resize_ids.h"
#include "resources/resource_ids.h"
#include "tests/app/player_fixture.h"
#include "tests/app/player_input.h"
#include "tests/support/qt_app.h"
#include "tests/support/window_widget.h"

#include <QApplication>
#include <QLineEdit>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

namespace {

QRect WorkArea() { return QGuiApplication::primaryScreen()->availableGeometry(); }

// A window as it stood when it showed, with its OK button when it has one.
struct Shown {
    std::string what;
    QRect frame;
    QRect ok;
};

// Notes where the modal window stands, then lets step act on it.
ModalScript::Step Noted(std::vector<Shown>& into, std::string what, ModalScript::Step step)
{
    return [&into, what, step](QWidget* modal) {
        Shown shown{what, modal->frameGeometry(), {}};
        if (WindowRecord* record = WindowRecord::OfWidget(modal); record && record->Widget() == modal)
            if (CWnd* ok = record->Object()->GetDlgItem(IDOK))
                shown.ok = QRect(WidgetOf(ok)->mapToGlobal(QPoint()), WidgetOf(ok)->size());
        if (!step(modal))
            return false;
        into.push_back(shown);
        return true;
    };
}

enum class MainAt { Middle, Corner };

class WindowsOverMainTest : public PlayerFixture, public ::testing::WithParamInterface<MainAt> {
protected:
    // The tool bar's buttons are brought up to date at idle, before a click.
    void Click(UINT id)
    {
        ProcessEvents();
        m_app.OnIdle(0);
        ClickToolBarButton(m_frame, id);
    }
    void PlaceMain(MainAt at)
    {
        const QRect area = WorkArea();
        const QSize size(720, 480);
        const QPoint place = at == MainAt::Middle ? area.center() - QPoint(size.width() / 2, size.height() / 2)
                                                  : area.bottomRight() - QPoint(size.width() / 4, size.height() / 4);
        QWidget* main = WidgetOf(m_frame);
        main->setGeometry(QRect(place, size));
        ProcessEvents();
    }
    QRect MainFrame() const { return WidgetOf(m_frame)->frameGeometry(); }

    // Each window centred on the main window as far as the work area allows, inside it whole.
    void ExpectOverMain(const std::vector<Shown>& shown)
    {
        const QRect area = WorkArea();
        const QRect main = MainFrame();
        for (const Shown& s : shown) {
            QRect expected(main.center() - QPoint(s.frame.width() / 2, s.frame.height() / 2), s.frame.size());
            expected.moveLeft(std::max(area.left(), std::min(expected.left(), area.right() + 1 - expected.width())));
            expected.moveTop(std::max(area.top(), std::min(expected.top(), area.bottom() + 1 - expected.height())));
            EXPECT_LE((s.frame.topLeft() - expected.topLeft()).manhattanLength(), 4)
                << s.what << " at " << s.frame.x() << "," << s.frame.y() << ", expected " << expected.x() << ","
                << expected.y();
            EXPECT_TRUE(area.contains(s.frame)) << s.what << " reaches out of the screen";
            if (s.ok.isValid()) {
                EXPECT_TRUE(area.contains(s.ok)) << s.what << "'s OK button is off the screen";
            }
        }
    }
};

TEST_P(WindowsOverMainTest, TheSaveDialogTheSettingsAndEveryBoxOfARunOpenOverTheMainWindow)
{
    TempDir dir;
    MakeJpegFolder(dir, 3);
    // The last picture, of another size: the run ends with its error box.
    ASSERT_TRUE(AddPictureOfAnotherSize(dir, u"shotz.jpg"));
    ModalScript script;
    OpenFolder(script, dir);
    PlaceMain(GetParam());
    Command(ID_MAKE_AVI);
    m_view->GetRun().AviWriter().m_pObject->GetSetting()->SetHandler(mmioFOURCC('D', 'I', 'B', ' '));
    std::vector<Shown> shown;
    std::vector<QString> boxes;
    script.Add("AVI path",
               Noted(shown, "save dialog", ModalScript::ChoosePath(QString::fromStdString(dir.Native() + "/out.avi"))));
    script.Add("AVI settings", Noted(shown, "AVI settings", ModalScript::Press<CAVISetDlg>(IDOK)));
    script.Add("error", Noted(shown, "error box", ModalScript::Box(boxes)));
    script.Add("saved", Noted(shown, "end box", ModalScript::Box(boxes)));
    Command(ID_PLAY);
    ASSERT_TRUE(script.Left().empty()) << script.Left().front();
    ASSERT_EQ(shown.size(), 4u);
    ExpectOverMain(shown);
}

TEST_P(WindowsOverMainTest, TheWmvDialogOpensOverTheMainWindowWithItsOkButtonOnTheScreen)
{
    TempDir dir;
    MakeJpegFolder(dir, 2);
    ModalScript script;
    OpenFolder(script, dir);
    PlaceMain(GetParam());
    Command(ID_MAKE_WMV);
    std::vector<Shown> shown;
    script.Add("WMV path",
               Noted(shown, "save dialog", ModalScript::ChoosePath(QString::fromStdString(dir.Native() + "/out.wmv"))));
    std::vector<QString> boxes;
    script.Add("WMV settings", Noted(shown, "Set WMV Encode", ModalScript::Press<CWMVSet>(IDOK)));
    script.Add("saved", Noted(shown, "end box", ModalScript::Box(boxes)));
    Command(ID_PLAY);
    ASSERT_TRUE(script.Left().empty()) << script.Left().front();
    ASSERT_EQ(shown.size(), 3u);
    ASSERT_TRUE(shown[1].ok.isValid());
    ExpectOverMain(shown);
}

// The template shows the dialog on creation at the screen's top-left corner, with no owner.
TEST_P(WindowsOverMainTest, TheClipAndResizeDialogOpensAtItsTemplatesPlaceWhereverTheMainWindowIs)
{
    TempDir dir;
    MakeJpegFolder(dir, 2);
    ModalScript script;
    OpenFolder(script, dir);
    PlaceMain(GetParam());
    Click(ID_CLIP_RESIZE);
    ProcessEvents();
    ASSERT_TRUE(m_view->IsResizeDialogOpen());
    QWidget* dialog = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (WindowRecord* r = WindowRecord::OfWidget(w);
            r && r->Widget() == w && w->isVisible() && dynamic_cast<CResizeDlg*>(r->Object()))
            dialog = w;
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->frameGeometry().topLeft(), WorkArea().topLeft());
}

INSTANTIATE_TEST_SUITE_P(Places, WindowsOverMainTest, ::testing::Values(MainAt::Middle, MainAt::Corner),
                         [](const ::testing::TestParamInfo<MainAt>& info) {
                             return std::string(info.param == MainAt::Middle ? "Middle" : "Corner");
                         });

class TypedIntoTheProgramTest : public PlayerFixture {};

// The frame-rate dialog opens with the rate selected: what is typed replaces it.
TEST_F(TypedIntoTheProgramTest, ARateTypedIntoTheFrameRateDialogReplacesTheShownOne)
{
    struct Case {
        const char* typed;
        Qt::Key key;
        int stored;
    };
    const Case cases[] = {
        {"25", Qt::Key_Return, 250000},
        {"23.976", Qt::Key_Return, 239760},
        {"60", Qt::Key_Escape, 239760},
    };
    ASSERT_EQ(m_doc->m_info.fps, 299700);
    for (const Case& c : cases) {
        ModalScript script;
        script.Add("Setting Output", [&c](QWidget* modal) {
            WindowRecord* record = WindowRecord::OfWidget(modal);
            if (!record || !dynamic_cast<COutputDlg*>(record->Object()))
                return false;
            if (!QTest::qWaitForWindowActive(modal))
                return false;
            QTest::keyClicks(QApplication::focusWidget(), c.typed);
            QTest::keyClick(QApplication::focusWidget(), c.key);
            return true;
        });
        ChooseMenuItem(m_frame, ID_OUTPUT_SETTING);
        ASSERT_TRUE(script.Left().empty()) << c.typed;
        EXPECT_EQ(m_doc->m_info.fps, c.stored) << c.typed;
    }
}

} // namespace
