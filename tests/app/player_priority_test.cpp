// Task priority as an ordinary user during a real run: the work threads follow each choice of the
// menu, down and back up, and the run writes every frame.
#include "dialogs/avi_set_dlg.h"
#include "resources/resource_ids.h"
#include "tests/app/player_fixture.h"
#include "tests/support/decoded_video.h"
#include "tests/support/thread_nice.h"
#include "workers/part_pool.h"

#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

constexpr uid_t kNobody = 65534;
constexpr const char* kAsUser = "TORVINA_TEST_AS_ORDINARY_USER";

// Runs this one test again in a new process of this program as uid 65534, without RLIMIT_NICE;
// its exit code, or -1 when that user cannot start the program.
int RerunAsOrdinaryUser()
{
    const std::string filter = std::string("--gtest_filter=") +
                               ::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name() + "." +
                               ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        const rlimit none{0, 0};
        if (setpriority(PRIO_PROCESS, 0, 0) != 0 || setrlimit(RLIMIT_NICE, &none) != 0 || setgid(kNobody) != 0 ||
            setuid(kNobody) != 0)
            _exit(120);
        setenv(kAsUser, "1", 1);
        setenv("HOME", "/tmp", 1);
        unsetenv("XDG_CONFIG_HOME");
        execl("/proc/self/exe", "player_priority", filter.c_str(), static_cast<char*>(nullptr));
        _exit(121);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return 122;
    return WEXITSTATUS(status) == 121 ? -1 : WEXITSTATUS(status);
}

// Waits (the machine may be loaded) until every work thread runs at nice; what it saw last, or
// empty. The run does not go on meanwhile: this is the user-interface thread.
std::string WorkThreadsAt(int nice)
{
    std::string seen;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (std::chrono::steady_clock::now() < deadline) {
        seen.clear();
        bool all = true;
        for (const ThreadNice& thread : ThreadsByProc())
            if (IsWorkThread(thread.name)) {
                seen += thread.name + " " + std::to_string(thread.nice) + "; ";
                all = all && thread.nice == nice;
            }
        if (all)
            return {};
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return seen;
}

class PlayerPriorityTest : public PlayerFixture {};

TEST_F(PlayerPriorityTest, LowNormalLowNormalDuringARunAsAnOrdinaryUser)
{
    if (geteuid() == 0 && !std::getenv(kAsUser)) {
        const int exitCode = RerunAsOrdinaryUser();
        if (exitCode < 0)
            GTEST_SKIP() << "uid " << kNobody << " cannot start this program";
        EXPECT_EQ(exitCode, 0) << "see the lines of the run as uid " << kNobody << " above";
        return;
    }
    errno = 0;
    if (getpriority(PRIO_PROCESS, 0) != 0)
        GTEST_SKIP() << "started with a nice value other than 0";
    constexpr int kCount = 40;
    TempDir dir;
    MakeJpegFolder(dir, kCount);
    ModalScript script;
    OpenFolder(script, dir);
    MakeAvi(mmioFOURCC('M', 'J', 'P', 'G'));
    const bool poolHasWorkers = workers::PartPool::Instance().Threads() > 1;

    // The user's choices through the menu's message, one at each of these frames, and the class
    // ticked and the work threads' nice value afterwards.
    const struct Step {
        int atFrame;
        UINT command;
        int nice;
    } kSteps[] = {
        {4, ID_PRIORITY_LOW, 19},
        {10, ID_PRIORITY_NORMAL, 0},
        {16, ID_PRIORITY_LOW, 19},
        {22, ID_PRIORITY_NORMAL, 0},
    };
    size_t next = 0;
    bool posted = false;
    std::vector<int> checkedAt;
    QTimer user;
    user.setInterval(0);
    QObject::connect(&user, &QTimer::timeout, [&] {
        if (next == std::size(kSteps) || m_doc->m_nRunState != RunState::Running)
            return;
        const Step& step = kSteps[next];
        if (!posted && m_view->GetIndex() >= step.atFrame) {
            m_frame->PostMessage(WM_COMMAND, step.command, 0);
            posted = true;
        } else if (posted) {
            SCOPED_TRACE(next);
            CCmdUI state;
            state.m_nID = step.command;
            m_frame->UpdateCommandState(state);
            EXPECT_EQ(state.m_nCheck, 1);
            if (poolHasWorkers) {
                EXPECT_EQ(WorkThreadsAt(step.nice), std::string());
            }
            errno = 0;
            EXPECT_EQ(getpriority(PRIO_PROCESS, 0), 0) << "the user-interface thread keeps its value";
            checkedAt.push_back(m_view->GetIndex());
            posted = false;
            ++next;
        }
    });
    user.start();
    std::vector<QString> boxes;
    script.Add("AVI path", ModalScript::ChoosePath(QString::fromStdString(dir.Native() + "/out.avi")));
    script.Add("AVI settings", ModalScript::Press<CAVISetDlg>(IDOK));
    script.Add("saved", ModalScript::Box(boxes));
    Command(ID_PLAY);
    user.stop();
    EXPECT_TRUE(script.Left().empty());
    EXPECT_EQ(checkedAt.size(), std::size(kSteps)) << "the run ended before every step";
    EXPECT_EQ(DecodeVideo(dir.Native() + "/out.avi").frames.size(), static_cast<size_t>(kCount));
}

} // namespace
