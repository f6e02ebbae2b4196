#include "platform/richtext/PlainTextParagraphs.h"

#include <QTextDocument>

PlainTextParagraphs::PlainTextParagraphs(QTextDocument& document, qsizetype maxLength, int maxLines, int maxLineBreaks,
                                         qsizetype maxUnbroken)
    : cursor_(&document),
      maxLength_(maxLength),
      maxLines_(maxLines),
      maxLineBreaks_(maxLineBreaks),
      maxUnbroken_(maxUnbroken) {
    cursor_.beginEditBlock();
}

void PlainTextParagraphs::Add(QStringView text) {
    qsizetype start = 0;
    for (qsizetype at = 0; at < text.size(); ++at) {
        const QChar c = text[at];
        if (c == u'\n' && afterCarriageReturn_) {  // the rest of a "\r\n"
            start = at + 1;
        } else if (c == u'\n' || c == u'\r') {
            pendingLine_ += text.sliced(start, at - start);
            AddLine(pendingLine_);
            pendingLine_.clear();
            unbroken_ = 0;
            start = at + 1;
        } else if (c == QChar::Null) {
            pendingLine_ += text.sliced(start, at - start);
            start = at + 1;
        } else if (c.isSpace()) {
            unbroken_ = 0;
        } else if (++unbroken_ > maxUnbroken_) {
            pendingLine_ += text.sliced(start, at - start);
            pendingLine_ += BreakWithinBudget();
            start = at;
            unbroken_ = 1;
        }
        afterCarriageReturn_ = c == u'\r';
    }
    pendingLine_ += text.sliced(start);
    if (pendingLine_.size() > maxLength_) CutOverlong();
}

void PlainTextParagraphs::Finish() {
    AddLine(pendingLine_);
    pendingLine_.clear();
    cursor_.insertText(paragraph_);
    paragraph_.clear();
    cursor_.endEditBlock();
}

// A line break, or past the budget a space, which lets the line break there as well.
QChar PlainTextParagraphs::BreakWithinBudget() {
    if (lineBreaks_ >= maxLineBreaks_) return u' ';
    ++lineBreaks_;
    return QChar::LineSeparator;
}

void PlainTextParagraphs::AddLine(QStringView line) {
    const bool breaksLeft = lineBreaks_ < maxLineBreaks_;
    if (lines_ > 0 && ((breaksLeft && lines_ >= maxLines_) || paragraph_.size() + 1 + line.size() > maxLength_))
        EndParagraph();
    line = CutParagraphs(line);
    if (lines_ > 0 && breaksLeft) {
        paragraph_ += QChar::LineSeparator;
        ++lineBreaks_;
    } else if (lines_ > 0 && !line.isEmpty() && !paragraph_.isEmpty() && !paragraph_.endsWith(u' ')) {
        paragraph_ += u' ';  // past the budget, a space between words; empty lines add nothing
    }
    paragraph_ += line;
    ++lines_;
}

// The line is longer than a paragraph, whatever follows: the paragraph before it ends, and each
// paragraph cut from its start is the one the whole line gives.
void PlainTextParagraphs::CutOverlong() {
    if (lines_ > 0) EndParagraph();
    pendingLine_ = CutParagraphs(pendingLine_).toString();
}

// Overlong: paragraphs of what fits, each up to its last space if that is not far back.
QStringView PlainTextParagraphs::CutParagraphs(QStringView line) {
    while (line.size() > maxLength_) {
        qsizetype cut = line.first(maxLength_).lastIndexOf(u' ') + 1;
        if (cut < maxLength_ - maxLength_ / 8) cut = maxLength_;
        paragraph_ = line.first(cut).toString();
        line = line.sliced(cut);
        EndParagraph();
    }
    return line;
}

void PlainTextParagraphs::EndParagraph() {
    cursor_.insertText(paragraph_);
    cursor_.insertBlock();
    paragraph_.clear();
    lines_ = 0;
}
