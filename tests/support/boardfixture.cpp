#include "boardfixture.h"

#include "findnamed.h"

#include "accessibility/accessiblefactory.h"

bool TBoardFixture::Start(std::initializer_list<int> secret)
{
    // As the program does before it builds a window.
    InstallWidgetAccessibility();
    Board.reset();
    Random = TScriptedRandom(QList<int>(secret));
    Board = std::make_unique<TGame>(nullptr, Random);
    Board->show();
    Board->activateWindow();
    return QTest::qWaitForWindowActive(Board.get()) && Board->State().Row == 1;
}

namespace {

template <typename T> T* FindOrStop(const TGame& board, const QString& name)
{
    auto* found = FindNamed<T>(board, name);
    if (!found)
        qFatal("no %s named %s", T::staticMetaObject.className(), qPrintable(name));
    return found;
}

} // namespace

TCircleShape* TBoardFixture::Shape(const QString& name) const { return FindOrStop<TCircleShape>(*Board, name); }
TBevelPanel* TBoardFixture::Panel(const QString& name) const { return FindOrStop<TBevelPanel>(*Board, name); }
QPushButton* TBoardFixture::Button(const QString& name) const { return FindOrStop<QPushButton>(*Board, name); }
QWidget* TBoardFixture::Widget(const QString& name) const { return FindOrStop<QWidget>(*Board, name); }

void TBoardFixture::Press(const QString& name, Qt::MouseButton button, Qt::KeyboardModifiers keys)
{
    TCircleShape* shape = Shape(name);
    const QPoint centre = shape->rect().center();
    QTest::mousePress(shape, button, keys, centre);
    QTest::mouseRelease(shape, button, keys, centre);
}

void TBoardFixture::Paint(int slot, const QString& colourShape)
{
    Press(QStringLiteral("Atual%1").arg(slot));
    Press(colourShape);
}

void TBoardFixture::PlayTry(const QStringList& colourShapes, std::initializer_list<int> holeDraws)
{
    for (int slot = 1; slot <= 4; ++slot)
        Paint(slot, colourShapes.at(slot - 1));
    Random.Script(QList<int>(holeDraws));
    Click(QStringLiteral("btSubmeter"));
}

void TBoardFixture::PaintWinningTry()
{
    for (int slot = 1; slot <= SlotCount; ++slot)
        Paint(slot, ColourShapeOfCode(Board->State().Secret[slot]));
    Random.Script({0, 1, 2, 3});
}

void TBoardFixture::Click(const QString& button) { QTest::mouseClick(Button(button), Qt::LeftButton); }

QStringList TBoardFixture::Snapshot() const
{
    const TGameState& state = Board->State();
    QString codes;
    for (int slot = 1; slot <= SlotCount; ++slot)
        codes += QString::number(state.Secret[slot]) + QString::number(state.EntryCodes[slot]);
    QStringList picture{QStringLiteral("secret and entry %1 row %2 choices %3 slot %4 reseeds %5 board visible %6")
                            .arg(codes)
                            .arg(state.Row)
                            .arg(state.ChoiceCount)
                            .arg(state.SelectedSlot)
                            .arg(Random.Reseeds())
                            .arg(Board->isVisible())};
    for (const QWidget* widget : Board->findChildren<QWidget*>()) {
        if (widget->window() != Board.get())
            continue; // the help window and the win message are the board's children too
        const QRect place = widget->geometry();
        QString line = QStringLiteral("%1 at %2,%3 %4x%5 visible %6 enabled %7")
                           .arg(widget->objectName())
                           .arg(place.x())
                           .arg(place.y())
                           .arg(place.width())
                           .arg(place.height())
                           .arg(widget->isVisibleTo(Board.get()))
                           .arg(widget->isEnabled());
        if (const auto* shape = qobject_cast<const TCircleShape*>(widget))
            line += QStringLiteral(" fill %1 outline %2").arg(shape->brushColor().name(), shape->penColor().name());
        picture << line;
    }
    return picture;
}
