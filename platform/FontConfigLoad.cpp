#include "platform/FontConfigLoad.h"

#include <fontconfig/fontconfig.h>

#include <system_error>
#include <thread>

namespace {

// Joined at the latest when the program ends, so the load never outlives the process's libraries.
struct Loader {
    std::thread thread;
    ~Loader() { WaitForFontConfigLoad(); }
} loader;

}  // namespace

void StartFontConfigLoad() {
    if (loader.thread.joinable()) return;
    try {
        loader.thread = std::thread([] { FcInit(); });
    } catch (const std::system_error&) {
        // No thread to be had: Qt loads the configuration itself when it first needs it.
    }
}

void WaitForFontConfigLoad() {
    if (loader.thread.joinable()) loader.thread.join();
}
