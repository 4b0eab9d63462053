/*
 * Turns a true-colour image into palette indexes, one region at a time. Each AddRegion call counts
 * the colours of its rectangle, has ChooseColours pick entries for them, appends these to the
 * shared palette and maps the rectangle's pixels to those new entries only. The order of the calls
 * therefore decides which indexes a region gets. Result hands out a copy with the palette filled
 * up to its full size.
 */
#include "palette.h"

#include <QHash>

#include <algorithm>
#include <limits>

namespace {

struct Entry {
    QRgb colour;
    int count;
};

QRgb Grey(QRgb c)
{
    // The weights add up to 100 and the 50 rounds to the nearest: (204, 0, 0) gives 6170 / 100 =
    // 61.
    const int v = (qRed(c) * 30 + qGreen(c) * 59 + qBlue(c) * 11 + 50) / 100;
    return qRgb(v, v, v);
}

int Nearest(const QVector<QRgb>& colours, QRgb c)
{
    int best = 0;
    int bestDistance = std::numeric_limits<int>::max();
    for (int i = 0; i < colours.size(); ++i) {
        const int d = ColourDistance(colours[i], c);
        // Strictly less, so that of equally near colours the first one wins.
        if (d < bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    return best;
}

// Picks `count` colours for the histogram: the fixed ones first, then, one by
// one, the colour that the palette so far serves worst (weighted by how often
// it occurs), and finally a number of k-means rounds that move the chosen
// colours to the centres of the pixels they serve.
QVector<QRgb> ChooseColours(const std::vector<Entry>& histogram, int count, const QVector<QRgb>& fixed, bool neutral)
{
    QVector<QRgb> colours = fixed;
    const int fixedCount = int(fixed.size());
    while (colours.size() < count) {
        // Starting at zero means that a colour already in the palette, at distance 0, is never
        // picked. An empty histogram leaves pick at -1 too.
        qint64 worst = 0;
        int pick = -1;
        for (int i = 0; i < int(histogram.size()); ++i) {
            qint64 distance = std::numeric_limits<int>::max();
            for (QRgb c : colours)
                distance = std::min<qint64>(distance, ColourDistance(c, histogram[i].colour));
            // With nothing to compare against, the count alone decides, so the most frequent
            // colour comes first.
            if (colours.isEmpty())
                distance = 1;
            // With only black chosen, (10, 0, 0) on five pixels scores 300 * 5 = 1500 and loses to
            // (0, 20, 0) on one pixel with 1600.
            const qint64 score = distance * histogram[i].count;
            if (score > worst) {
                worst = score;
                pick = i;
            }
        }
        if (pick < 0)
            break; // every colour of the region already has its own entry
        colours.append(neutral ? Grey(histogram[pick].colour) : histogram[pick].colour);
    }

    for (int round = 0; round < 60; ++round) {
        std::vector<qint64> sumR(colours.size()), sumG(colours.size()), sumB(colours.size()), weight(colours.size());
        for (const Entry& e : histogram) {
            const int k = Nearest(colours, e.colour);
            sumR[k] += qint64(qRed(e.colour)) * e.count;
            sumG[k] += qint64(qGreen(e.colour)) * e.count;
            sumB[k] += qint64(qBlue(e.colour)) * e.count;
            weight[k] += e.count;
        }
        bool moved = false;
        // Fixed colours still attract pixels above but are never moved.
        for (int k = fixedCount; k < colours.size(); ++k) {
            // An entry that serves no pixel stays where it is; its zero weight could not be
            // divided by.
            if (weight[k] == 0)
                continue;
            // Half the weight is added to round: 10 and 13 on one pixel each give (23 + 1) / 2 =
            // 12.
            QRgb centre = qRgb(int((sumR[k] + weight[k] / 2) / weight[k]), int((sumG[k] + weight[k] / 2) / weight[k]),
                               int((sumB[k] + weight[k] / 2) / weight[k]));
            if (neutral)
                centre = Grey(centre);
            if (centre != colours[k]) {
                colours[k] = centre;
                moved = true;
            }
        }
        if (!moved)
            break;
    }
    return colours;
}

} // namespace

int ColourDistance(QRgb a, QRgb b)
{
    const int dr = qRed(a) - qRed(b);
    const int dg = qGreen(a) - qGreen(b);
    const int db = qBlue(a) - qBlue(b);
    // A squared distance that weighs green most and ignores alpha. Its largest value, black to
    // white, is 9 * 255 * 255 = 585225, well within an int.
    return 3 * dr * dr + 4 * dg * dg + 2 * db * db;
}

Quantizer::Quantizer(const QImage& image, int paletteSize, const QRgb* transparentKey)
    : image_(image.convertToFormat(QImage::Format_ARGB32)),
      paletteSize_(paletteSize),
      keyed_(transparentKey != nullptr)
{
    result_.width = image_.width();
    result_.height = image_.height();
    result_.pixels.assign(std::size_t(result_.width) * result_.height, 0);
    // The key takes entry 0 and counts towards the palette size, so 16 entries leave 15 for drawn
    // pixels. Pixels outside every region keep index 0.
    if (keyed_)
        result_.palette.append(*transparentKey);
}

void Quantizer::AddRegion(const QRect& region, int count, const QVector<QRgb>& fixed, bool neutral)
{
    QHash<QRgb, int> counts;
    for (int y = region.top(); y <= region.bottom(); ++y)
        for (int x = region.left(); x <= region.right(); ++x) {
            const QRgb p = image_.pixel(x, y);
            // With a key, pixels less than half opaque are left out; the rest count as fully
            // opaque, whatever their alpha.
            if (!keyed_ || qAlpha(p) >= 128)
                ++counts[p | 0xff000000u];
        }
    std::vector<Entry> histogram;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        histogram.push_back({it.key(), it.value()});
    // A fixed order, so that the same rendering always gives the same file.
    std::sort(histogram.begin(), histogram.end(), [](const Entry& a, const Entry& b) {
        // Colours are distinct here, so comparing them settles every tie in the count.
        return a.count != b.count ? a.count > b.count : a.colour < b.colour;
    });

    const QVector<QRgb> colours = ChooseColours(histogram, count, fixed, neutral);
    // Entries of earlier regions stay untouched: after a key and a region of 10 colours, the next
    // region starts at 11.
    const int first = int(result_.palette.size());
    if (first + colours.size() > paletteSize_)
        qFatal("Quantizer: %d entries do not fit a palette of %d", int(first + colours.size()), paletteSize_);
    for (QRgb c : colours) {
        // Such an entry would make drawn pixels look transparent, as the key is recognised by its
        // colour.
        if (keyed_ && (c & 0xffffffu) == (result_.palette[0] & 0xffffffu))
            qFatal("Quantizer: the transparent colour was chosen for a drawn pixel");
        result_.palette.append(c | 0xff000000u);
    }

    for (int y = region.top(); y <= region.bottom(); ++y)
        for (int x = region.left(); x <= region.right(); ++x) {
            const QRgb p = image_.pixel(x, y);
            const std::size_t at = std::size_t(y) * result_.width + x;
            if (keyed_ && qAlpha(p) < 128)
                result_.pixels[at] = 0;
            else
                result_.pixels[at] = std::uint8_t(first + Nearest(colours, p));
        }
}

IndexedImage Quantizer::Result() const
{
    IndexedImage result = result_;
    // Fills up with black, since WriteBmp insists on a full palette. Only the copy grows, so first
    // in a later AddRegion is not shifted.
    while (result.palette.size() < paletteSize_)
        result.palette.append(qRgb(0, 0, 0));
    return result;
}
