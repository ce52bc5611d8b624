#ifndef TZOOMACTION_H
#define TZOOMACTION_H

#include "TAction.h"
#include "TMapViewSettings.h"

#include <QTimeLine>

#include <array>
#include <map>

class TEditProperty;

// "Auto Zoom": zooms the main map to the configured level on entering the headland and
// back to the previous zoom on leaving, animating the current view mode over one second
// while the two other modes jump. The editor's slider previews a level on the map; the
// zooms from before the preview come back when the preview ends.
class TZoomAction : public TAction
{
    Q_OBJECT

public:
    static constexpr int ViewModes = 3;
    static constexpr int MinimumLevel = 1;
    static constexpr int MaximumLevel = 10;

    TZoomAction();
    ~TZoomAction() override;

    void Restore() override;
    void Store() override;
    void Do() override;
    void Undo() override;
    void OnRoad(bool isOnRoad) override;
    QWidget *CreateEditor(QWidget *parent) override;

    // The zoom of a view mode at a level, 0 outside the table.
    float TableZoom(int mode, int level) const;
    bool IsApplied() const { return m_Applied; }
    const QTimeLine &GetTimeLine() const { return m_TimeLine; }

public slots:
    void AnimateZoom(qreal value);
    // The editor's slider moved: the level is shown on the map at once.
    void SetZoomLevel(float zoomLevel);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    using TZooms = std::array<float, ViewModes>;

    int Level() const;
    TZooms ReadZooms() const;
    TZooms TableZooms() const;
    void WriteZoom(int mode, float zoom);
    // Every mode but the current one jumps to its zoom.
    void SetOtherModes(int currentMode, const TZooms &zooms);
    void StartTimeLine(QTimeLine::Direction direction);
    void ZoomBack();

private slots:
    void EndPreview();

private:

    TEditProperty *m_ZoomLevel;
    bool m_Applied = false;
    TZooms m_Saved {1.0f, 1.0f, 1.0f};
    TZooms m_Target {1.0f, 1.0f, 1.0f};
    // All 0 while no preview is in progress.
    TZooms m_Preview {0.0f, 0.0f, 0.0f};
    float m_Delta = 0.0f;
    float m_Start = 1.0f;
    QTimeLine m_TimeLine;
    std::map<int, std::map<int, float>> m_ZoomTable;
    TMapViewSettings m_ViewSettings;
};

#endif
