#include "platform/application/FontConfigPreload.h"

#include <fontconfig/fontconfig.h>

#include <system_error>

FontConfigPreload::FontConfigPreload() {
    try {
        loader_ = std::jthread([] { FcInit(); });
    } catch (const std::system_error&) {
        // No thread to be had: Qt loads the configuration when it first needs it.
    }
}

void FontConfigPreload::Join() {
    if (loader_.joinable()) loader_.join();
}
