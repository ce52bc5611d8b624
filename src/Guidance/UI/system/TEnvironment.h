#ifndef TENVIRONMENT_H
#define TENVIRONMENT_H

#include "TEditProperty.h"
#include "TInlineEdit.h"
#include "TRestartWarningMessage.h"

#include <QPointer>

class QShowEvent;
class TAppUserLevels;

// The "Environment Setup" page: the operator's surroundings at the console (volume,
// clicks, alarm sounds, the off-screen region and home screens, Ostrel transfers, the
// steering status window, toolbar buttons, survey-point sounds, the pointer cursor) and
// the two touch-screen actions, which end the program for a restart once the operator
// confirms. Every change is written at once.
class TEnvironment : public TInlineEdit
{
    Q_OBJECT

public:
    static constexpr int ScreenId = 76;

    enum ERow
    {
        VolumeRow = 0,
        ButtonClicksRow = 1,
        AlarmAudioRow = 2,
        RecalibrateRow = 3,
        SensitivityRow = 4,
        MultiFunctionRegionRow = 5,
        GlobalHomeScreenRow = 6,
        OstrelRow = 7,
        SteeringStatusRow = 8,
        ToolbarSizeRow = 9,
        SurveyPointAudioRow = 10,
        CursorPointerRow = 11,
        RowCount = 12,
    };

    TEnvironment(QWidget *parent, TAppUserLevels *userLevels);
    ~TEnvironment() override;

    void Setup() override;
    void RefreshProperties() override;
    using TInlineEdit::setProperties;
    virtual void setProperties();

    void SetCursorPointer(bool on);
    bool IsGlobalHomeScreenModeShown() const;
    bool IsCursorPointerRowShown() const;

    TRestartWarningMessage *GetRecalibrateWarning() const { return m_RecalibrateWarning; }
    TRestartWarningMessage *GetSensitivityWarning() const { return m_SensitivityWarning; }

signals:
    void RecalibrateTouchscreen();
    void TouchscreenSensitivity();

public slots:
    void OnEditOption(int row) override;
    void OnEditOptionCustom(int row) override;
    double OnFinishedEditing() override;
    // The volume the editor stands on, played at once while the operator moves it.
    void OnAudioVolumeChanged();

protected:
    void showEvent(QShowEvent *event) override;

private:
    bool m_ButtonClicks = true;
    bool m_AlarmAudio = true;
    bool m_OstrelTransfers = false;
    int m_SteeringStatusWindow = 0;
    int m_ToolbarButtonSize = 0;
    bool m_SurveyPointAudio = true;
    // The warnings are children of the main screen, which may go first at exit.
    QPointer<TRestartWarningMessage> m_RecalibrateWarning;
    QPointer<TRestartWarningMessage> m_SensitivityWarning;
    bool m_CursorPointer = false;
    // Whether the pointer cursor shown is the one this page installed.
    bool m_CursorInstalled = false;
    TAppUserLevels *m_UserLevels;
    TEditProperty m_rows[RowCount];
};

#endif
