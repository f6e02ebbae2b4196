/*
 * Runs a command under the launcher and turns what comes back through one pipe into a ChildRun.
 * RunChild builds the argument list, spawns the launcher with stdout on the pipe, reads to end of
 * file, stamps the end time and reaps the process. ParseLauncherLines then cuts the two report
 * lines out of the text and fills in the figures, and the wall time is the end stamp minus the
 * launcher's start stamp. The median functions condense the figures of many runs.
 */
#include "ChildRun.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <spawn.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

long long MonotonicNanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

// The pointers lead into the strings' own buffers, so the vector must outlive them and stay
// unchanged. The closing nullptr marks the end of argv.
std::vector<char*> Pointers(std::vector<std::string>& strings) {
    std::vector<char*> pointers;
    for (auto& s : strings) pointers.push_back(s.data());
    pointers.push_back(nullptr);
    return pointers;
}

std::string ReadAll(int fd) {
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;) text.append(buffer, size_t(n));
    return text;
}

// Takes the launcher's "spawned" and "rusage" lines out of the output, leaving the program's own.
void ParseLauncherLines(ChildRun& run) {
    const size_t firstEnd = run.output.find('\n');
    // Searched from the back, because the program's own output may contain "rusage " too and the
    // launcher prints its line last.
    const size_t lastStart = run.output.rfind("rusage ");
    long long user = 0, system = 0;
    // The positions are tested first, so the second sscanf never starts from npos.
    if (firstEnd == std::string::npos || lastStart == std::string::npos ||
        std::sscanf(run.output.c_str(), "spawned %lld", &run.startNanoseconds) != 1 ||
        std::sscanf(run.output.c_str() + lastStart, "rusage %ld %lld %lld %d", &run.peakKilobytes, &user, &system,
                    &run.status) != 4)
        throw std::runtime_error("bench_launch said nothing about its program");
    run.cpuSeconds = double(user + system) / 1e6;
    // For "spawned 5\nhi\nrusage ..." firstEnd is 9 and lastStart 13, which keeps 3 characters,
    // "hi\n".
    run.output = run.output.substr(firstEnd + 1, lastStart - firstEnd - 1);
}

}  // namespace

ChildRun RunChild(const std::vector<std::string>& command, const std::string& folder, const std::string& preload) {
    std::vector<std::string> arguments{BENCH_LAUNCHER};
    // The launcher looks for --preload only as its first argument, so it goes before the command.
    if (!preload.empty()) arguments.insert(arguments.end(), {"--preload", preload});
    arguments.insert(arguments.end(), command.begin(), command.end());
    std::vector<char*> argv = Pointers(arguments);
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) throw std::runtime_error("pipe failed");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[1]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);  // Qt's chatter
    if (!folder.empty()) posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    pid_t pid = 0;
    const int error = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // Our copy of the write end has to go, or ReadAll would never see the end of the file.
    close(pipeEnds[1]);
    if (error != 0) {
        close(pipeEnds[0]);
        throw std::runtime_error("cannot start " + arguments[0] + ": " + std::strerror(error));
    }
    ChildRun run;
    // Read before waiting: a child that fills the pipe blocks until someone empties it, and
    // waitpid would then never return.
    run.output = ReadAll(pipeEnds[0]);
    close(pipeEnds[0]);
    const long long end = MonotonicNanoseconds();
    int launcherStatus = 0;
    waitpid(pid, &launcherStatus, 0);
    ParseLauncherLines(run);
    // CLOCK_MONOTONIC is shared by all processes of the machine, so the launcher's stamp can be
    // subtracted from ours.
    run.wallSeconds = double(end - run.startNanoseconds) / 1e9;
    return run;
}

// Takes a copy, so sorting leaves the caller's order alone. {4, 1, 3, 2} gives (2 + 3) / 2 = 2.5;
// an empty list gives 0.
double Median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// Pairs whose second value is not positive are skipped, as are entries beyond the shorter list.
// {2, 9, 3} against {1, 3, 3} gives the ratios 2, 3 and 1, so 2.
double MedianOfPairedRatios(const std::vector<double>& ours, const std::vector<double>& theirs) {
    std::vector<double> ratios;
    for (size_t i = 0; i < std::min(ours.size(), theirs.size()); ++i)
        if (theirs[i] > 0) ratios.push_back(ours[i] / theirs[i]);
    return Median(ratios);
}
