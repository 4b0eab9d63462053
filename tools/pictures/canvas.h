#pragma once
// A tiny drawing surface with two ends: a QPainter (for the bitmaps and PNGs)
// and an SVG writer (for the scalable icon). The designs draw filled and
// stroked paths only, so both ends show the same picture.

#include <QBrush>
#include <QColor>
#include <QPainter>
#include <QPainterPath>
#include <QString>

class Canvas {
public:
    virtual ~Canvas() = default;
    // Fills `path` with a solid colour or a linear or radial gradient.
    virtual void Fill(const QPainterPath& path, const QBrush& brush) = 0;
    // Strokes `path` with a round-joined pen of `width` units.
    virtual void Stroke(const QPainterPath& path, const QColor& color, qreal width) = 0;
};

class PainterCanvas final : public Canvas {
public:
    explicit PainterCanvas(QPainter& painter)
        : painter_(painter)
    {
    }
    void Fill(const QPainterPath& path, const QBrush& brush) override;
    void Stroke(const QPainterPath& path, const QColor& color, qreal width) override;

private:
    QPainter& painter_;
};

class SvgCanvas final : public Canvas {
public:
    // `units`: the side of the square design space (the view box);
    // `pixels`: the nominal width and height written into the file.
    SvgCanvas(qreal units, int pixels, const QString& title);
    void Fill(const QPainterPath& path, const QBrush& brush) override;
    void Stroke(const QPainterPath& path, const QColor& color, qreal width) override;
    QString Document() const;

private:
    QString Paint(const QBrush& brush);
    qreal units_;
    int pixels_;
    QString title_;
    QString defs_;
    QString body_;
    int gradients_ = 0;
};

// Filled and stroked shapes used by several designs.
QPainterPath RoundedRect(const QRectF& rect, qreal radius);
QPainterPath Circle(QPointF centre, qreal radius);
