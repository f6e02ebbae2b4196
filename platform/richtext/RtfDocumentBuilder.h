#pragma once

#include <QColor>
#include <QList>
#include <QSizeF>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextLength>
#include <algorithm>
#include <array>
#include <vector>

class QTextDocument;
class QTextFrame;
class QTextTable;

// One edge of a cell: drawn as a line or not.
struct RtfCellEdge {
    bool line = false;
    int width = 15;  // \brdrwN, twips
};

// What \trowd .. \cellx says about the cells of a table row.
struct RtfCellDefinition {
    enum Side { Top, Left, Bottom, Right };

    int rightEdge = 0;  // twips from the left margin
    QColor background;
    std::array<RtfCellEdge, 4> edges;
    bool mergeFirst = false;  // \clmgf: first of cells merged across
    bool merged = false;      // \clmrg: part of the cell before it
    bool verticalMergeFirst = false;
    bool verticallyMerged = false;
};

struct RtfRowDefinition {
    QList<RtfCellDefinition> cells;
    RtfCellDefinition next;  // properties given so far for the cell that the next \cellx ends
    int left = 0;            // \trleft, twips
    int gap = 0;             // \trgaph: half the space between cells, twips
    int borderSide = -1;     // the side of the next cell that border words describe; -1 for none
};

// Writes rich text into a document in runs: text with one format at a time, paragraph marks,
// pictures and tables (nested to any depth), placing each piece at the table level its paragraph
// belongs to. Tables are built as their cells arrive: a table has as many columns as its rows
// fill, whatever their definitions announce, so a few bytes of definition create no cells.
class RtfDocumentBuilder {
public:
    explicit RtfDocumentBuilder(QTextDocument& document);
    ~RtfDocumentBuilder();

    // Word's limit is 63 columns; cells beyond this many in a row go into the last column.
    static constexpr int kMaxColumns = 256;
    // Cells in one Qt table, at most; see ContinueInNewTable.
    static constexpr int kCellsPerTable = 128;
    static int RowsPerTable(int columns) { return std::max(1, kCellsPerTable / std::max(1, columns)); }
    // Qt lays out a paragraph as a whole, in time growing with the square of its length when it has
    // no place to break a line. Text beyond this many characters goes on in a new paragraph of the
    // same format, broken after a space where there is one near the limit.
    static constexpr int kMaxParagraphLength = 10000;
    // Qt looks for where a line may break from each line's start on to the next place to break, so a
    // run of text without a space lays out in time growing with the square of its length: a paragraph
    // of 10,000 such characters took 4-5 ms, in runs of 2,000 1.5-2 ms, in runs of 500 1.1-1.4 ms
    // (ordinary words 0.9 ms). A line break goes into such a run every this many characters, which
    // no word or link in a help text comes near.
    static constexpr int kMaxUnbrokenLength = 500;
    // Each paragraph, line and table cell costs Qt memory and layout time of its own, far more than
    // the bytes that make it: a file of nothing but paragraph marks would cost a hundred times its
    // size. Past these counts in a document, paragraph marks break lines instead, line breaks become
    // spaces between words, and cells go on as paragraphs of the last cell. No help file comes near.
    static constexpr int kMaxParagraphs = 10000;
    static constexpr int kMaxLineBreaks = 20000;
    static constexpr int kMaxTableCells = 2000;

    // Moves into (or out of) tables so that what comes next lands at this nesting level (0 for the
    // document body), creating a table with this row definition where one is needed.
    void EnterTableLevel(int level, const RtfRowDefinition& row);

    void InsertText(const QString& text, const QTextCharFormat& format);
    // A picture by its resource name, shown at this size.
    void InsertPicture(const QString& name, const QSizeF& size);
    void EndParagraph(const QTextBlockFormat& block, const QTextCharFormat& mark, bool pageBreakAfter);
    void EndCell(int level, const QTextBlockFormat& block, const RtfRowDefinition& row);
    void EndRow(int level, const RtfRowDefinition& row);
    // A frame for text that stands apart (a text box), where the text is: the paragraph there ends
    // with this format, unless it is still empty, and the text after the frame goes on in a paragraph
    // after it. Frames count against the budget of cells; past it, this returns false and nothing
    // changes.
    bool BeginFrame(const QTextBlockFormat& before);
    // Ends the innermost frame, its last paragraph in this format.
    void EndFrame(const QTextBlockFormat& last);
    // After the last paragraph: a paragraph drawn as a short line, then a new paragraph for what is
    // written next, set apart from the text before it; past the budget of paragraphs, a line break.
    void InsertSeparator();
    // Gives the last paragraph, which no paragraph mark ended, its format.
    void Finish(const QTextBlockFormat& block);

private:
    struct OpenTable {
        QTextTable* table = nullptr;
        QTextCursor after;  // where the text after the table continues
        int row = 0;
        int column = 0;
        bool rowEnded = false;
        bool cellEnded = false;
        bool widthsFixed = false;
        QList<QTextLength> widths;            // of the columns the row definition gives, once fixed
        std::vector<int> verticalMergeStart;  // per column: first row of a running merge, or -1
    };

    void CreateTable(const RtfRowDefinition& row);
    void CloseInnermostTable();
    void ContinueInNewTable(OpenTable& open);
    void MoveToCurrentCell(OpenTable& open);
    static int ColumnsAllowed(const QTextTable& table);
    void ApplyRowDefinition(OpenTable& open, const RtfRowDefinition& row);
    void SetColumnWidths(OpenTable& open);
    void FormatCells(OpenTable& open, const RtfRowDefinition& row);
    void MergeCellsAcross(OpenTable& open, const RtfRowDefinition& row);
    void MergeCellsDown(OpenTable& open, const RtfRowDefinition& row);
    void EndVerticalMerge(OpenTable& open, int column, int lastRow);
    void SetBlockFormat(const QTextBlockFormat& block);
    void MoveTo(const QTextCursor& cursor);
    void BreakParagraph(const QTextBlockFormat& block, const QTextCharFormat& mark);
    static QString WithUnbrokenRunsBroken(const QString& text, qsizetype runBefore);
    QString WithinLineBreakBudget(const QString& text);

    QTextDocument& document_;
    QTextCursor cursor_;
    QTextCursor edit_;  // holds the edit block open while the builder lives
    std::vector<OpenTable> tables_;
    std::vector<QTextFrame*> frames_;
    std::vector<bool> frameBeforeEmpty_;  // per frame: it went in before an empty paragraph
    bool pageBreakBefore_ = false;        // the current paragraph follows a \page
    int piecesBefore_ = 0;                // paragraphs that the current one was broken into before its last
    int lineBreaks_ = 0;
    int spaceEndsAt_ = -1;       // a position of the cursor just after a space that it put in
    int unbrokenEndsAt_ = -1;    // a position of the cursor at the end of a run without a space ...
    qsizetype unbrokenRun_ = 0;  // ... and the length of that run
    int cells_ = 0;
};
