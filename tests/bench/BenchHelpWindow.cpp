// The largest help files a player may meet, each as Readme.rtf of the game itself, run unchanged with
// the help-window probe preloaded (see HelpWindowProbe.cpp): the time from start to the first painted
// main window, from F1 to the Help window's first paint, the longest time the event loop stayed away
// while the view laid the text out and when Ctrl+End took it to the end, and the process's peak
// memory against twice the file and 64 MB. It measures and prints; it never judges.
//   bench_help_window            every case, each in a fresh game
//   bench_help_window <file>     the game with that file as its Readme.rtf
//   bench_help_window --write D  writes the cases' files into folder D (1.rtf, 2.rtf, ...) instead,
//                                and prints what each is and where it went
// The platform is QT_QPA_PLATFORM, offscreen unless set (xcb under Xvfb shows the same steps on X).
#include "../support/HostileHelpFiles.h"
#include "ChildRun.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr double kMegabyte = 1 << 20;

void Measure(const char* what, const QString& readme) {
    QTemporaryDir folder;
    const qint64 bytes = QFileInfo(readme).size();
    QFile::copy(readme, folder.filePath("Readme.rtf"));
    const ChildRun run = RunChild({TARVIK_PROGRAM}, folder.path().toStdString(), PROBE_LIBRARY);
    long long main = 0, f1 = 0, help = 0, stallLayout = 0, laidOut = 0, stallEnd = 0;
    int atEnd = 0;
    const size_t at = run.output.find("main ");
    const std::string box = run.output.rfind("error-box", 0) == 0 ? " (error box first)" : "";
    if (at == std::string::npos ||
        std::sscanf(run.output.c_str() + at,
                    "main %lld f1 %lld help %lld stall-layout %lld laid-out %lld stall-end %lld at-end %d", &main, &f1,
                    &help, &stallLayout, &laidOut, &stallEnd, &atEnd) != 7) {
        std::printf("%-32s %6.1f  %s", what, bytes / kMegabyte, run.output.c_str());
        return;
    }
    const double peak = run.peakKilobytes / 1024.0, bound = 2 * bytes / kMegabyte + 64;
    std::printf("%-32s %6.1f  %7.2f  %7.3f  %6lld (%4.1f s)  %6lld%s  %6.0f / %4.0f%s\n", what, bytes / kMegabyte,
                (main - run.startNanoseconds) / 1e9, (help - f1) / 1e9, stallLayout, laidOut / 1e3, stallEnd,
                atEnd ? "" : " (not at end)", peak, bound, box.c_str());
    std::fflush(stdout);
}

void PrintHeader() {
    std::printf("%-32s %6s  %7s  %7s  %15s  %6s  %s\n", "file", "MB", "main-s", "F1-s", "stall-ms (laid)", "end-ms",
                "peak-MB / bound");
}

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication application(argc, argv);  // the photos are drawn
    const bool writeOnly = argc > 2 && std::string(argv[1]) == "--write";
    if (argc > 1 && !writeOnly) {
        PrintHeader();
        Measure(argv[1], QString::fromLocal8Bit(argv[1]));
        return 0;
    }
    QTemporaryDir scratch;
    const QDir folder(writeOnly ? QString::fromLocal8Bit(argv[2]) : scratch.path());
    if (!writeOnly) PrintHeader();
    int number = 0;
    for (const auto& [what, make] : HostileHelpFiles::LargestHelpFiles()) {
        const QString path = folder.filePath(writeOnly ? QStringLiteral("%1.rtf").arg(++number) : "case.rtf");
        QFile file(path);
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write(make());
        file.close();
        if (writeOnly) std::printf("%-36s  %s\n", what, path.toLocal8Bit().constData());
        else Measure(what, path);
    }
    return 0;
}
