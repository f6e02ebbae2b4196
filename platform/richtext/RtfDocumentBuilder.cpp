#include "platform/richtext/RtfDocumentBuilder.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextImageFormat>
#include <QTextTable>
#include <algorithm>
#include <cstdint>

namespace {

constexpr double kTwipsPerPixel = 15.0;
// Cell padding and column widths beyond these come from damaged headers, not from layouts anyone wants.
constexpr double kLargestCellPadding = 100.0;
constexpr double kLargestColumnWidth = 16384.0;

double Pixels(double twips) { return twips / kTwipsPerPixel; }

// Where the text's last space (or other blank, a line break among them) is; -1 where it has none.
qsizetype LastSpace(QStringView text) {
    for (qsizetype at = text.size() - 1; at >= 0; --at)
        if (text[at].isSpace()) return at;
    return -1;
}

QTextTableFormat TableFormat(const RtfRowDefinition& row) {
    QTextTableFormat format;
    format.setBorderCollapse(true);
    // Lines are drawn per cell edge, as the row definition gives them.
    format.setBorder(0);
    format.setCellSpacing(0);
    format.setCellPadding(std::clamp(Pixels(row.gap), 0.0, kLargestCellPadding));
    format.setLeftMargin(std::clamp(Pixels(row.left), 0.0, kLargestCellPadding));
    return format;
}

// A line at least a pixel wide, so that hairlines still show.
double LineWidth(const RtfCellEdge& edge) {
    return edge.line ? std::clamp(Pixels(edge.width), 1.0, kLargestCellPadding) : 0.0;
}

void SetEdges(QTextTableCellFormat& format, const std::array<RtfCellEdge, 4>& edges) {
    using Side = RtfCellDefinition::Side;
    const auto style = QTextFrameFormat::BorderStyle_Solid;
    format.setTopBorder(LineWidth(edges[Side::Top]));
    format.setLeftBorder(LineWidth(edges[Side::Left]));
    format.setBottomBorder(LineWidth(edges[Side::Bottom]));
    format.setRightBorder(LineWidth(edges[Side::Right]));
    format.setBorderStyle(style);
    format.setBorderBrush(Qt::black);
}

QList<QTextLength> ColumnWidths(const RtfRowDefinition& row) {
    QList<QTextLength> widths;
    // Edges span the whole 32-bit range, so their differences are taken wider.
    int64_t left = row.left;
    for (const RtfCellDefinition& cell : row.cells) {
        const int64_t width = cell.rightEdge - left;
        const double pixels = std::min(Pixels(double(width)), kLargestColumnWidth);
        widths.append(width > 0 ? QTextLength(QTextLength::FixedLength, pixels) : QTextLength());
        left = cell.rightEdge;
    }
    return widths;
}

}  // namespace

// The whole document is written as one edit: the layout and the views follow once at the end
// instead of after every run, and the cursor does not measure lines while they are being built.
RtfDocumentBuilder::RtfDocumentBuilder(QTextDocument& document)
    : document_(document), cursor_(&document), edit_(&document) {
    cursor_.movePosition(QTextCursor::End);
    edit_.beginEditBlock();
}

RtfDocumentBuilder::~RtfDocumentBuilder() { edit_.endEditBlock(); }

void RtfDocumentBuilder::EnterTableLevel(int level, const RtfRowDefinition& row) {
    while (int(tables_.size()) > level) CloseInnermostTable();
    if (!tables_.empty()) MoveToCurrentCell(tables_.back());
    while (int(tables_.size()) < level && cells_ < kMaxTableCells) CreateTable(row);
}

void RtfDocumentBuilder::InsertText(const QString& text, const QTextCharFormat& format) {
    const qsizetype runBefore = cursor_.position() == unbrokenEndsAt_ ? unbrokenRun_ : 0;
    const QString kept = WithinLineBreakBudget(WithUnbrokenRunsBroken(text, runBefore));
    if (kept.isEmpty()) return;
    QStringView rest = kept;
    for (;;) {
        const qsizetype room = kMaxParagraphLength - (cursor_.position() - cursor_.block().position());
        if (rest.size() <= room) break;
        qsizetype cut = std::max<qsizetype>(room, 0);
        const qsizetype space = rest.first(cut).lastIndexOf(u' ') + 1;
        if (space > cut - cut / 8) cut = space;
        cursor_.insertText(rest.first(cut).toString(), format);
        rest = rest.mid(cut);
        cursor_.insertBlock(cursor_.blockFormat(), format);
        ++piecesBefore_;
    }
    cursor_.insertText(rest.toString(), format);
    const qsizetype lastSpace = LastSpace(kept);
    unbrokenRun_ = lastSpace < 0 ? runBefore + kept.size() : kept.size() - lastSpace - 1;
    unbrokenEndsAt_ = cursor_.position();
}

void RtfDocumentBuilder::InsertPicture(const QString& name, const QSizeF& size) {
    QTextImageFormat format;
    format.setName(name);
    format.setWidth(size.width());
    format.setHeight(size.height());
    cursor_.insertImage(format);
}

void RtfDocumentBuilder::EndParagraph(const QTextBlockFormat& block, const QTextCharFormat& mark, bool pageBreakAfter) {
    BreakParagraph(block, mark);
    pageBreakBefore_ = pageBreakAfter;
}

void RtfDocumentBuilder::EndCell(int level, const QTextBlockFormat& block, const RtfRowDefinition& row) {
    EnterTableLevel(level, row);
    if (int(tables_.size()) < level) {  // past the cell budget, where no table was made
        EndParagraph(block, cursor_.charFormat(), false);
        return;
    }
    SetBlockFormat(block);
    pageBreakBefore_ = false;
    tables_.back().cellEnded = true;
}

void RtfDocumentBuilder::EndRow(int level, const RtfRowDefinition& row) {
    if (int(tables_.size()) < level) return;
    while (int(tables_.size()) > level) CloseInnermostTable();
    OpenTable& open = tables_.back();
    if (open.rowEnded) return;
    if (!open.widthsFixed) ApplyRowDefinition(open, row);
    FormatCells(open, row);
    MergeCellsAcross(open, row);
    MergeCellsDown(open, row);
    open.rowEnded = true;
}

bool RtfDocumentBuilder::BeginFrame(const QTextBlockFormat& before) {
    if (cells_ >= kMaxTableCells) return false;
    ++cells_;
    // An empty paragraph would stand before the frame as an empty line: the frame goes in at the end
    // of the paragraph before it instead, where that is in the same cell or frame.
    const QTextBlock previous = cursor_.block().previous();
    QTextCursor end(previous);
    end.movePosition(QTextCursor::EndOfBlock);
    const bool emptyHere =
        cursor_.block().length() == 1 && previous.isValid() && end.currentFrame() == cursor_.currentFrame() &&
        (!cursor_.currentTable() || cursor_.currentTable()->cellAt(end) == cursor_.currentTable()->cellAt(cursor_));
    if (emptyHere) MoveTo(end);
    else SetBlockFormat(before);
    frameBeforeEmpty_.push_back(emptyHere);
    QTextFrameFormat format;
    format.setBorder(1);
    format.setBorderBrush(Qt::gray);
    format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    format.setPadding(4);
    format.setTopMargin(4);
    format.setBottomMargin(4);
    frames_.push_back(cursor_.insertFrame(format));
    MoveTo(cursor_);
    return true;
}

void RtfDocumentBuilder::EndFrame(const QTextBlockFormat& last) {
    SetBlockFormat(last);
    QTextCursor after = frames_.back()->lastCursorPosition();
    after.movePosition(QTextCursor::NextCharacter);
    // Qt makes a paragraph after the frame; the empty one that the frame went in before is that one.
    if (frameBeforeEmpty_.back() && after.block().length() == 1) after.deleteChar();
    frames_.pop_back();
    frameBeforeEmpty_.pop_back();
    MoveTo(after);
}

void RtfDocumentBuilder::InsertSeparator() {
    if (document_.blockCount() + 2 > kMaxParagraphs) {
        InsertText(QString(QChar::LineSeparator), QTextCharFormat());
        return;
    }
    QTextBlockFormat rule;
    rule.setProperty(QTextFormat::BlockTrailingHorizontalRulerWidth, QTextLength(QTextLength::PercentageLength, 30));
    // The empty paragraph that a last paragraph mark leaves is the separator's.
    if (cursor_.block().length() == 1) cursor_.setBlockFormat(rule);
    else cursor_.insertBlock(rule, QTextCharFormat());
    cursor_.insertBlock(QTextBlockFormat(), QTextCharFormat());
    MoveTo(cursor_);
}

void RtfDocumentBuilder::Finish(const QTextBlockFormat& block) {
    SetBlockFormat(block);
    while (!tables_.empty()) CloseInnermostTable();
}

// A table starts with one column; more are added as its cells arrive.
void RtfDocumentBuilder::CreateTable(const RtfRowDefinition& row) {
    ++cells_;
    // A cursor at the insertion point moves along as the table goes in, so it ends up after it.
    QTextCursor after = cursor_;
    QTextTable* table = cursor_.insertTable(1, 1, TableFormat(row));
    OpenTable open;
    open.table = table;
    open.after = after;
    open.verticalMergeStart.assign(1, -1);
    ApplyRowDefinition(open, row);
    tables_.push_back(std::move(open));
}

void RtfDocumentBuilder::CloseInnermostTable() {
    OpenTable& open = tables_.back();
    for (int column = 0; column < int(open.verticalMergeStart.size()); ++column)
        EndVerticalMerge(open, column, open.row);
    MoveTo(open.after);
    tables_.pop_back();
}

// Qt rebuilds a table's whole grid after every change of its shape, which would make reading a long
// table take time growing with the square of its rows. So a long table is written as a run of
// tables of about kCellsPerTable cells each, one right after the other, with the same columns.
void RtfDocumentBuilder::ContinueInNewTable(OpenTable& open) {
    ++cells_;
    for (int column = 0; column < int(open.verticalMergeStart.size()); ++column)
        EndVerticalMerge(open, column, open.row);
    MoveTo(open.after);
    QTextCursor after = cursor_;
    open.table = cursor_.insertTable(1, 1, open.table->format());
    open.after = after;
    open.row = 0;
    open.verticalMergeStart.assign(1, -1);
}

void RtfDocumentBuilder::MoveToCurrentCell(OpenTable& open) {
    if (!open.rowEnded && !open.cellEnded) return;
    if (cells_ >= kMaxTableCells) {
        // Past the budget the text stays in the cell it is in, a new paragraph for each cell.
        open.rowEnded = open.cellEnded = false;
        BreakParagraph(cursor_.blockFormat(), cursor_.charFormat());
        return;
    }
    ++cells_;
    if (open.rowEnded) {
        if (open.row + 1 >= RowsPerTable(open.table->columns())) {
            ContinueInNewTable(open);
        } else {
            open.table->appendRows(1);
            ++open.row;
        }
        open.column = 0;
    } else {
        open.column = std::min(open.column + 1, ColumnsAllowed(*open.table) - 1);
    }
    open.rowEnded = open.cellEnded = false;
    if (open.column >= open.table->columns()) {
        open.table->appendColumns(open.column - open.table->columns() + 1);
        open.verticalMergeStart.resize(size_t(open.table->columns()), -1);
        // Qt gives new columns the width of the one before them.
        if (open.widthsFixed) SetColumnWidths(open);
    }
    MoveTo(open.table->cellAt(open.row, open.column).firstCursorPosition());
}

// A column that a row adds adds a cell to every row above it too, one that nothing fills. So a row
// may widen its table only while the table stays within kCellsPerTable cells (a first row up to
// kMaxColumns); its cells beyond go into its last column. The cells of a table are then at most
// about the square root of kCellsPerTable times as many as the cells its text fills.
int RtfDocumentBuilder::ColumnsAllowed(const QTextTable& table) {
    const int rows = table.rows();
    const int allowed = rows == 1 ? kMaxColumns : kCellsPerTable / rows;
    return std::clamp(allowed, table.columns(), kMaxColumns);
}

// Widths apply to the columns there are and to those that cells add later.
void RtfDocumentBuilder::ApplyRowDefinition(OpenTable& open, const RtfRowDefinition& row) {
    if (row.cells.isEmpty()) return;
    open.widths = ColumnWidths(row);
    open.widthsFixed = true;
    SetColumnWidths(open);
}

// Qt's column insertion reads past the end of a list of widths shorter than the columns, so the
// columns the definition does not give get widths too: their contents decide them.
void RtfDocumentBuilder::SetColumnWidths(OpenTable& open) {
    QList<QTextLength> widths = open.widths;
    while (widths.size() < open.table->columns()) widths.append(QTextLength());
    QTextTableFormat format = open.table->format();
    format.setColumnWidthConstraints(widths);
    open.table->setFormat(format);
}

void RtfDocumentBuilder::FormatCells(OpenTable& open, const RtfRowDefinition& row) {
    const int columns = std::min(int(row.cells.size()), open.table->columns());
    for (int column = 0; column < columns; ++column) {
        const RtfCellDefinition& definition = row.cells[column];
        const bool lined = std::any_of(definition.edges.begin(), definition.edges.end(),
                                       [](const RtfCellEdge& edge) { return edge.line; });
        if (!lined && !definition.background.isValid()) continue;
        QTextTableCell cell = open.table->cellAt(open.row, column);
        QTextTableCellFormat format = cell.format().toTableCellFormat();
        if (definition.background.isValid()) format.setBackground(definition.background);
        SetEdges(format, definition.edges);
        cell.setFormat(format);
    }
}

void RtfDocumentBuilder::MergeCellsAcross(OpenTable& open, const RtfRowDefinition& row) {
    const int columns = std::min(int(row.cells.size()), open.table->columns());
    for (int column = 0; column < columns; ++column) {
        if (!row.cells[column].mergeFirst) continue;
        int span = 1;
        while (column + span < columns && row.cells[column + span].merged) ++span;
        if (span > 1) open.table->mergeCells(open.row, column, 1, span);
    }
}

void RtfDocumentBuilder::MergeCellsDown(OpenTable& open, const RtfRowDefinition& row) {
    for (int column = 0; column < int(open.verticalMergeStart.size()); ++column) {
        const RtfCellDefinition cell = column < row.cells.size() ? row.cells[column] : RtfCellDefinition();
        if (cell.verticallyMerged && open.verticalMergeStart[size_t(column)] >= 0) continue;
        EndVerticalMerge(open, column, open.row - 1);
        if (cell.verticalMergeFirst) open.verticalMergeStart[size_t(column)] = open.row;
    }
}

void RtfDocumentBuilder::EndVerticalMerge(OpenTable& open, int column, int lastRow) {
    int& start = open.verticalMergeStart[size_t(column)];
    if (start >= 0 && lastRow > start) open.table->mergeCells(start, column, lastRow - start + 1, 1);
    start = -1;
}

// The paragraph's format goes to every piece of a paragraph that was too long; a page break only
// before its first.
void RtfDocumentBuilder::SetBlockFormat(const QTextBlockFormat& block) {
    QTextBlockFormat format = block;
    if (piecesBefore_ > 0) {
        QTextCursor pieces = cursor_;
        pieces.movePosition(QTextCursor::PreviousBlock, QTextCursor::MoveAnchor, piecesBefore_);
        pieces.movePosition(QTextCursor::NextBlock, QTextCursor::KeepAnchor, piecesBefore_ - 1);
        pieces.setBlockFormat(format);
        if (pageBreakBefore_) {
            QTextBlockFormat first = format;
            first.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
            QTextCursor(pieces.document()->findBlock(pieces.anchor())).setBlockFormat(first);
        }
        piecesBefore_ = 0;
    } else if (pageBreakBefore_) {
        format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    }
    cursor_.setBlockFormat(format);
}

// A new paragraph while the document has room for one; past that, a line break in this paragraph.
void RtfDocumentBuilder::BreakParagraph(const QTextBlockFormat& block, const QTextCharFormat& mark) {
    if (document_.blockCount() >= kMaxParagraphs) {
        InsertText(QString(QChar::LineSeparator), mark);
        return;
    }
    SetBlockFormat(block);
    cursor_.insertBlock(block, mark);
}

// The text with a line break wherever a run of it without a space would grow past kMaxUnbrokenLength,
// the run of runBefore characters that it continues counted in.
QString RtfDocumentBuilder::WithUnbrokenRunsBroken(const QString& text, qsizetype runBefore) {
    if (runBefore + text.size() <= kMaxUnbrokenLength) return text;
    QString broken;
    qsizetype run = runBefore, copied = 0;
    for (qsizetype at = 0; at < text.size(); ++at) {
        if (text[at].isSpace()) {
            run = 0;
        } else if (++run > kMaxUnbrokenLength) {
            broken += QStringView(text).sliced(copied, at - copied);
            broken += QChar::LineSeparator;
            copied = at;
            run = 1;
        }
    }
    if (copied == 0) return text;
    broken += QStringView(text).sliced(copied);
    return broken;
}

// Past the budget a line break is a space between words: none after a space, so that a flood of
// breaks leaves no run of spaces, which would take no room on screen and much time to lay out.
QString RtfDocumentBuilder::WithinLineBreakBudget(const QString& text) {
    if (!text.contains(QChar::LineSeparator)) return text;
    QString kept;
    kept.reserve(text.size());
    // A flood of breaks past the budget adds nothing after its first: the character before the
    // cursor is then known without looking it up.
    QChar before = cursor_.position() == spaceEndsAt_ ? QChar(u' ')
                   : cursor_.position() > 0           ? document_.characterAt(cursor_.position() - 1)
                                                      : QChar(u' ');
    for (const QChar character : text) {
        if (character == QChar::LineSeparator && lineBreaks_ >= kMaxLineBreaks) {
            if (before == u' ' || before == QChar::ParagraphSeparator) continue;
            kept += u' ';
        } else {
            if (character == QChar::LineSeparator) ++lineBreaks_;
            kept += character;
        }
        before = kept.back();
    }
    if (before == u' ') spaceEndsAt_ = cursor_.position() + kept.size();
    return kept;
}

void RtfDocumentBuilder::MoveTo(const QTextCursor& cursor) {
    cursor_ = cursor;
    spaceEndsAt_ = -1;
    piecesBefore_ = 0;
}
