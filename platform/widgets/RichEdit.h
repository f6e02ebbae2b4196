#pragma once

#include <QByteArray>
#include <QString>
#include <QTextEdit>

class RtfPictureStore;

// The rich text view: editable, wrapped at its width, with a vertical scroll bar only. Its content
// comes from a file of rich text or plain text (see DocumentReader). Links in the text are shown,
// never followed. Pictures are never wider than the view and are decoded when first drawn (see
// RtfPictureObject).
class TRichEdit : public QTextEdit {
    Q_OBJECT

public:
    explicit TRichEdit(QWidget* parent = nullptr);

    // Replaces the content with the file's. Throws EFOpenError "Cannot open file %s" (the name as
    // given) when it cannot be opened or is no regular file (a folder, a pipe, a device), and
    // ELoadStreamError when reading fails part way or the file is larger than kMaxFileSize.
    void LoadFromFile(const QString& fileName);
    // Rich text when the bytes start with "{\rtf"; otherwise plain text, UTF-8 when the bytes are
    // valid UTF-8 (without a byte-order mark) and Windows-1251 when they are not.
    void LoadFromBytes(const QByteArray& bytes);

    // The pictures of the content, kept until they are drawn.
    RtfPictureStore& Pictures() const { return *pictures_; }

    // Word processors write pictures as hexadecimal text, two characters a byte: a help text with a
    // few screenshots and a photo or two takes some megabytes. Within this limit, whatever the bytes,
    // what costs is bounded by budgets, not by the size: the document's paragraphs, lines and cells
    // (see RtfDocumentBuilder) and the pixels its pictures decode to, only when they are drawn (see
    // RtfPictureStore).
    static constexpr qint64 kMaxFileSize = qint64(64) << 20;

private:
    RtfPictureStore* pictures_;  // the document's child
};
