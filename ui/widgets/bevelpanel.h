#pragma once

#include <QWidget>

// A flat panel on the button-face colour with up to three 1-pixel rings:
// an outer bevel, a border of face colour and an inner bevel.
class TBevelPanel : public QWidget {
    Q_OBJECT
    Q_PROPERTY(Bevel outerBevel READ outerBevel WRITE setOuterBevel)
    Q_PROPERTY(Bevel innerBevel READ innerBevel WRITE setInnerBevel)
    Q_PROPERTY(int borderWidth READ borderWidth WRITE setBorderWidth)

public:
    enum Bevel { None, Raised, Lowered };
    Q_ENUM(Bevel)

    explicit TBevelPanel(QWidget* parent = nullptr);

    Bevel outerBevel() const { return outer_; }
    void setOuterBevel(Bevel bevel);
    Bevel innerBevel() const { return inner_; }
    void setInnerBevel(Bevel bevel);
    int borderWidth() const { return border_; }
    void setBorderWidth(int width);

    // Where the panel's inside begins, from every edge.
    int frameWidth() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Bevel outer_ = Raised;
    Bevel inner_ = Lowered;
    int border_ = 1;
};
