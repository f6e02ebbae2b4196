#pragma once

#include <QString>
#include <QStringView>
#include <QTextCursor>

class QTextDocument;

// Puts plain text into a document as it is decoded, piece by piece, so that the text is never held
// whole beside the document. Lines are gathered into paragraphs of at most maxLines lines and
// maxLength characters, joined by line separators, which the view shows as the line breaks they
// were; past maxLineBreaks line breaks in all, lines go on joined by a space. A line longer than a
// paragraph is cut up to its last space if that is not far back, else at the length; a run of more
// than maxUnbroken characters without a space gets a line break (past the budget, a space) every
// maxUnbroken characters. Pieces may end anywhere, in the middle of a line or between the "\r" and
// "\n" of a line end.
class PlainTextParagraphs {
public:
    PlainTextParagraphs(QTextDocument& document, qsizetype maxLength, int maxLines, int maxLineBreaks,
                        qsizetype maxUnbroken);

    // Line ends are "\r\n", "\r" or "\n". NUL characters are no text and are left out.
    void Add(QStringView text);
    // Puts in what is left: the last line and its paragraph.
    void Finish();

private:
    QChar BreakWithinBudget();
    void AddLine(QStringView line);
    // Cuts the pending start of an overlong line into paragraphs while more than one is left of it.
    void CutOverlong();
    // Puts in the paragraphs cut from the line while it is longer than one; returns the rest.
    QStringView CutParagraphs(QStringView line);
    void EndParagraph();

    QTextCursor cursor_;
    const qsizetype maxLength_;
    const int maxLines_;
    const int maxLineBreaks_;
    const qsizetype maxUnbroken_;
    QString paragraph_;
    int lines_ = 0;
    int lineBreaks_ = 0;
    QString pendingLine_;  // the start of a line whose end has not come yet
    bool afterCarriageReturn_ = false;
    qsizetype unbroken_ = 0;  // characters since the last space or line end
};
