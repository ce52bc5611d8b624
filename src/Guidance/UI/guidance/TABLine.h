#ifndef TABLINE_H
#define TABLINE_H

#include "TABLineScreen.h"
#include "TTaskWindow.h"

#include <QByteArray>

class QShowEvent;
class TABLineWidgetClass;
class TEditWidget;
class TMessageDialog;
class TWorldPoint;

// The "Manual AB Line" window: the operator sets the active AB line's points A and B at
// the vehicle's position or by typing their latitude and longitude, or types a heading
// to place B 200 m from A. The line goes into the active AB line file, which the central
// controller then reloads; Cancel puts back the line the window was opened with.
class TABLine : public TTaskWindow, public TABLineScreen
{
    Q_OBJECT

public:
    static constexpr int ScreenId = TABLineScreen::ScreenId;
    // A coordinate or heading with this value is unset.
    static constexpr double UNSET_COORDINATE = 9999.99;

    explicit TABLine(QWidget *parent);
    ~TABLine() override;

    void Setup() override;
    void MakeSystemConnections() override;
    void Refresh() override;

    // Takes the active AB line as the working and the restorable line; the guideline
    // menu calls it before it shows the window.
    void LoadActiveABLine() override;

    // The bearing in degrees, 0 to 360, from the first point to the second.
    static double InitialBearing(double latitude1, double longitude1, double latitude2, double longitude2);

public slots:
    void OnEnterLatitude(double value);
    void OnEnterLongitude(double value);
    void OnEnterHeading(double value);
    void OnALatBtnClicked();
    void OnALongBtnClicked();
    void OnBLatBtnClicked();
    void OnBLongBtnClicked();
    void OnHeadingBtnClicked();
    void OnAPointBtnClicked();
    void OnBPointBtnClicked();
    void OnClear();
    void OnOk() override;
    void OnCancel() override;

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    static bool IsSet(double value) { return value != UNSET_COORDINATE; }
    static bool IsComplete(double latitude, double longitude) { return IsSet(latitude) && IsSet(longitude); }
    static bool IsHalfSet(double latitude, double longitude) { return IsSet(latitude) != IsSet(longitude); }

    QWidget *EditorParent(QWidget *parent);
    void SetupButton(QWidget *button, const QString &icon, const QString &toolTip, bool valueButton);
    void GetCurrentPosition(double &latitude, double &longitude) const;
    // Moves a point of the field plane sideways by the lateral offset of the active
    // guidance path's implement, to the right of the GPS heading.
    static void MoveByLateralOffset(TWorldPoint &point);
    void OpenValueEditor(TEditWidget *editor, QWidget *button, double value);
    // A latitude or longitude button: the pop-up then edits point A or point B.
    void OpenPointEditor(bool pointA, TEditWidget *editor, QWidget *button, double value);
    void SetCoordinate(double &coordinate, double value);
    bool CheckPointSpacing();
    bool CheckReferenceDistance(double latitude, double longitude);
    bool StoreABLine(double aLatitude, double aLongitude, double bLatitude, double bLongitude);
    // Writes the working line into the active AB line file with the current correction
    // source and base position, and has it reloaded when it lies near enough.
    bool WriteActiveABLine();
    void UpdateHeading();
    void ShowTooCloseMessage();
    void ShowTooFarMessage();
    void ShowIncompleteMessage();
    void ShowError(const QString &message);
    void UnsetAll();

    TEditWidget *m_latitudeEdit;
    TEditWidget *m_longitudeEdit;
    TEditWidget *m_headingEdit;
    double m_aLatitude;
    double m_aLongitude;
    double m_bLatitude;
    double m_bLongitude;
    double m_heading;
    double m_loadedALatitude;
    double m_loadedALongitude;
    double m_loadedBLatitude;
    double m_loadedBLongitude;
    int m_loadedCorrectionSource;
    QByteArray m_loadedBasePosition;
    bool m_editingPointA = true;
    TMessageDialog *m_errorDialog;
    TABLineWidgetClass *m_ui;
};

#endif
