// The help window by itself, offscreen: the rules it shows, line by line and
// nothing after the last; that every text the program shows fits the game's
// one-byte character set (Windows-1252); its own icon; and its text box, as a
// reader uses it: its settings, the focus in it, a text that cannot be
// changed but can be selected and copied, a selection hidden without the
// focus. The player learns the game from this text, so it is checked word
// for word.
#include "board/Main.h"
#include "findnamed.h"
#include "iconpicture.h"
#include "shownTexts.h"
#include "windows/apptitle.h"
#include "windows/help.h"
#include "windows/logo.h"
#include "windows1252.h"

#include <QApplication>
#include <QClipboard>
#include <QScopeGuard>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>

#include <memory>

namespace {

QTextEdit* Texto(const TfHelp& help) { return FindNamed<QTextEdit>(help, "Texto"); }

// A help window on the screen, active, as the player first sees it.
std::unique_ptr<TfHelp> ShownHelp()
{
    auto help = std::make_unique<TfHelp>(nullptr);
    help->show();
    if (!QTest::qWaitForWindowActive(help.get()))
        return nullptr;
    return help;
}

} // namespace

class THelpTest : public QObject {
    Q_OBJECT

private slots:
    void textLineByLine_data();
    void textLineByLine();
    void textHasNothingAfterItsLastLine();
    void windows1252Check_data();
    void windows1252Check();
    void everyShownTextIsWindows1252_data();
    void everyShownTextIsWindows1252();
    void windowIcon();
    void textBoxValues();
    void textBoxHasTheFocus();
    void textCannotBeChanged_data();
    void textCannotBeChanged();
    void textCanBeSelected_data();
    void textCanBeSelected();
    void selectionIsHiddenWithoutFocus();
};

void THelpTest::textLineByLine_data()
{
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("text");
    const QStringList lines{
        QStringLiteral("Trovana"),
        QStringLiteral("----------"),
        QString(),
        QStringLiteral("Objetivo: descobrir as cores e a posição das quatro peças escondidas atrás do logotipo do "
                       "jogo."),
        QString(),
        QStringLiteral("Como jogar:"),
        QStringLiteral("1. Escolha uma das quatro peças a colorir no painel de peças, que se encontra abaixo da barra "
                       "de cores."),
        QStringLiteral("2. Escolha a cor para a peça dentre as seis disponíveis na barra de cores."),
        QStringLiteral("3. Repita a operação para cada peça."),
        QString(),
        QStringLiteral("Quando colorir as quatro peças, submeta as cores escolhidas para avaliação (botão submeter). "
                       "Para cada peça que possua "),
        QStringLiteral("a mesma cor e esteja na mesma posição de uma peça escondida, um círculo preto aparece no "
                       "painel de resultados."),
        QStringLiteral("Para cada peça que possua a mesma cor mas que esteja em uma posição diferente de uma peça "
                       "escondida, um círculo "),
        QStringLiteral("branco aparece no painel de resultados."),
        QString(),
        QStringLiteral("OBS:"),
        QStringLiteral("1. A ordem de colocação dos circulos no painel de respostas é aleatória."),
        QStringLiteral("2. Você pode mudar a cor de qualquer peça já colorida antes de submeter as cores para "
                       "avaliação."),
        QStringLiteral("3. As cores escondidas não se repetem."),
        QString(),
        QStringLiteral("Você tem 10 chances para descobrir as cores escondidas. O jogo termina quando se descobre as "
                       "quatro cores escondidas "),
        QStringLiteral("ou se chega as 10 chances. Se ao final das 10 chances, você não descobrir as cores "
                       "escondidas, o programa irá exibir a "),
        QStringLiteral("resposta correta."),
        QString(),
        QStringLiteral("Se você quiser desistir antes de chegar ao fim, use o botão Desistir. O programa irá exibir a "
                       "resposta correta."),
        QString(),
        QStringLiteral("Para jogar novamente, use o botão Novo Jogo."),
    };
    for (int i = 0; i < lines.size(); ++i)
        QTest::addRow("line %d", i + 1) << i + 1 << lines[i];
}

// Each line is one paragraph of the text box, blanks at the end included.
void THelpTest::textLineByLine()
{
    QFETCH(int, line);
    QFETCH(QString, text);
    TfHelp help(nullptr);
    const QTextBlock block = Texto(help)->document()->findBlockByNumber(line - 1);
    QVERIFY(block.isValid());
    QCOMPARE(block.text(), text);
}

void THelpTest::textHasNothingAfterItsLastLine()
{
    TfHelp help(nullptr);
    QCOMPARE(Texto(help)->document()->blockCount(), 27);
}

void THelpTest::windows1252Check_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("fits");
    QTest::newRow("plain letters") << QStringLiteral("Trovana 10") << true;
    QTest::newRow("accented Latin-1 letters") << QStringLiteral("Informações ÿ") << true;
    QTest::newRow("euro sign and curly quotes") << QStringLiteral("€ “x” …") << true;
    QTest::newRow("a control character of the C1 block") << QStringLiteral("a\u0085b") << false;
    QTest::newRow("Latin letter beyond the set") << QStringLiteral("ŝ") << false;
    QTest::newRow("character outside the basic plane") << QStringLiteral("\U0001F600") << false;
}

// The check that the texts below rely on, shown to tell both ways.
void THelpTest::windows1252Check()
{
    QFETCH(QString, text);
    QFETCH(bool, fits);
    const std::optional<QByteArray> bytes = ToWindows1252(text);
    QCOMPARE(bytes.has_value(), fits);
    if (fits)
        QCOMPARE(bytes->size(), text.size());
}

void THelpTest::everyShownTextIsWindows1252_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QStringList>("texts");
    TfLogo splash;
    TfHelp help(nullptr);
    TClockRandom random;
    TGame board(nullptr, random);
    QTest::newRow("splash") << QStringLiteral("splash") << ShownTexts(&splash);
    QTest::newRow("help") << QStringLiteral("help") << ShownTexts(&help);
    QTest::newRow("board") << QStringLiteral("board") << ShownTexts(&board);
}

void THelpTest::everyShownTextIsWindows1252()
{
    QFETCH(QStringList, texts);
    QVERIFY(!texts.isEmpty());
    for (const QString& text : texts)
        QVERIFY2(ToWindows1252(text).has_value(), qPrintable(text));
}

// The window's caption, name, size, flags, face and place on the screen:
// tst_windowvalues.
void THelpTest::windowIcon()
{
    // With the program's icon set, as the program's entry sets it.
    QApplication::setWindowIcon(ApplicationIcon());
    const auto noProgramIcon = qScopeGuard([] { QApplication::setWindowIcon(QIcon()); });
    TfHelp help(nullptr);
    // Its own icon, the help icon, not the program's.
    QCOMPARE(IconDifference(help.windowIcon().pixmap(QSize(32, 32)).toImage(), HelpIconPicture), QString());
    QVERIFY(help.windowIcon().cacheKey() != QApplication::windowIcon().cacheKey());
}

void THelpTest::textBoxValues()
{
    TfHelp help(nullptr);
    help.show();
    QVERIFY(QTest::qWaitForWindowExposed(&help));
    const QTextEdit* texto = Texto(help);
    QVERIFY(texto);
    QCOMPARE(texto->parentWidget(), &help);
    QCOMPARE(texto->geometry(), QRect(0, 0, 611, 429));
    QVERIFY(texto->isReadOnly());
    QCOMPARE(texto->lineWrapMode(), QTextEdit::WidgetWidth);
    QCOMPARE(texto->verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
    QCOMPARE(texto->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QVERIFY(texto->focusPolicy() & Qt::TabFocus);
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
        QCOMPARE(texto->palette().color(group, QPalette::Base), QColor(192, 192, 192));
    // Its own font, not the window's.
    QVERIFY(texto->font().families().startsWith(QStringLiteral("MS Sans Serif")));
    QCOMPARE(texto->font().pixelSize(), 12);
    QCOMPARE(texto->document()->defaultFont().pixelSize(), 12);
    // What is painted behind the text is silver.
    const QImage picture = texto->viewport()->grab().toImage();
    QCOMPARE(picture.pixelColor(picture.width() - 5, picture.height() - 5), QColor(192, 192, 192));
}

void THelpTest::textBoxHasTheFocus()
{
    const std::unique_ptr<TfHelp> help = ShownHelp();
    QVERIFY(help);
    QCOMPARE(QApplication::focusWidget(), Texto(*help));
}

void THelpTest::textCannotBeChanged_data()
{
    QTest::addColumn<QKeySequence>("keys");
    QTest::addColumn<QString>("typed");
    QTest::newRow("typing") << QKeySequence() << QStringLiteral("abc");
    QTest::newRow("Backspace") << QKeySequence(Qt::Key_Backspace) << QString();
    QTest::newRow("Delete") << QKeySequence(Qt::Key_Delete) << QString();
    QTest::newRow("Enter") << QKeySequence(Qt::Key_Return) << QString();
    QTest::newRow("paste") << QKeySequence(QKeySequence::Paste) << QString();
    QTest::newRow("cut") << QKeySequence(QKeySequence::Cut) << QString();
    QTest::newRow("undo") << QKeySequence(QKeySequence::Undo) << QString();
}

void THelpTest::textCannotBeChanged()
{
    QFETCH(QKeySequence, keys);
    QFETCH(QString, typed);
    const std::unique_ptr<TfHelp> help = ShownHelp();
    QVERIFY(help);
    QTextEdit* texto = Texto(*help);
    const QString before = texto->toPlainText();
    QApplication::clipboard()->setText(QStringLiteral("colado"));
    // With a selection in place, as a player would delete or cut.
    QTest::keySequence(texto, QKeySequence::SelectAll);
    QVERIFY(texto->textCursor().hasSelection());
    if (!keys.isEmpty())
        QTest::keySequence(texto, keys);
    if (!typed.isEmpty())
        QTest::keyClicks(texto, typed);
    QCOMPARE(texto->toPlainText(), before);
}

void THelpTest::textCanBeSelected_data()
{
    QTest::addColumn<bool>("byMouse");
    QTest::newRow("keyboard") << false;
    QTest::newRow("mouse") << true;
}

void THelpTest::textCanBeSelected()
{
    QFETCH(bool, byMouse);
    const std::unique_ptr<TfHelp> help = ShownHelp();
    QVERIFY(help);
    QTextEdit* texto = Texto(*help);
    QVERIFY(!texto->textCursor().hasSelection());
    if (byMouse) {
        const QRect first = texto->cursorRect(QTextCursor(texto->document()->findBlockByNumber(0)));
        QTest::mousePress(texto->viewport(), Qt::LeftButton, {}, first.center());
        QTest::mouseMove(texto->viewport(), first.center() + QPoint(40, 0));
        QTest::mouseRelease(texto->viewport(), Qt::LeftButton, {}, first.center() + QPoint(40, 0));
    } else {
        QTest::keyClick(texto, Qt::Key_End, Qt::ShiftModifier);
    }
    QVERIFY(texto->textCursor().hasSelection());
    QVERIFY(QStringLiteral("Trovana").startsWith(texto->textCursor().selectedText()));
}

// A selection shows only while the box has the focus.
void THelpTest::selectionIsHiddenWithoutFocus()
{
    const std::unique_ptr<TfHelp> help = ShownHelp();
    QVERIFY(help);
    QTextEdit* texto = Texto(*help);
    texto->clearFocus();
    const QImage plain = texto->viewport()->grab().toImage();
    texto->setFocus();
    QTest::keySequence(texto, QKeySequence::SelectAll);
    QVERIFY(texto->hasFocus());
    QVERIFY(texto->viewport()->grab().toImage() != plain);
    const QImage selected = texto->viewport()->grab().toImage();
    texto->clearFocus();
    QCOMPARE(texto->viewport()->grab().toImage(), plain);
    // The selection comes back with the focus, as it was.
    texto->setFocus();
    QVERIFY(texto->textCursor().hasSelection());
    QCOMPARE(texto->textCursor().selectedText(),
             texto->document()->toPlainText().replace(QLatin1Char('\n'), QChar::ParagraphSeparator));
    QCOMPARE(texto->viewport()->grab().toImage(), selected);
}

QTEST_MAIN(THelpTest)
#include "tst_help.moc"
