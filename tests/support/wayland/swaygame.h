#pragma once

#include "realgame.h"

#include <QRect>

#include <optional>

class TSwaySession;

// The built program on a private sway session (TSwaySession), on Qt's
// Wayland platform: pressed through the session's virtual pointer (wlclick),
// typed at through its virtual keyboard (wtype), its windows found in
// sway's tree and closed by swaymsg, its board read from grim's pictures.
// Windows are sway's container ids.
class TSwayGame : public TRealGame {
public:
    // pointerClient: wlclick, as given to the session.
    TSwayGame(TSwaySession& session, const QString& pointerClient);
    ~TSwayGame() override;

    bool Start(const QString& program, const QProcessEnvironment& extra = {}) override;
    QRect Place() const { return place_; }

    QImage View() const override;
    bool Press(QPoint client, const TPressKind& kind = {}) const override;
    bool Keys(const QString& chord) const override;
    bool PressThenKeys(QPoint client, const QString& chord) const override;
    QList<qulonglong> Windows(const QString& caption) const override;
    bool RequestClose(qulonglong window) const override;
    bool Answer(qulonglong window) const override;
    // Every window in sway's tree that shows a program's surface.
    QStringList DescribeDisplay() const override;

protected:
    std::unique_ptr<QProcess> StartCloseRequest(qulonglong window) const override;
    std::unique_ptr<QProcess> StartPress(QPoint client) const override;

private:
    struct TWindow {
        qulonglong Id;
        QString Caption;
        QRect Content;
    };
    QList<TWindow> ShownWindows() const;
    bool Click(QPoint client, int button) const;
    // The pointer client's arguments for a click there; nothing if the
    // place is off the screen.
    std::optional<QStringList> ClickArguments(QPoint client, int button) const;
    // wtype's arguments for a chord: "alt+n" holds Alt around n.
    static QStringList WTypeArguments(const QString& chord);

    TSwaySession& session_;
    QString pointerClient_;
    QString installedPointer_;
    QString installedProgram_;
    QRect place_;
};
