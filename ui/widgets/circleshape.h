#pragma once

#include "mousepress.h"

#include <QColor>
#include <QWidget>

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

signals:
    void mousePressed(const TMousePress& press);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    // Qt would pass the second press of a double click to mousePressEvent;
    // it is reported here once, marked as such.
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void report(const QMouseEvent* event, bool doubleClick);

    QColor brush_{Qt::white};
    QColor pen_{Qt::black};
};
