#ifndef TUSERCONTROLS_H
#define TUSERCONTROLS_H

#include "TAppUserLevels.h"
#include "TEditProperty.h"
#include "TInlineTableEdit.h"

#include <QList>
#include <QMap>

class TAppFeatures;
class TMultipleChoiceTaskWindow;
class TPushButton;

// The setup page on which the user decides, control by control, from which operator
// level on a control is offered: one row per control, one column per operator level.
// From it an operator level is previewed, every control reset to its factory level or to
// the levels it had at power-up, and such a reset undone. Leaving the page keeps the
// levels.
class TUserControls : public TInlineTableEdit
{
    Q_OBJECT

public:
    static constexpr int ScreenId = 79;
    // Column 0 names the control; at most this many level columns follow it.
    static constexpr int MaxColumns = 11;

    TUserControls(QWidget *parent, TAppUserLevels *userLevels, const TAppFeatures *features);
    ~TUserControls() override;

    void Setup() override;
    bool SafeToCloseWindow() override;
    void RefreshProperties() override;
    void setProperties() override;
    void RestoreSettings() override;
    void UpdatePreviewButtons();

    const QList<SUserLevel> &GetOperatorLevels() const { return m_OperatorLevels; }
    const QList<SUserControl> &GetControls() const { return m_Controls; }
    const QList<TPushButton *> &GetPreviewButtons() const { return m_PreviewButtons; }
    TPushButton *GetResetButton() const { return m_ResetButton; }
    TPushButton *GetUndoButton() const { return m_UndoButton; }
    TMultipleChoiceTaskWindow *GetResetChoiceWindow() const { return m_ResetChoiceWindow; }

public slots:
    void OnItemClicked(int row, int column) override;

private slots:
    void OnPreviewClicked(int buttonID);
    void OnResetClicked();
    void OnResetChoiceClicked(int choiceID);
    void OnUndoClicked();

private:
    int LevelColumns() const;
    void PlaceButtons();

    TAppUserLevels *m_UserLevels;
    TUserLevelManager *m_LevelManager;
    QList<SUserLevel> m_OperatorLevels;
    const TAppFeatures *m_Features;
    QList<SUserControl> m_Controls;
    QMap<int, int> m_PowerUpControlLevels;
    QMap<int, int> m_UndoControlLevels;
    QList<TPushButton *> m_PreviewButtons;
    // A window of its own without a parent, which the page deletes.
    TMultipleChoiceTaskWindow *m_ResetChoiceWindow = nullptr;
    TPushButton *m_ResetButton = nullptr;
    TPushButton *m_UndoButton = nullptr;
    TEditProperty m_Columns[MaxColumns];
};

#endif
