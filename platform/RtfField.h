#pragma once

#include <QString>

// The target of a HYPERLINK field from its instruction, e.g. HYPERLINK "https://x.org" \o "tip"
// or HYPERLINK \l "bookmark"; empty for any other kind of field.
QString RtfHyperlinkTarget(const QString& instruction);
