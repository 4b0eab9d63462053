#pragma once

#include "rules/randomsource.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

// A source of chance that a test scripts and then reads back.
//
// Draws hand out the script's values in order, as they are (a test may script
// values out of range to see the rules keep them in). Once the script is used
// up the source notes the overrun and counts 0, 1, 2, ... modulo n, so that a
// redraw loop still ends and the test can fail on the overrun instead of
// hanging. A reseed does not restart the script; with RestartCountAtReseed
// it restarts the count, so that every game and every submission draws
// 0, 1, 2, ... (hidden code 0123, holes in order) without any script.
//
// Every call is logged: "R" for a reseed, "D<n>" for a draw of n.
class TScriptedRandom final : public TRandomSource {
public:
    enum TCount { CountOn, RestartCountAtReseed };

    explicit TScriptedRandom(QList<int> script = {}, TCount count = CountOn)
        : script_(std::move(script)),
          count_(count)
    {
    }

    void Reseed() override
    {
        calls_.push_back(ReseedCall);
        ++reseeds_;
        if (count_ == RestartCountAtReseed)
            fallback_ = 0;
    }

    int Draw(int n) override
    {
        calls_.push_back(n);
        if (next_ < script_.size())
            return script_[next_++];
        overrun_ = true;
        return n > 0 ? fallback_++ % n : 0;
    }

    // Replaces what is left of the script; the log and the count stay.
    void Script(QList<int> values)
    {
        script_ = std::move(values);
        next_ = 0;
    }
    // Adds values at the end of the script.
    void Append(int value) { script_ << value; }

    QString Log() const
    {
        QStringList calls;
        for (const int call : calls_)
            calls << (call == ReseedCall ? QStringLiteral("R") : QStringLiteral("D%1").arg(call));
        return calls.join(QLatin1Char(' '));
    }
    void ClearLog() { calls_.clear(); }
    int Reseeds() const { return reseeds_; }
    // Whether a draw came after the script ran out.
    bool Overrun() const { return overrun_; }
    qsizetype Unused() const { return script_.size() - next_; }

private:
    static constexpr int ReseedCall = -1; // a draw is always of n >= 1

    QList<int> script_;
    qsizetype next_ = 0;
    TCount count_;
    int fallback_ = 0;
    int reseeds_ = 0;
    bool overrun_ = false;
    std::vector<int> calls_; // compact: half a million submissions log here
};
