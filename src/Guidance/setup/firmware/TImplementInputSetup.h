#ifndef TIMPLEMENTINPUTSETUP_H
#define TIMPLEMENTINPUTSETUP_H

#include "TEditProperty.h"
#include "TInlineEdit.h"

#include <QList>
#include <QPointer>

#include <array>

class TMessageDialog;

// "General Input Setup": whether the seeder's ladder-down input raises an alarm, and
// whether its auxiliary RPM input is used with how many pulses per revolution. The two
// inputs exclude each other, and neither may be switched on under the case-drain alarm
// with the implement's master switch; a refusal is told in a dialog.
class TImplementInputSetup : public TInlineEdit
{
    Q_OBJECT

public:
    static constexpr int ScreenId = 164;

    explicit TImplementInputSetup(QWidget *parent);
    ~TImplementInputSetup() override;

    void Setup() override;
    using TInlineEdit::setProperties;
    void setProperties();
    void RestoreSettings() override;
    void RefreshProperties() override;
    void StoreSettings() override;

    // Null until the page is set up; shown over the main screen, it goes with the page.
    TMessageDialog *GetRefusalDialog() const { return m_refusalDialog; }

public slots:
    double OnFinishedEditing() override;
    // Leaving the page keeps its settings.
    bool SafeToCloseWindow() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    enum ERow
    {
        LadderDownRow,
        AuxiliaryRPMRow,
        PulsesRow,
    };

    // The refusal of switching the input on, or empty when it may be.
    QString Refusal(int row, bool on) const;

    bool m_ladderDownAlarm = false;
    bool m_auxiliaryRPM = false;
    int m_pulsesPerRevolution = 1;
    QPointer<TMessageDialog> m_refusalDialog;
    std::array<TEditProperty, 3> m_rows;
};

// "General Output Setup": what the implement's auxiliary relay is assigned to. The
// assignments, their names and the current one are the implement's; every choice goes
// to it at once.
class TImplementOutputSetup : public TInlineEdit
{
    Q_OBJECT

public:
    static constexpr int ScreenId = 192;

    explicit TImplementOutputSetup(QWidget *parent);

    void Setup() override;
    using TInlineEdit::setProperties;
    void setProperties();
    void RestoreSettings() override;
    void RefreshProperties() override;
    QString GetScreenTitle(const QString &text) override;

public slots:
    double OnFinishedEditing() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    QList<int> m_values;
    TEditProperty m_row;
};

#endif
