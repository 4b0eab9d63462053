#pragma once

#include <QImage>
#include <QList>
#include <QPoint>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

// How a press is made: the mouse button, a key held down through it
// ("shift", "ctrl", "alt"), and how many clicks in a row.
struct TPressKind {
    int Button = 1;
    QString HeldKey;
    int Clicks = 1;
};

// The built program running on a display of its own, as the tests that
// press and type at it from outside see it: its board, its other windows,
// its end, and what it wrote on the way. One shape for every display; the
// X11 and the Wayland sessions each fill it in (TXGame, TSwayGame).
//
// Windows are named by numbers that the display gives them; the board is
// the window with the board's caption and size.
class TRealGame {
public:
    virtual ~TRealGame();

    // Starts the program with these variables added to its environment and
    // waits for its board; false with Error() set if the board does not
    // come.
    virtual bool Start(const QString& program, const QProcessEnvironment& extra = {}) = 0;
    QString Error() const { return error_; }
    bool IsRunning() const { return process_ && process_->state() == QProcess::Running; }
    qulonglong Board() const { return board_; }
    // The process started: the launcher, if there is one.
    QProcess* Process() const { return process_.get(); }

    // The board's client area as shown now; null if it cannot be read.
    virtual QImage View() const = 0;
    // Presses at a place of the board's client area.
    virtual bool Press(QPoint client, const TPressKind& kind = {}) const = 0;
    // Types a key or chord ("alt+n", "Return", "Escape", "space", "Tab") to
    // the window that has the keyboard focus.
    virtual bool Keys(const QString& chord) const = 0;
    // A press, and a chord right behind it, sent at once.
    virtual bool PressThenKeys(QPoint client, const QString& chord) const = 0;
    // One input of a sequence: a press at a place of the board's client
    // area, or a chord when Chord is set.
    struct TInput {
        QPoint Client;
        QString Chord;
    };
    // Sends the inputs in order, at a quick player's pace: a press right
    // behind the input before, and the input after a chord once the chord's
    // button has been clicked. By default one by one, through Press() and
    // Keys().
    virtual bool Send(const QList<TInput>& inputs) const;

    // The program's windows with this caption, in any case, shown now.
    virtual QList<qulonglong> Windows(const QString& caption) const = 0;
    // Asks the display to close a window, as its close button does (on X
    // that takes a window manager).
    virtual bool RequestClose(qulonglong window) const = 0;
    // Gives a window the keyboard focus and presses Enter there.
    virtual bool Answer(qulonglong window) const = 0;
    // What the display tells of a window, for a person reading a failure:
    // its number unless the display tells more.
    virtual QString DescribeWindow(qulonglong window) const { return QString::number(window); }
    // Every window the display shows now, one a line, for a person reading
    // a failure.
    virtual QStringList DescribeDisplay() const = 0;
    // Sends the board's close request and a press at a place of its client
    // area at once: the press pressLeadMs before the request, or after it
    // when negative. Each goes out from a program of its own, so which of
    // them reaches the program first is the machine's to decide, as with a
    // player's.
    bool CloseBoardAndPressAtOnce(QPoint client, int pressLeadMs) const;
    // Whether the board is shown now.
    bool BoardShown() const;
    // The shown windows other than the board: the help window, the win
    // message. Never the board.
    QList<qulonglong> WindowsOverBoard() const;
    // Waits for the program to end while its board is gone: a program that
    // runs on without it has outlived its board. False in that case, with
    // Error() set to what was shown and what the program wrote last.
    bool EndsWithoutBoard();
    // Closes what stands over the board by close requests; false if
    // something does not close.
    bool CloseWindowsOverBoard();
    // After a win, closes the win message and starts a new game with
    // "Novo Jogo", as a player does; false if the message does not close.
    bool CloseWinMessageAndStartAgain();

    // Waits for the program to end; its exit code, or nothing if it did not
    // end normally in time. What it wrote to standard error lands in Log().
    std::optional<int> WaitForExit(int timeoutMs);
    // What the program has written to standard error so far.
    QString Log();
    // The lines of Log() in which a sanitizer reports a fault.
    QStringList SanitizerReports();
    void Kill();

    // The presses the board's widgets have got so far, from the press log of
    // the sanitized program ("press btNovoJogo ..."); nothing if the program
    // keeps no such log.
    std::optional<QStringList> LoggedPresses();
    // The last lines of the sanitized program's press log (the input its
    // widgets got, the clicks and windows it made of it), for a person
    // reading a failure; empty if the program keeps no such log.
    QString PressLogTail(int lines = 60);
    // Presses at a place until the press log shows that the widget of this
    // name got the press: a window that came over the board meanwhile (a
    // modal one takes the press) is closed and the press sent again. Without
    // a press log, presses once. False with Error() set if the press never
    // reaches the widget, or if the board is gone and the program runs on;
    // true also if the program has ended.
    bool PressReaching(QPoint client, const QString& widget);

protected:
    // The programs that send a close request for a window, and a press at a
    // place of the board's client area, started and left to run.
    virtual std::unique_ptr<QProcess> StartCloseRequest(qulonglong window) const = 0;
    virtual std::unique_ptr<QProcess> StartPress(QPoint client) const = 0;
    // Takes over a started program; false with Error() set if it did not start.
    bool Adopt(std::unique_ptr<QProcess> process, const QString& program);
    void SetError(const QString& error) { error_ = error; }
    void SetBoard(qulonglong board) { board_ = board; }

private:
    std::unique_ptr<QProcess> process_;
    qulonglong board_ = 0;
    QString error_;
    QString log_;
};
