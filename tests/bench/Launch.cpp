// Starts a command and reports its resources, for the benchmarks. Started by a benchmark, it is a
// fresh small process, so the peak memory the kernel reports for its child is the child's own and
// not the benchmark's (a child forked straight from a big process starts its count at that size).
//
//   bench_launch [--preload library] command [arguments]
// Writes "spawned <CLOCK_MONOTONIC ns>" before starting the command, whose own output follows, then
// "rusage <peak KB> <user us> <system us> <wait status>".
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

int main(int argc, char** argv) {
    int first = 1;
    const char* preload = nullptr;
    if (argc > 2 && std::strcmp(argv[1], "--preload") == 0) preload = argv[2], first = 3;
    if (first >= argc) return 2;
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    std::printf("spawned %lld\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
    std::fflush(stdout);
    const pid_t child = fork();
    if (child == 0) {
        if (preload) setenv("LD_PRELOAD", preload, 1);
        execvp(argv[first], argv + first);
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (child < 0 || wait4(child, &status, 0, &usage) < 0) return 1;
    std::printf("rusage %ld %lld %lld %d\n", usage.ru_maxrss,
                static_cast<long long>(usage.ru_utime.tv_sec) * 1000000 + usage.ru_utime.tv_usec,
                static_cast<long long>(usage.ru_stime.tv_sec) * 1000000 + usage.ru_stime.tv_usec, status);
    return 0;
}
