// The threads of this process as /proc shows them: each one's name and nice value.
#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

struct ThreadNice {
    std::string name;
    int nice;
};

inline std::vector<ThreadNice> ThreadsByProc()
{
    std::vector<ThreadNice> threads;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task", error)) {
        std::ifstream file(entry.path() / "stat");
        std::string stat;
        std::getline(file, stat);
        const size_t open = stat.find('(');
        const size_t close = stat.rfind(')');
        if (open == std::string::npos || close == std::string::npos || close < open)
            continue; // the thread ended while it was read
        std::istringstream fields(stat.substr(close + 1));
        std::string field;
        // The nice value is the 19th field; the 3rd follows the name.
        int index = 3;
        for (; index <= 19 && fields >> field; ++index) {}
        if (index == 20)
            threads.push_back({stat.substr(open + 1, close - open - 1), std::stoi(field)});
    }
    return threads;
}

// The threads that do the work (workers/work_nice.h) name themselves so.
inline bool IsWorkThread(const std::string& name) { return name == "pool worker" || name == "serial worker"; }
