// How long the program takes from its start to its window, and from there to its end, with a
// settings file of many values written by hand: 10, 1 000, 10 000 and 100 000 values in the key
// the program reads its own settings from, a file of short lines as large as is read, and one
// of 60 MB; and with a Setting.ini of 4 MB in the settings folder. Each case starts
// the program afresh (offscreen), which closes its window as soon as it is shown; the processor
// time of the whole run is printed too, as the wall clock of a busy machine varies.
//   start_bench [--give-up SECONDS]
// Run it on one core as `taskset -c 0 build/bench/start_bench`.
#include "app/main_frame.h"
#include "app/torvina_app.h"
#include "platform/afx/win_main.h"
#include "platform/vfw/compressor_boxes.h"
#include "platform/win/registry_store.h"
#include "resources/program_resources.h"

#include <QCoreApplication>
#include <QTimer>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

CTorvinaApp theApp;

namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kChildFlag = "--shown-then-close";
constexpr const char* kKey = "HKEY_CURRENT_USER\\Software\\Zarn\\Torvina\\DATA";

// The child: says when the window is up, then closes it as a user would.
void ReportShownWindow()
{
    QTimer::singleShot(0, [] {
        std::printf("shown\n");
        std::fflush(stdout);
        if (CWnd* main = AfxGetMainWnd())
            main->PostMessage(WM_CLOSE);
    });
}

int RunProgram(char* program)
{
    InstallResourceProvider(&ProgramResources());
    vfw::InstallCompressorBoxes();
    qAddPreRoutine(ReportShownWindow);
    int qtArgc = 1;
    char* qtArgv[] = {program, nullptr};
    return AfxWinMain(qtArgc, qtArgv);
}

void WriteValues(const std::string& file, long long values)
{
    std::ofstream out(file, std::ios::binary);
    out << "REGEDIT4\n\n[" << kKey << "]\n";
    char line[64];
    for (long long i = 0; i < values; ++i) {
        std::snprintf(line, sizeof line, "\"v%07lld\"=dword:%08llx\n", i, i & 0xFFFFFFFF);
        out << line;
    }
    out << "\n; end\n";
}

void WriteBytes(const std::string& file, long long bytes)
{
    std::ofstream out(file, std::ios::binary);
    out << "REGEDIT4\n\n[" << kKey << "]\n";
    char line[64];
    long long written = 0;
    for (long long i = 0; written < bytes; ++i) {
        const int length = std::snprintf(line, sizeof line, "\"s%lld\"=\"x\"\n", i);
        out << line;
        written += length;
    }
    out << "\n; end\n";
}

// An ini file of short keys in many sections, with the key name the program reads at its end.
void WriteSettingIni(const std::string& file, long long bytes)
{
    std::ofstream out(file, std::ios::binary);
    char line[64];
    long long written = 0;
    for (long long i = 0; written < bytes; ++i) {
        const int length = i % 100 == 0 ? std::snprintf(line, sizeof line, "[S%lld]\n", i / 100)
                                        : std::snprintf(line, sizeof line, "k%lld=%lld\n", i, i);
        out << line;
        written += length;
    }
    out << "[SAVE]\nRegPos=Zarn\n";
}

struct Timing {
    bool shown = false;
    bool ended = false;
    double toWindow = 0; // seconds
    double toEnd = 0;
    double processor = 0; // seconds of processor time, user and system, of the whole run
};

Timing TimeStart(const std::string& self, const std::string& configHome, int giveUpSeconds)
{
    int pipe[2];
    if (::pipe(pipe) != 0)
        return {};
    const Clock::time_point start = Clock::now();
    const pid_t child = fork();
    if (child == 0) {
        ::dup2(pipe[1], STDOUT_FILENO);
        if (const int quiet = ::open("/dev/null", O_WRONLY); quiet >= 0)
            ::dup2(quiet, STDERR_FILENO);
        ::close(pipe[0]);
        ::close(pipe[1]);
        setenv("XDG_CONFIG_HOME", configHome.c_str(), 1);
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        execl(self.c_str(), self.c_str(), kChildFlag, nullptr);
        _exit(127);
    }
    ::close(pipe[1]);
    Timing timing;
    // The child is ended by an alarm past the time given, so a read never waits longer.
    const pid_t watchdog = fork();
    if (watchdog == 0) {
        ::sleep(static_cast<unsigned>(giveUpSeconds));
        ::kill(child, SIGKILL);
        _exit(0);
    }
    char buffer[64];
    std::string said;
    while (said.find("shown\n") == std::string::npos) {
        const ssize_t got = ::read(pipe[0], buffer, sizeof buffer);
        if (got <= 0)
            break;
        said.append(buffer, static_cast<size_t>(got));
    }
    if (said.find("shown\n") != std::string::npos) {
        timing.shown = true;
        timing.toWindow = std::chrono::duration<double>(Clock::now() - start).count();
    }
    int status = 0;
    rusage usage{};
    ::wait4(child, &status, 0, &usage);
    timing.processor = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                       static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    timing.ended = WIFEXITED(status);
    timing.toEnd = std::chrono::duration<double>(Clock::now() - start).count() - timing.toWindow;
    ::kill(watchdog, SIGKILL);
    ::waitpid(watchdog, nullptr, 0);
    ::close(pipe[0]);
    return timing;
}

std::string Seconds(bool happened, double seconds, int giveUpSeconds)
{
    char text[32];
    if (happened)
        std::snprintf(text, sizeof text, "%9.3f s", seconds);
    else
        std::snprintf(text, sizeof text, "  > %d s", giveUpSeconds);
    return text;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && std::strcmp(argv[1], kChildFlag) == 0)
        return RunProgram(argv[0]);
    int giveUp = 120;
    if (argc == 3 && std::strcmp(argv[1], "--give-up") == 0)
        giveUp = std::max(1, std::atoi(argv[2]));
    else if (argc != 1) {
        std::fprintf(stderr, "usage: start_bench [--give-up SECONDS]\n");
        return 2;
    }
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    std::string root = (std::filesystem::temp_directory_path() / "torvina-start-XXXXXX").string();
    if (!mkdtemp(root.data()))
        return 1;

    struct Case {
        const char* what;
        long long values; // 0: bytes instead
        long long bytes;
        long long iniBytes = 0; // a Setting.ini of about this size beside the registry file
    };
    const Case cases[] = {
        {"no settings file", -1, 0},
        {"10 values", 10, 0},
        {"1 000 values", 1000, 0},
        {"10 000 values", 10000, 0},
        {"100 000 values", 100000, 0},
        {"the most that is read", 0, win::RegistryStore::kMaxFileBytes - 128},
        {"60 MB of short lines", 0, 60'000'000},
        {"Setting.ini of 4 MB", -1, 0, 4'000'000},
    };
    std::printf("%-22s %12s %12s %14s %12s\n", "settings file", "file bytes", "to window", "window to end",
                "processor");
    for (const Case& c : cases) {
        const std::string home = root + "/" + std::to_string(&c - cases);
        std::filesystem::create_directories(home + "/torvina");
        const std::string file = home + "/torvina/registry";
        if (c.values > 0)
            WriteValues(file, c.values);
        else if (c.bytes > 0)
            WriteBytes(file, c.bytes);
        if (c.iniBytes > 0)
            WriteSettingIni(home + "/torvina/Setting.ini", c.iniBytes);
        const std::string measured = c.iniBytes > 0 ? home + "/torvina/Setting.ini" : file;
        const auto size = std::filesystem::exists(measured) ? std::filesystem::file_size(measured) : 0;
        const Timing timing = TimeStart(self, home, giveUp);
        std::printf("%-22s %12llu %12s %14s %10.3f s\n", c.what, static_cast<unsigned long long>(size),
                    Seconds(timing.shown, timing.toWindow, giveUp).c_str(),
                    Seconds(timing.ended, timing.toEnd, giveUp).c_str(), timing.processor);
        std::fflush(stdout);
    }
    std::filesystem::remove_all(root);
    return 0;
}
