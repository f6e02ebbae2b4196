#pragma once

#include <string>
#include <vector>

// One run of another program, as the benchmarks measure it: wall time from its start, the CPU time
// it spent (user and system), its peak resident memory, and what it wrote to stdout. The program
// is started through bench_launch, so that its peak memory is its own.
struct ChildRun {
    double wallSeconds = 0;
    double cpuSeconds = 0;
    long peakKilobytes = 0;
    long long startNanoseconds = 0;  // CLOCK_MONOTONIC just before the program was started
    std::string output;              // the program's own stdout
    int status = 0;
};

// Runs command in folder (empty: here), with library preloaded into it when one is given.
// Throws std::runtime_error when it cannot be started.
ChildRun RunChild(const std::vector<std::string>& command, const std::string& folder = {},
                  const std::string& preload = {});

double Median(std::vector<double> values);

// The median of ours[i] / theirs[i]: each pair ran back to back, so a slow spell of the machine
// that lasts longer than a pair weighs on both of its runs and drops out of their ratio.
double MedianOfPairedRatios(const std::vector<double>& ours, const std::vector<double>& theirs);
