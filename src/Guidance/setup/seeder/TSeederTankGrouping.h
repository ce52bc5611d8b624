#ifndef TSEEDERTANKGROUPING_H
#define TSEEDERTANKGROUPING_H

#include "TMessageDialog.h"
#include "TSetupWindow.h"
#include "TTankGroupingManager.h"

#include <QPointF>
#include <QPointer>
#include <QString>

class QLabel;
class QPixmap;
class TAppUserLevels;
class TPushButton;

// Which tanks (bins) of the seeder meter product and which only feed them. The window
// shows one grouping at a time, factory groupings first, then custom ones; the operator
// pages through them, creates a custom grouping by naming it and dragging tanks onto
// each other, deletes groupings and makes a custom grouping a factory one. Leaving with
// another grouping shown than the configured one asks whether it is to be used.
class TSeederTankGrouping : public TSetupWindow, public TTankGroupingManager
{
    Q_OBJECT

public:
    static constexpr int ScreenId = 159;

    TSeederTankGrouping(QWidget *parent, TAppUserLevels *userLevels);
    ~TSeederTankGrouping() override;

    void Setup() override;
    bool SafeToCloseWindow() override;
    void InitTankItem(int tankIndex) override;

    bool IsCreating() const { return m_Creating; }
    TPushButton *GetPreviousButton() const { return m_PreviousButton; }
    TPushButton *GetNextButton() const { return m_NextButton; }
    TPushButton *GetNewButton() const { return m_NewButton; }
    TPushButton *GetDeleteButton() const { return m_DeleteButton; }
    TPushButton *GetFactoryButton() const { return m_FactoryButton; }
    TMessageDialog &GetDeleteWarning() { return m_DeleteWarning; }
    TMessageDialog &GetNotAllowedMessage() { return m_NotAllowedMessage; }
    TMessageDialog &GetSelectionChangeWarning() { return m_SelectionChangeWarning; }
    QLabel *GetHintLabel() const { return m_HintLabel; }
    QLabel *GetTitleLabel() const { return m_TitleLabel; }

public slots:
    void OnPrevious();
    void OnNext();
    void OnTankMoveStarted(int movingTankId);
    void OnTankMoveFinished(int tankUnderneathId);
    void OnTankMoved(int overlappedTankId, QPixmap *imagePtr);
    void OnTimeLineFinished();
    void OnNew();
    void OnDelete();
    void OnSetToFactory();
    void OnOkButtonClicked();
    void OnCancelButtonClicked();
    void OnTankGroupingNameEntered(QString name);
    void OnDeleteCustomProfileWarningMsgOK();
    void OnProfileChangeWarningMsgYes();
    void OnProfileChangeWarningMsgNo();
    void OnTankPositionChanged(int tankId, QPointF delta);

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void UpdateButtons();
    void UpdateTitle();
    void SetEditMode(bool on);
    void PrepareScene();
    void SetGroupDragLimits(int tankId);
    bool IsTank(int tankId) const { return tankId >= 0 && tankId < m_TankItems.size(); }
    void Raise(int tankId);
    bool IsControlAccessible(int control) const;
    void DetachFromMainScreen();

    TPushButton *m_PreviousButton = nullptr;
    TPushButton *m_NextButton = nullptr;
    TPushButton *m_NewButton = nullptr;
    TPushButton *m_DeleteButton = nullptr;
    TPushButton *m_FactoryButton = nullptr;
    // Made before the two dialogs on the main screen, so that the main screen, should it
    // go first, drops it before them: it then takes them off the main screen, which would
    // otherwise delete what the window owns.
    QPointer<QObject> m_MainScreenGuard;
    TMessageDialog m_DeleteWarning;
    TMessageDialog m_NotAllowedMessage;
    TMessageDialog m_SelectionChangeWarning;
    QLabel *m_HintLabel = nullptr;
    QLabel *m_TitleLabel = nullptr;
    bool m_Creating = false;
    QString m_NewGroupingName;
    int m_MovingTankId = 0;
    int m_SavedIndex = 0;
    bool m_SavedIsCustom = false;
    bool m_MovingGroup = false;
    TAppUserLevels *m_UserLevels;
};

#endif
