#include "platform/application/FontFallbacks.h"

// fontconfig's aliases already send each of these families to Liberation, when it is installed.
void InstallFontFallbacks() {}
