/*
 * An event filter on the box turns its selection into two saved character positions when the focus
 * goes and back into a selection when it returns, letting every event through to the box.
 */
#include "widgets/hiddenselection.h"

#include <QEvent>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextEdit>

THiddenSelection::THiddenSelection(QTextEdit* box)
    : QObject(box),
      box_(box)
{
    box->installEventFilter(this);
}

// A text box brings its cursor into view as it is given one; the view stays
// where the reader left it.
void THiddenSelection::SetCursorInPlace(const QTextCursor& cursor)
{
    const int top = box_->verticalScrollBar()->value();
    const int left = box_->horizontalScrollBar()->value();
    box_->setTextCursor(cursor);
    box_->verticalScrollBar()->setValue(top);
    box_->horizontalScrollBar()->setValue(left);
}

bool THiddenSelection::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != box_)
        return false;
    if (event->type() == QEvent::FocusOut) {
        QTextCursor cursor = box_->textCursor();
        // Without a selection both ends are equal, which HasPutAside reads as nothing to restore.
        anchor_ = cursor.anchor();
        position_ = cursor.position();
        if (cursor.hasSelection()) {
            cursor.clearSelection();
            SetCursorInPlace(cursor);
        }
    } else if (event->type() == QEvent::FocusIn && HasPutAside()) {
        QTextCursor cursor = box_->textCursor();
        // The anchor goes first, so a selection made backwards, say from 9 to 4, keeps its
        // direction.
        cursor.setPosition(anchor_);
        cursor.setPosition(position_, QTextCursor::KeepAnchor);
        // Equal ends again: the selection is restored only once.
        anchor_ = position_ = 0;
        SetCursorInPlace(cursor);
    }
    return false;
}
