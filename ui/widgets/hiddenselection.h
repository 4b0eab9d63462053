#pragma once

#include <QObject>

class QTextCursor;
class QTextEdit;

// Shows a text box's selection only while the box has the focus: the
// selection is put aside as the focus leaves and comes back with it, as a
// read-only text box of the classic desktop hides its selection. Painting
// the selection in the box's own colours does not hide it: from Qt 6.11 on,
// selected text is drawn clipped to its line, and a face whose glyphs rise
// above their line then shows the selection. A child of the box.
class THiddenSelection : public QObject {
    Q_OBJECT

public:
    explicit THiddenSelection(QTextEdit* box);

    // Whether a selection is put aside while the box has no focus.
    bool HasPutAside() const { return anchor_ != position_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void SetCursorInPlace(const QTextCursor& cursor);

    QTextEdit* box_;
    int anchor_ = 0;
    int position_ = 0;
};
