#pragma once

#include "randomsource.h"

#include <QList>

// A source that hands out the values it was given, then counts up, so that a
// test decides the hidden code, the order of the holes and the message.
class TScriptedRandom final : public TRandomSource {
public:
    QList<int> Values;
    int Reseeds = 0;

    void Reseed() override { ++Reseeds; }
    int Draw(int n) override
    {
        if (!Values.isEmpty())
            return Values.takeFirst() % n;
        return counter_++ % n;
    }

private:
    int counter_ = 0;
};
