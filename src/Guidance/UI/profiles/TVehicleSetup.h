#ifndef TVEHICLESETUP_H
#define TVEHICLESETUP_H

#include "TEditItem.h"
#include "TSetupWindow.h"

#include <QPixmap>

#include <array>

class TBrandSpecifics;
class QLabel;
class TEditButton;
class TMessageDialog;

// The setup page on which the operator enters the active vehicle's geometry: nine
// distances as buttons over a picture of the vehicle type. The values are a working copy
// until the page is left; leaving it checks them and, when anything was edited, stores
// all of them through the central controller, which tells the guidance and the steering.
class TVehicleSetup : public TSetupWindow
{
    Q_OBJECT

public:
    static constexpr int ScreenId = 71;
    // The values (and their buttons) in the order of their slots.
    enum EValue
    {
        WheelbaseValue,
        ArticulationPointValue,
        TowPointValue,
        GPSSteerValue,
        GPSAntennaValue,
        GPSHeightValue,
        AxleHeightValue,
        FrontHitchValue,
        TrackSpacingValue,
        ValueCount
    };
    static constexpr int PictureWidth = 700;
    static constexpr int PictureHeight = 320;

    TVehicleSetup(QWidget *parent, TBrandSpecifics *brandSpecifics);
    ~TVehicleSetup() override;

    void Setup() override;
    void MakeSystemConnections() override;
    bool SafeToCloseWindow() override;

    TEditButton *GetValueButton(int value) const { return m_buttons[std::size_t(value)]; }
    double GetValue(int value) const { return m_values[std::size_t(value)]; }
    bool IsGeometryChanged() const { return m_changed; }
    float GetScale() const { return m_scale; }
    QPixmap GetDiagram() const { return m_diagram; }
    TMessageDialog *GetInvalidGeometryDialog() const { return m_invalidGeometryDialog; }
    TMessageDialog *GetTaskDataDialog() const { return m_taskDataDialog; }

public slots:
    void OnWheelbase(double length);
    void OnArticulationPoint(double length);
    void OnImplementTowPoint(double length);
    void OnGPSSteer(double offset);
    void OnGPSAntenna(double offset);
    void OnGPSHeight(double height);
    void OnAxleHeight(double height);
    void OnFrontHitch(double length);
    void OnTrackSpacing(double width);
    void OnWheelbaseBtn();
    void OnArticulationPointBtn();
    void OnImplementTowPointBtn();
    void OnGPSSteerBtn();
    void OnGPSAntennaBtn();
    void OnGPSHeightBtn();
    void OnAxleHeightBtn();
    void OnFrontHitchBtn();
    void OnTrackSpacingBtn();
    void OnNumberPadCancelled();
    void OnGeometryChanged();
    void OnAddVehicleToTaskData();
    void OnVehicleTaskDataMsgOk();

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void SetValue(int value, double entered);
    void ShowEditingTitle(const QString &valueName);
    void LayoutButtons();
    void PlaceNames();
    QPoint PictureOrigin() const;
    void StoreGeometry();

    QPixmap m_diagram;
    // In the order wheelbase, tow point, GPS steer, GPS antenna, GPS height, axle height,
    // front hitch, track spacing, articulation point.
    std::array<TEditItem, ValueCount> m_items;
    std::array<TEditButton *, ValueCount> m_buttons {};
    // Each value's name beside its button, on the side away from the point it names,
    // while the vehicle's picture is not there to name it.
    std::array<QLabel *, ValueCount> m_names {};
    std::array<double, ValueCount> m_values {};
    float m_scale;
    QString m_title;
    bool m_changed = false;
    TMessageDialog *m_invalidGeometryDialog;
    TMessageDialog *m_taskDataDialog;
    TBrandSpecifics *m_brandSpecifics;
};

#endif
