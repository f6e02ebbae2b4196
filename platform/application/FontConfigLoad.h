#pragma once

// Loading the font configuration is the longest single step of start-up: fontconfig parses its XML
// files and maps its caches (several milliseconds), and nothing of it needs Qt. Started before the
// application object, it runs on another core while Qt sets up; Qt's font database then finds it
// loaded. Waiting is only needed before the program first asks for a font.
void StartFontConfigLoad();
void WaitForFontConfigLoad();
