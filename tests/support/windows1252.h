#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The program holds its texts in UTF-8, but every character it shows must
// fit the game's one-byte character set, Windows-1252.

// The text in Windows-1252, one byte per character, or nothing if a
// character lies outside that character set.
inline std::optional<QByteArray> ToWindows1252(const QString& text)
{
    // Bytes 0x80..0x9F hold these characters; 0x81, 0x8D, 0x8F, 0x90 and
    // 0x9D hold none.
    static const char16_t high[32]
        = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
           0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
           0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
    QByteArray bytes;
    for (const QChar c : text) {
        const char16_t unit = c.unicode();
        if (unit < 0x80 || (unit >= 0xA0 && unit <= 0xFF)) {
            bytes += char(unit);
            continue;
        }
        int found = -1;
        for (int i = 0; i < 32 && found < 0; ++i)
            if (high[i] != 0 && high[i] == unit)
                found = i;
        if (found < 0)
            return std::nullopt;
        bytes += char(0x80 + found);
    }
    return bytes;
}

// A printable character that Windows-1252 holds in one byte: none of the
// control characters below 0x20 or at 0x7F.
inline bool IsPrintableWindows1252(QChar c)
{
    return c.unicode() >= 0x20 && c.unicode() != 0x7F && ToWindows1252(QString(c)).has_value();
}
