// Start-up to the first painted main window: the game (with the shipped help file in its folder)
// against a bare Qt program that shows an empty main window of the same size with the same menu bar.
// Both run unchanged with the same probe preloaded, which ends each process once its first window is
// painted on screen. Each round runs every program once on Qt's offscreen platform and once on X11
// (one Xvfb for the whole run, when there is one), in an order that rotates from round to round.
// Prints, for each platform, medians of time and peak memory, the ratio of the medians to the bare
// window's, and the median of each round's own ratios, which the machine's slow spells disturb less.
//
//   bench_startup [rounds] [other game ...]    (default 20 rounds; other builds of the game, such as
//                                               an older one, run in the same rounds)
#include "ChildRun.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <map>
#include <optional>
#include <spawn.h>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

struct Sample {
    double seconds;
    double peakMegabytes;
    std::string size;
};

Sample Measure(const std::string& program, const std::string& folder) {
    const ChildRun run = RunChild({program}, folder, PROBE_LIBRARY);
    long long paintedAt = 0;
    char size[32] = {};
    if (std::sscanf(run.output.c_str(), "painted %lld %31s", &paintedAt, size) != 2)
        throw std::runtime_error(program + " ended without painting a window");
    return {double(paintedAt - run.startNanoseconds) / 1e9, double(run.peakKilobytes) / 1024.0, size};
}

// An X server of its own for the whole run: Xvfb picks a free display and writes its number once it
// accepts clients. Ended with the run.
class VirtualDisplay {
public:
    VirtualDisplay() {
        int ends[2];
        if (pipe(ends) != 0) return;
        const std::string fd = std::to_string(ends[1]);
        std::vector<std::string> arguments = {"Xvfb",        "-displayfd", fd,    "-screen", "0",
                                              "1024x768x24", "-nolisten",  "tcp", "-noreset"};
        std::vector<char*> argv;
        for (std::string& argument : arguments) argv.push_back(argument.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addclose(&actions, ends[0]);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        const bool started = posix_spawnp(&pid_, "Xvfb", &actions, nullptr, argv.data(), environ) == 0;
        posix_spawn_file_actions_destroy(&actions);
        close(ends[1]);
        std::string number;
        char c;
        while (started && read(ends[0], &c, 1) == 1 && c != '\n') number += c;
        close(ends[0]);
        if (!started) pid_ = 0;
        if (!number.empty()) display_ = ":" + number;
    }
    ~VirtualDisplay() {
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    // Empty when Xvfb could not be started.
    const std::string& Display() const { return display_; }

private:
    pid_t pid_ = 0;
    std::string display_;
};

struct Platform {
    std::string name;     // as QT_QPA_PLATFORM takes it
    std::string display;  // DISPLAY for X11
};

struct Program {
    std::string label;
    std::string path;
};

// Samples of one program on one platform, in round order.
struct Series {
    std::vector<double> time, peak;
    std::string size;
};

void PrintPlatform(const Platform& platform, const std::vector<Program>& programs,
                   const std::map<std::string, Series>& series, int rounds) {
    const Series& bare = series.at("bare Qt");
    std::printf("start-up to first painted main window, %d rounds, platform %s\n", rounds, platform.name.c_str());
    for (const Program& program : programs) {
        const Series& s = series.at(program.label);
        std::printf("  %-10s %s  time %7.1f ms  peak %5.1f MB", program.label.c_str(), s.size.c_str(),
                    Median(s.time) * 1e3, Median(s.peak));
        if (&s != &bare)
            std::printf("  ratio to bare: time %.2f (rounds' median %.2f), memory %.2f (rounds' median %.2f)",
                        Median(s.time) / Median(bare.time), MedianOfPairedRatios(s.time, bare.time),
                        Median(s.peak) / Median(bare.peak), MedianOfPairedRatios(s.peak, bare.peak));
        std::printf("\n");
    }
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
    const std::string folder = HELP_FOLDER;
    std::vector<Program> programs = {{"game", TARVIK_PROGRAM}, {"bare Qt", BARE_PROGRAM}};
    for (int i = 2; i < argc; ++i) programs.push_back({"other " + std::to_string(i - 1), argv[i]});
    for (size_t i = 2; i < programs.size(); ++i) std::printf("other %zu: %s\n", i - 1, programs[i].path.c_str());

    const VirtualDisplay x11;
    std::vector<Platform> platforms = {{"offscreen", {}}};
    if (x11.Display().empty()) std::printf("X11: skipped, Xvfb could not be started\n");
    else platforms.push_back({"xcb", x11.Display()});
    try {
        std::map<std::string, std::map<std::string, Series>> results;  // platform, program
        for (int round = -1; round < rounds; ++round) {                // round -1 fills the page cache
            for (const Platform& platform : platforms) {
                setenv("QT_QPA_PLATFORM", platform.name.c_str(), 1);
                if (!platform.display.empty()) setenv("DISPLAY", platform.display.c_str(), 1);
                for (size_t k = 0; k < programs.size(); ++k) {
                    const Program& program = programs[(k + size_t(std::max(round, 0))) % programs.size()];
                    const Sample sample = Measure(program.path, folder);
                    if (round < 0) continue;
                    Series& s = results[platform.name][program.label];
                    s.time.push_back(sample.seconds);
                    s.peak.push_back(sample.peakMegabytes);
                    s.size = sample.size;
                }
            }
        }
        for (const Platform& platform : platforms) PrintPlatform(platform, programs, results[platform.name], rounds);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_startup: %s\n", e.what());
        return 1;
    }
    return 0;
}
