#pragma once

#include <QByteArray>
#include <QString>
#include <QTextEdit>

// The rich text view: editable, wrapped at its width, with a vertical scroll bar only. Its content
// comes from a file of rich text or plain text. Links in the text are shown, never followed.
class TRichEdit : public QTextEdit {
    Q_OBJECT

public:
    explicit TRichEdit(QWidget* parent = nullptr);

    // Replaces the content with the file's. Throws EFOpenError "Cannot open file %s" (the name as
    // given) when it cannot be opened, ELoadStreamError when reading fails part way or the file
    // is far too large to be a help text.
    void LoadFromFile(const QString& fileName);
    // Rich text when the bytes start with "{\rtf"; otherwise plain text, UTF-8 when the bytes are
    // valid UTF-8 (without a byte-order mark) and Windows-1251 when they are not.
    void LoadFromBytes(const QByteArray& bytes);

    static constexpr qint64 kMaxFileSize = qint64(256) << 20;

    static QString DecodePlainText(const QByteArray& bytes);
};
