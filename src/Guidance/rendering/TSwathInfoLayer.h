#ifndef TSWATHINFOLAYER_H
#define TSWATHINFOLAYER_H

#include "TLayer.h"
#include "TSwathInfo.h"

#include <QBitArray>
#include <QImage>
#include <QMap>
#include <QRecursiveMutex>
#include <QVector>

// The passes of an AB line inside the field's headland polygons, each piece with a small
// tag carrying the pass number, so that the operator can read the number of any pass.
// The current pass and its two neighbours are left out.
class TSwathInfoLayer : public TLayer
{
    Q_OBJECT

public:
    explicit TSwathInfoLayer(TScene *scene);

    void Render() override;
    ELayerType GetLayerType() const override { return SwathInfoLayer; }

    // The numbers the tags exist for, lowest and highest; the tags only grow, so they
    // always form one range.
    int GetLowestTag() const;
    int GetHighestTag() const;
    // Whether the swath at the list position had its tags shown in the last frame.
    bool IsTagShown(int position) const;

    // Tag centres of two swaths closer than this hide the later one's tags; they come
    // back only from the upper distance on.
    static constexpr int HideDistance = 19;
    static constexpr int ShowDistance = 31;

public slots:
    // Sorted by ascending swath index, one entry per index.
    void SetSwaths(QVector<TSwathInfo> swaths);

private:
    void CreateLabelImages(int from, int to);
    void DrawLines(int currentSwath);
    void DrawTags();

    QVector<TSwathInfo> m_Swaths;
    QMap<int, QImage> m_TagImages;
    QVector<QVector<TWorldPoint>> m_TagAnchors;
    QBitArray m_TagShown;
    mutable QRecursiveMutex m_Mutex;
};

#endif
