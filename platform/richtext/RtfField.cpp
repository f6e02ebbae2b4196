/*
 * Collects a field's instruction piece by piece and works out what the field contributes to the
 * text: a link target or a formula. Appending comes first; the first call of Target fixes the
 * answer and closes the instruction, and TextAtEnd is for the field's end, when it is known
 * whether a result was shown.
 */
#include "platform/richtext/RtfField.h"

#include "platform/richtext/RtfEquation.h"

#include <QRegularExpression>
#include <QStringList>
#include <utility>

namespace {

// Field codes are words separated by spaces; a word in double quotes may hold spaces.
QStringList SplitFieldCode(const QString& instruction) {
    QStringList words;
    QString word;
    bool quoted = false;
    bool inWord = false;
    const auto endWord = [&] {
        // A closing quote ends a word even when nothing was collected, so "" counts as an empty
        // word and can be the argument of a switch. An unclosed quote runs to the end of the
        // instruction.
        if (inWord || quoted) words.append(word);
        word.clear();
        inWord = false;
    };
    for (const QChar c : instruction) {
        if (c == u'"') {
            endWord();
            quoted = !quoted;
        } else if (!quoted && c.isSpace()) {
            endWord();
        } else {
            word.append(c);
            inWord = true;
        }
    }
    endWord();
    return words;
}

}  // namespace

QString RtfHyperlinkTarget(const QString& instruction) {
    const QStringList words = SplitFieldCode(instruction);
    if (words.isEmpty() || words.front().compare(QLatin1String("HYPERLINK"), Qt::CaseInsensitive) != 0) {
        return {};
    }
    QString address;
    QString bookmark;
    for (qsizetype i = 1; i < words.size(); ++i) {
        const QString& word = words[i];
        const bool takesArgument =
            word == QLatin1String("\\l") || word == QLatin1String("\\o") || word == QLatin1String("\\t");
        // The argument is stepped over so that a screen tip or frame name is not taken for the
        // address. A switch that comes last has no argument and is ignored.
        if (takesArgument && i + 1 < words.size()) {
            if (word == QLatin1String("\\l")) bookmark = words[i + 1];
            ++i;
        } else if (!word.startsWith(u'\\') && address.isEmpty()) {
            address = word;
        }
    }
    // HYPERLINK "a.htm" \l "x" gives a.htm#x; without an address the result is #x, a place in the
    // same document.
    return bookmark.isEmpty() ? address : address + u'#' + bookmark;
}

void RtfField::AppendInstruction(QStringView text) {
    if (!TakesInstruction()) return;
    // Exceeding the limit is final: the text is dropped, later pieces are refused, and both Target
    // and TextAtEnd give nothing.
    if (instruction_.size() + text.size() > kMaxInstructionLength) {
        tooLong_ = true;
        instruction_.clear();
        return;
    }
    instruction_.append(text);
}

const QString& RtfField::Target() {
    // The optional is filled even when the target is empty, so "no link" is worked out only once
    // too.
    if (!target_) target_ = tooLong_ ? QString() : RtfHyperlinkTarget(instruction_);
    return *target_;
}

QString RtfField::TextAtEnd() const {
    if (resultShown_ || tooLong_) return {};
    static const QRegularExpression equation(QStringLiteral("^\\s*EQ(\\s|\\\\|$)"),
                                             QRegularExpression::CaseInsensitiveOption);
    // Group 1 is what follows EQ, so a longer word such as EQUAL does not match. The formula
    // starts at that group, not after it, which keeps the backslash of EQ\f(1,2).
    const QRegularExpressionMatch match = equation.match(instruction_);
    return match.hasMatch() ? RtfEquationText(instruction_.mid(match.capturedStart(1))) : QString();
}
