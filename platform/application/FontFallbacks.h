#pragma once

// Help files name the fonts of Windows and of the Mac (Arial, Helvetica, Times New Roman, Courier
// New, MS Sans Serif). Where the system lacks one, its text is drawn in the Liberation family of the
// same metrics and look (sans, serif, mono) instead of whatever face the system falls back on.
// On Linux fontconfig's own aliases do this; on Windows the program carries the Liberation fonts.
void InstallFontFallbacks();
