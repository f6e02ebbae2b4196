#pragma once

#include <QString>
#include <QStringView>
#include <optional>

// The target of a HYPERLINK field from its instruction, e.g. HYPERLINK "https://x.org" \o "tip"
// or HYPERLINK \l "bookmark"; empty for any other kind of field.
QString RtfHyperlinkTarget(const QString& instruction);

// A field being read: its instruction, collected as it comes, and the hyperlink target worked out
// from it once, when the first result begins; later instruction text changes nothing. A field
// shows its stored result; one whose result shows nothing shows what its instruction says, where
// that can be shown on one page without the writer's layout: an EQ formula's text.
class RtfField {
public:
    // Word keeps link addresses to about 2000 characters and screen tips to 255. A longer
    // instruction comes from a damaged or hostile file, and the field is no link: every run of its
    // result would carry the whole target, which Qt hashes once per run format.
    static constexpr qsizetype kMaxInstructionLength = 4096;

    bool TakesInstruction() const { return !tooLong_ && !target_; }
    void AppendInstruction(QStringView text);
    const QString& Target();
    // Something of the result was shown.
    void ResultShown() { resultShown_ = true; }
    // The text to show where the field ends: an EQ formula's (see RtfEquationText) when the result
    // showed nothing; else nothing, since a stored result is kept, and a page number of the one
    // page, a date or a reference without one is nothing the reader can know.
    QString TextAtEnd() const;

private:
    QString instruction_;
    bool tooLong_ = false;
    std::optional<QString> target_;
    bool resultShown_ = false;
};
