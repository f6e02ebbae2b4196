// Start-up to the first painted main window: the game (with the shipped help file in its folder)
// against a bare Qt program that shows an empty main window of the same size with the same menu bar.
// Both run unchanged with the same probe preloaded, which ends each process at its first paint, in
// paired runs whose order alternates. Prints medians of time and peak memory, the ratio of the
// medians, and the median of the pairs' own ratios, which the machine's slow spells disturb less.
//
//   bench_startup [pairs]     (default 20; the platform is QT_QPA_PLATFORM, offscreen unless set)
#include "ChildRun.h"

#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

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

}  // namespace

int main(int argc, char** argv) {
    const int pairs = argc > 1 ? std::atoi(argv[1]) : 20;
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    const std::string game = TARVIK_PROGRAM, bare = BARE_PROGRAM, folder = HELP_FOLDER;
    try {
        const Sample gameWarm = Measure(game, folder), bareWarm = Measure(bare, folder);  // fill the page cache
        std::vector<double> gameTime, bareTime, gamePeak, barePeak;
        for (int pair = 0; pair < pairs; ++pair) {
            const bool gameFirst = pair % 2 == 0;
            const Sample first = Measure(gameFirst ? game : bare, folder);
            const Sample second = Measure(gameFirst ? bare : game, folder);
            const Sample& g = gameFirst ? first : second;
            const Sample& b = gameFirst ? second : first;
            gameTime.push_back(g.seconds), bareTime.push_back(b.seconds);
            gamePeak.push_back(g.peakMegabytes), barePeak.push_back(b.peakMegabytes);
        }
        const double gt = Median(gameTime), bt = Median(bareTime), gp = Median(gamePeak), bp = Median(barePeak);
        std::printf("start-up to first painted main window, %d paired runs, platform %s\n", pairs,
                    std::getenv("QT_QPA_PLATFORM"));
        std::printf("  window size: game %s, bare %s\n", gameWarm.size.c_str(), bareWarm.size.c_str());
        std::printf("  time        game %8.1f ms   bare Qt %8.1f ms   ratio %.2f   paired ratios' median %.2f\n",
                    gt * 1e3, bt * 1e3, gt / bt, MedianOfPairedRatios(gameTime, bareTime));
        std::printf("  peak memory game %8.1f MB   bare Qt %8.1f MB   ratio %.2f   paired ratios' median %.2f\n", gp,
                    bp, gp / bp, MedianOfPairedRatios(gamePeak, barePeak));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_startup: %s\n", e.what());
        return 1;
    }
    return 0;
}
