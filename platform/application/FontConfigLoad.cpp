#include "platform/application/FontConfigLoad.h"

#include <fontconfig/fontconfig.h>

#include <atomic>
#include <system_error>
#include <thread>

namespace {

// Joined at the latest when the program ends, so the thread never outlives the process's libraries.
struct Loader {
    std::thread thread;
    std::atomic<bool> loaded{false};
    ~Loader() {
        if (thread.joinable()) thread.join();
    }
} loader;

}  // namespace

void StartFontConfigLoad() {
    if (loader.thread.joinable()) return;
    try {
        loader.thread = std::thread([] {
            FcInit();
            // Released before this thread's ending (which gives its stack back to the kernel),
            // which the main thread need not wait for.
            loader.loaded = true;
            loader.loaded.notify_all();
        });
    } catch (const std::system_error&) {
        // No thread to be had: Qt loads the configuration itself when it first needs it.
    }
}

void WaitForFontConfigLoad() {
    if (loader.thread.joinable()) loader.loaded.wait(false);
}
