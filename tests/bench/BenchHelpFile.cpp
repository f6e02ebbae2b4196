// The hostile help files at full size, each read by a fresh process as the game reads Readme.rtf:
// how long loading takes, the peak memory of the process, and, with the rich text view shown, how
// long the event loop stays away at the worst while the view lays the text out. It measures and
// prints; it never judges.
//   bench_help_file            runs every case in child processes and prints a table
//   bench_help_file <file>     loads one file and prints "seconds peak-MB worst-stall-ms", the time the
//                              layout took, and how many pictures the document shows
//   bench_help_file --write D  writes every case's file into folder D (01.rtf, 02.rtf, ...) instead,
//                              to be tried as the game's Readme.rtf
#include "../support/HostileHelpFiles.h"
#include "ChildRun.h"
#include "platform/widgets/RichEdit.h"
#include "platform/base/Exceptions.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTimer>
#include <cstdio>
#include <functional>
#include <sys/resource.h>

namespace {

double PeakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

// Shows the view and runs the event loop with a 1 ms tick until the layout has settled (the scroll
// range unchanged for two seconds) or a minute has passed; returns the longest gap between ticks.
qint64 WorstStall(TRichEdit& edit, qint64& settledAfter) {
    edit.resize(404, 257);
    edit.show();
    QElapsedTimer sinceTick, sinceStart, sinceChange;
    sinceTick.start();
    sinceStart.start();
    sinceChange.start();
    qint64 worst = 0;
    int range = -1;
    QTimer tick;
    tick.setInterval(1);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        worst = std::max(worst, sinceTick.restart());
        if (edit.verticalScrollBar()->maximum() != range) {
            range = edit.verticalScrollBar()->maximum();
            sinceChange.restart();
            settledAfter = sinceStart.elapsed();
        }
        if (sinceChange.elapsed() > 2000 || sinceStart.elapsed() > 60000) QCoreApplication::quit();
    });
    tick.start();
    QCoreApplication::exec();
    return worst;
}

int PicturesShown(const QTextDocument& document) {
    int pictures = 0;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it) pictures += it.fragment().charFormat().isImageFormat();
    return pictures;
}

int LoadOne(const QString& path) {
    QElapsedTimer clock;
    clock.start();
    TRichEdit edit;
    try {
        edit.LoadFromFile(path);
    } catch (const Exception& error) {
        std::printf("%.2f %.0f - refused: %s\n", clock.elapsed() / 1000.0, PeakMegabytes(),
                    error.Message().toStdString().c_str());
        return 0;
    }
    const double seconds = clock.elapsed() / 1000.0;
    qint64 settled = 0;
    const qint64 stall = WorstStall(edit, settled);
    std::printf("%.2f %.0f %lld (laid out in %.1f s, %d pictures)\n", seconds, PeakMegabytes(), stall, settled / 1000.0,
                PicturesShown(*edit.document()));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    const bool writeOnly = arguments.size() > 2 && arguments[1] == "--write";
    if (arguments.size() > 1 && !writeOnly) return LoadOne(arguments[1]);

    using namespace HostileHelpFiles;
    const qsizetype limit = TRichEdit::kMaxFileSize;
    std::vector<NamedHelpFile> cases = {
        {"NUL bytes at the size limit", [&] { return NulBytes(limit); }},
        {"one line at the size limit", [&] { return OneLongLine(limit); }},
        {"empty lines at the size limit", [&] { return EmptyLines(limit); }},
        {"empty rich text paragraphs at the size limit", [&] { return EmptyParagraphs(limit); }},
        {"table nested 2000 deep", [] { return NestedTable(2000); }},
        {"100 tables 8 deep (73 KB)", [] { return NestedTables(8, 73 << 10); }},
        {"tables 2000 deep up to the size limit", [&] { return NestedTables(2000, limit); }},
        {"5000 x 5000 PNGs shown at 1 x 1 up to the size limit",
         [&] {
             return LargePicturesShownSmall({5000, 5000}, limit);
         }},
        {"Cyrillic rich text, 1 MB", [] { return CyrillicRichText(1 << 20); }},
        {"Cyrillic rich text at the size limit", [&] { return CyrillicRichText(limit); }},
        {"Cyrillic rich text, 10 MB", [] { return CyrillicRichText(10 << 20); }},
    };
    for (NamedHelpFile& largest : LargestHelpFiles()) cases.push_back(std::move(largest));
    QTemporaryDir folder;
    std::printf("%-55s %9s  %s\n", "file", "bytes", writeOnly ? "written to" : "load-s peak-MB worst-stall-ms");
    int number = 0;
    for (const NamedHelpFile& c : cases) {
        const QByteArray bytes = c.make();
        const QString path = writeOnly ? QStringLiteral("%1/%2.rtf").arg(arguments[2]).arg(++number, 2, 10, QChar('0'))
                                       : folder.filePath("Readme.rtf");
        QFile file(path);
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write(bytes);
        file.close();
        if (writeOnly) {
            std::printf("%-55s %9lld  %s\n", c.name, qlonglong(bytes.size()), path.toLocal8Bit().constData());
            continue;
        }
        // Started through the launcher: a child forked from here would report this process's peak
        // memory (that of making the pictures) as its own.
        const ChildRun run = RunChild({QCoreApplication::applicationFilePath().toStdString(), path.toStdString()});
        std::printf("%-55s %9lld  %s", c.name, qlonglong(bytes.size()), run.output.c_str());
        std::fflush(stdout);
    }
    return 0;
}
