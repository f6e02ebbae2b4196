#pragma once

#include <thread>

// Loading the font configuration is the longest single step of start-up: fontconfig parses its XML
// files and maps its caches (several milliseconds), and nothing of it needs Qt. Made at the top of
// main(), a preload does that on another core while Qt sets up; the application object joins it
// before the program's first font, and Qt's font database then finds the configuration loaded.
// Without a preload (or a thread to run it on), Qt loads the configuration itself when first needed.
class FontConfigPreload {
public:
    FontConfigPreload();

    // Returns once the configuration is loaded; later calls return at once.
    void Join();

private:
    std::jthread loader_;
};
