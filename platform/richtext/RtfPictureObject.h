#pragma once

#include <QObject>
#include <QPointer>
#include <QSizeF>
#include <QTextObjectInterface>

class QTextDocument;
class RtfPictureStore;

// Lays out and draws the pictures of a document in place of Qt's own image handler; the rich text
// view installs it in its document. A picture is as large as its format says, but never wider than
// the text: a wider one is shown at the text's width with its proportions kept, and follows that
// width when the view is resized. Pictures of rich text are decoded through the store given when
// they are first drawn, at the size they are drawn at; a picture that cannot be decoded leaves its
// place empty. Other images come from the document's resources.
class RtfPictureObject : public QObject, public QTextObjectInterface {
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)

public:
    // Installs the handler in the document's layout, drawing the pictures of this store, which
    // belongs to the document.
    static void InstallIn(QTextDocument& document, RtfPictureStore& pictures);

    QSizeF intrinsicSize(QTextDocument* document, int position, const QTextFormat& format) override;
    void drawObject(QPainter* painter, const QRectF& rect, QTextDocument* document, int position,
                    const QTextFormat& format) override;

    // The widest a picture at this position may be: the text's width less the document's margins
    // and the paragraph's indents; no limit when the document has no text width.
    static double RoomAt(const QTextDocument& document, int position);

private:
    RtfPictureObject(RtfPictureStore& pictures, QObject* parent);

    QPointer<RtfPictureStore> pictures_;
};
