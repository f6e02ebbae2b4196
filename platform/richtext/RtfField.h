#pragma once

#include <QString>
#include <QStringView>
#include <optional>

// The target of a HYPERLINK field from its instruction, e.g. HYPERLINK "https://x.org" \o "tip"
// or HYPERLINK \l "bookmark"; empty for any other kind of field.
QString RtfHyperlinkTarget(const QString& instruction);

// A field being read: its instruction, collected as it comes, and the hyperlink target worked out
// from it once, when the first result begins; later instruction text changes nothing.
class RtfField {
public:
    // Word keeps link addresses to about 2000 characters and screen tips to 255. A longer
    // instruction comes from a damaged or hostile file, and the field is no link: every run of its
    // result would carry the whole target, which Qt hashes once per run format.
    static constexpr qsizetype kMaxInstructionLength = 4096;

    bool TakesInstruction() const { return !tooLong_ && !target_; }
    void AppendInstruction(QStringView text);
    const QString& Target();

private:
    QString instruction_;
    bool tooLong_ = false;
    std::optional<QString> target_;
};
