#ifndef TGPSDRIFTOPTIONS_H
#define TGPSDRIFTOPTIONS_H

#include "TMessageDialog.h"
#include "TTaskWindow.h"

class QButtonGroup;
class TPropertyWidget;

// "GPS Drift Options": the operator moves the GNSS position by hand, north and east in
// steps, to make up for a slow drift of the corrections. Every change is stored at once,
// so the GPS input follows while the window is open; Cancel puts back what was stored
// when it opened, OK also hands the offsets to the steering controller.
class TGPSDriftOptions : public TTaskWindow
{
    Q_OBJECT

public:
    static constexpr int ScreenId = 24;

    explicit TGPSDriftOptions(QWidget *parent);
    ~TGPSDriftOptions() override;

    void Setup() override;
    void Refresh() override;

    TPropertyWidget *GetIncrementRow() const { return m_IncrementRow; }
    TPropertyWidget *GetNorthRow() const { return m_NorthRow; }
    TPropertyWidget *GetEastRow() const { return m_EastRow; }
    TMessageDialog &GetRangeDialog() { return m_RangeDialog; }
    TMessageDialog &GetClearConfirmation() { return m_ClearConfirmation; }
    QButtonGroup *GetDirectionButtons() const { return m_DirectionButtons; }

public slots:
    void OnOk() override;
    void OnCancel() override;
    void ShowWindow(bool modal) override;
    void ShowWindow();
    void OnGPSDriftClear();
    void OnNewGPSDriftNorthOffset();
    void OnNewGPSDriftEastOffset();
    void OnNewGPSDriftIncrement();
    void OnClearGPSDriftConfirmed();
    void OnNewGPSDriftAction(int directionButtonId);

protected:
    void showEvent(QShowEvent *event) override;

private:
    TPropertyWidget *AddRow(int gridRow, const QString &name, const QString &icon, double minimum, double maximum);

    TPropertyWidget *m_IncrementRow = nullptr;
    TPropertyWidget *m_NorthRow = nullptr;
    TPropertyWidget *m_EastRow = nullptr;
    TMessageDialog m_RangeDialog;
    TMessageDialog m_ClearConfirmation;
    QButtonGroup *m_DirectionButtons;
    double m_SavedIncrement = 0.0;
    double m_SavedNorthOffset = 0.0;
    double m_SavedEastOffset = 0.0;
};

#endif
