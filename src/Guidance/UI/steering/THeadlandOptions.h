#ifndef THEADLANDOPTIONS_H
#define THEADLANDOPTIONS_H

#include "TTaskWindow.h"

#include <array>

class TMessageDialog;
class TPropertyWidget;
class TPushButton;

// "Headland Options": the operator switches the headland on by choosing its width in
// swaths, sets its offset and the look-ahead distance, and opens the action editor.
// Edits take effect at once.
class THeadlandOptions : public TTaskWindow
{
    Q_OBJECT

public:
    static constexpr int ScreenId = 33;

    explicit THeadlandOptions(QWidget *parent);
    ~THeadlandOptions() override;

    void Setup() override;
    void ShowWindow(bool modal) override;
    void MakeSystemConnections() override;

    // Whether the headland may be switched on; with showError the reason is shown.
    bool CheckCanEnable(bool showError);
    void RefreshHeadland();

    TPropertyWidget *GetWidthRow() const { return m_widthRow; }
    TPropertyWidget *GetOffsetRow() const { return m_offsetRow; }
    TPropertyWidget *GetLookAheadRow() const { return m_lookAheadRow; }
    TPushButton *GetActionsButton() const { return m_actionsButton; }
    TMessageDialog *GetErrorDialog() const { return m_errorDialog; }

public slots:
    void SwathCountChanged();
    void HeadlandOffsetChanged();
    void LookAheadChanged();
    void OnEditActions();

private:
    void EnableRows(bool active);

    TPropertyWidget *m_widthRow;
    TPropertyWidget *m_offsetRow;
    TPropertyWidget *m_lookAheadRow;
    TPushButton *m_actionsButton;
    // Belongs to the main screen.
    TMessageDialog *m_errorDialog;
    // Swaths of each width choice.
    const std::array<double, 7> m_swaths {0.0, 0.5, 1.0, 2.0, 3.0, 4.0, 5.0};
    QString m_disabledText;
};

#endif
