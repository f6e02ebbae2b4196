// ConvertAll2Bmp of a 4000 x 3000 JPEG against libjpeg-turbo's own `djpeg -bmp`, and decoding alone
// (TJPEGImage) against `djpeg` writing to /dev/null, in paired runs whose order alternates. Prints
// medians of our figure, djpeg's and their ratio; it measures, it does not judge.
//
// Each conversion of ours runs in a fresh process of this program, as djpeg does. Its time is the
// call's; its peak memory is that of the whole process (Qt included), beside which the growth over
// the call alone is printed. djpeg's figures are those of its whole process.
//
//   bench_convert [pairs]     (default 7)
//   bench_convert --convert source destination    (one conversion; prints its time and growth)
#include "ChildRun.h"
#include "controls/Image2000.h"
#include "platform/pictures/JPEGImage.h"

#include <QApplication>
#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <stdexcept>
#include <string>
#include <unistd.h>

namespace {

// At three bytes a pixel this is 36,000,000 bytes of pixels. A row of 12,000 bytes is a multiple
// of four, so a 24-bit bitmap of it needs no padding at the row ends.
constexpr int kWidth = 4000, kHeight = 3000;

// A picture with smooth gradients, edges and a little grain, so that it compresses like a photo.
void WritePhotoLikePpm(const std::string& path) {
    std::ofstream out(path, std::ios::binary);
    out << "P6\n" << kWidth << ' ' << kHeight << "\n255\n";
    std::string row(size_t(kWidth) * 3, '\0');
    // The seed is fixed, so every run of the benchmark compresses and decodes the same picture.
    uint32_t grain = 12345;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            // The unsigned product wraps at 32 bits. The top four bits give 0 to 15, so the noise
            // below runs from -8 to 7.
            grain = grain * 1103515245u + 12345u;
            const int noise = int(grain >> 28) - 8;
            // Blocks of 97 x 61 pixels, striped where the block indices add up to a multiple of
            // five: x = 0, y = 0 gives 0 and is striped, x = 97, y = 0 gives 1 and is not.
            const bool stripe = ((x / 97) + (y / 61)) % 5 == 0;
            const int r = (x * 255 / kWidth) + noise, g = (y * 255 / kHeight) + noise;
            // Outside the stripes blue rises by one for each 23 steps of x + y and falls back to 0
            // at x + y = 5888, which adds one more sharp edge.
            const int b = (stripe ? 220 : ((x + y) / 23) % 256) + noise;
            // Noise can leave the byte range at the borders: at x = 0 red can be -8, which without
            // the clamp would become 248, a bright speck in a dark area.
            row[size_t(x) * 3] = char(std::clamp(r, 0, 255));
            row[size_t(x) * 3 + 1] = char(std::clamp(g, 0, 255));
            row[size_t(x) * 3 + 2] = char(std::clamp(b, 0, 255));
        }
        out.write(row.data(), std::streamsize(row.size()));
    }
}

// Reads one figure of this process from lines such as "VmRSS:   1234 kB". The colon keeps a longer
// field name from matching, and atol skips the blanks and stops at the unit. A field that is not
// there gives 0.
long StatusKilobytes(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string prefix = std::string(field) + ":";
    while (std::getline(status, line))
        if (line.rfind(prefix, 0) == 0) return std::atol(line.c_str() + prefix.size());
    return 0;
}

std::string SelfPath() {
    char path[4096];
    // readlink does not end the text with a NUL, so the string is built from the returned length.
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0) throw std::runtime_error("cannot find this program");
    return std::string(path, size_t(length));
}

// On Linux, writing 5 here sets the peak (VmHWM) back to the memory resident now. The temporary
// stream closes at the end of the statement, so the reset is done before the function returns.
void ResetPeakMemory() { std::ofstream("/proc/self/clear_refs") << "5"; }

// The caller picks the clock: CLOCK_MONOTONIC for elapsed time, CLOCK_PROCESS_CPUTIME_ID for CPU
// time summed over the threads of the process.
double Seconds(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// In the child: one conversion, reported as "converted <seconds> <growth KB>".
int ConvertOnce(int argc, char** argv) {
    QApplication application(argc, argv);
    TImage2000 control;
    // Qt and the control exist by now, so what they took to start stays out of the growth. The
    // peak has to be reset before the call, or an earlier, higher peak would be counted as the
    // conversion's.
    ResetPeakMemory();
    const long before = StatusKilobytes("VmRSS");
    const double start = Seconds(CLOCK_MONOTONIC);
    control.ConvertAll2Bmp(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    const double seconds = Seconds(CLOCK_MONOTONIC) - start;
    // ConvertOurs parses this line, so its wording and the order of the two numbers must change
    // together with the sscanf there.
    std::printf("converted %.6f %ld\n", seconds, StatusKilobytes("VmHWM") - before);
    return 0;
}

// The seconds and the growth are what the child reports about the call itself; the peak and the
// process time are measured from outside and cover the whole child.
struct Figures {
    double seconds;
    double peakMegabytes;
    double growthMegabytes;
    double processSeconds;
};

Figures ConvertOurs(const std::string& source, const std::string& destination) {
    const ChildRun run = RunChild({SelfPath(), "--convert", source, destination});
    double seconds = 0;
    long growth = 0;
    // Both numbers must be read: a child that exits with 0 but prints something else counts as a
    // failure too.
    if (run.status != 0 || std::sscanf(run.output.c_str(), "converted %lf %ld", &seconds, &growth) != 2)
        throw std::runtime_error("our conversion failed");
    return {seconds, double(run.peakKilobytes) / 1024.0, double(growth) / 1024.0, run.wallSeconds};
}

// Decodes in this process from bytes already in memory, so neither reading the file nor starting a
// process is in our figure, while djpeg's CPU time covers its whole run.
double DecodeOursCpu(const QByteArray& bytes) {
    TJPEGImage jpeg;
    const double start = Seconds(CLOCK_PROCESS_CPUTIME_ID);
    jpeg.LoadFromBytes(bytes);
    const double seconds = Seconds(CLOCK_PROCESS_CPUTIME_ID) - start;
    // Checked after the clock has been read, so that a failed decode stops the run instead of
    // passing for a very fast one.
    if (jpeg.Width() != kWidth) throw std::runtime_error("the test picture did not decode");
    return seconds;
}

ChildRun Djpeg(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), DJPEG_PROGRAM);
    ChildRun run = RunChild(arguments);
    if (run.status != 0) throw std::runtime_error("djpeg failed");
    return run;
}

// Skips the 14-byte file header and the 40-byte info header, so differences in header fields do
// not count as different pixels. A file that cannot be opened gives an empty array.
QByteArray Pixels(const std::string& bitmapFile) {
    QFile file(QString::fromStdString(bitmapFile));
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll().mid(54);
}

}  // namespace

int main(int argc, char** argv) {
    // The last argument 0 keeps a platform the user has already set. This must come before
    // ConvertOnce creates its QApplication, which reads the variable.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    if (argc == 4 && std::string(argv[1]) == "--convert") return ConvertOnce(argc, argv);
    const int pairs = argc > 1 ? std::atoi(argv[1]) : 7;
    try {
        QTemporaryDir folder;
        const std::string ppm = folder.filePath("photo.ppm").toStdString();
        const std::string jpeg = folder.filePath("photo.jpg").toStdString();
        const std::string ours = folder.filePath("ours.bmp").toStdString();
        const std::string theirs = folder.filePath("djpeg.bmp").toStdString();
        WritePhotoLikePpm(ppm);
        if (RunChild({CJPEG_PROGRAM, "-quality", "90", "-outfile", jpeg, ppm}).status != 0)
            throw std::runtime_error("cjpeg failed");
        QFile jpegFile(QString::fromStdString(jpeg));
        if (!jpegFile.open(QIODevice::ReadOnly)) throw std::runtime_error("cannot read the test picture");
        const QByteArray bytes = jpegFile.readAll();

        // The results are dropped; these runs only bring programs and files into the cache, so
        // that the first counted pair is not slower than the rest.
        ConvertOurs(jpeg, ours), Djpeg({"-bmp", "-outfile", theirs, jpeg});  // warm up
        std::vector<double> ourTime, theirTime, ourPeak, theirPeak, ourGrowth, ourProcess, ourCpu, theirCpu;
        for (int pair = 0; pair < pairs; ++pair) {
            for (int turn = 0; turn < 2; ++turn) {
                // Even pairs run ours first and odd pairs djpeg first: in pair 1, turn 0 compares
                // true with false and goes to djpeg. A slow drift of the machine thus weighs on
                // both sides alike.
                if ((turn == 0) == (pair % 2 == 0)) {
                    const Figures f = ConvertOurs(jpeg, ours);
                    ourTime.push_back(f.seconds), ourPeak.push_back(f.peakMegabytes),
                        ourGrowth.push_back(f.growthMegabytes);
                    ourProcess.push_back(f.processSeconds);
                    ourCpu.push_back(DecodeOursCpu(bytes));
                } else {
                    // djpeg runs twice a turn: this run gives the time and peak of writing a
                    // bitmap, the next one only the CPU time with the output thrown away.
                    const ChildRun bmp = Djpeg({"-bmp", "-outfile", theirs, jpeg});
                    theirTime.push_back(bmp.wallSeconds), theirPeak.push_back(double(bmp.peakKilobytes) / 1024.0);
                    theirCpu.push_back(Djpeg({"-outfile", "/dev/null", jpeg}).cpuSeconds);
                }
            }
        }
        // The size and the pixel comparison below use the bitmaps left by the last runs, so they
        // must come before the temporary folder goes out of scope.
        const double bitmapMegabytes = double(QFile(QString::fromStdString(ours)).size()) / (1024.0 * 1024.0);
        const double ot = Median(ourTime), tt = Median(theirTime), op = Median(ourPeak), tp = Median(theirPeak);
        const double oc = Median(ourCpu), tc = Median(theirCpu);
        std::printf("%d x %d JPEG of %.1f MB, bitmap file %.1f MB, %d paired runs\n", kWidth, kHeight,
                    double(bytes.size()) / (1024.0 * 1024.0), bitmapMegabytes, pairs);
        std::printf("  ConvertAll2Bmp time     ours %8.1f ms   djpeg -bmp %8.1f ms   ratio %.2f\n", ot * 1e3, tt * 1e3,
                    ot / tt);
        std::printf("  (our whole process, Qt's start included: %.1f ms)\n", Median(ourProcess) * 1e3);
        std::printf("  ConvertAll2Bmp memory   ours %8.1f MB   djpeg -bmp %8.1f MB   ratio %.2f\n", op, tp, op / tp);
        std::printf("  ours / bitmap file: peak %.2f (whole process), growth over the call %.2f (%.1f MB)\n",
                    op / bitmapMegabytes, Median(ourGrowth) / bitmapMegabytes, Median(ourGrowth));
        std::printf("  JPEG decode CPU         ours %8.1f ms   djpeg      %8.1f ms   ratio %.2f\n", oc * 1e3, tc * 1e3,
                    oc / tc);
        std::printf("  pixels as djpeg's: %s\n", Pixels(ours) == Pixels(theirs) ? "identical" : "DIFFERENT");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_convert: %s\n", e.what());
        return 1;
    }
    return 0;
}
