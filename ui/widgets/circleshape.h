#pragma once

#include "widgets/mousepress.h"

#include <QColor>
#include <QString>
#include <QWidget>

#include <functional>

// A circle filling its square bounds: a fill colour and a 1-pixel outline,
// antialiased. Reports every mouse press, double clicks included, once.
class TCircleShape : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QColor brushColor READ brushColor WRITE setBrushColor)
    Q_PROPERTY(QColor penColor READ penColor WRITE setPenColor)

public:
    explicit TCircleShape(QWidget* parent = nullptr);

    QColor brushColor() const { return brush_; }
    void setBrushColor(const QColor& color);
    QColor penColor() const { return pen_; }
    void setPenColor(const QColor& color);

    // What the shape shows, in words, for screen readers: the namer is asked
    // each time the shape's accessible name is read. Without one the shape
    // has no name of its own.
    using TNamer = std::function<QString(const TCircleShape&)>;
    void setNamer(TNamer namer);
    QString spokenName() const { return namer_ ? namer_(*this) : QString(); }

signals:
    void mousePressed(const TMousePress& press);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    // Qt would pass the second press of a double click to mousePressEvent;
    // it is reported here once, marked as such.
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    // Showing or hiding may change what the shape says.
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void report(const QMouseEvent* event, bool doubleClick);
    // Tells screen readers when the spoken name has changed, so that they
    // announce what the shape now shows.
    void announceName();

    QColor brush_{Qt::white};
    QColor pen_{Qt::black};
    TNamer namer_;
    QString announced_; // the name as it was after the last change
};
