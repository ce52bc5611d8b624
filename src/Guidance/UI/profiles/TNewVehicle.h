#ifndef TNEWVEHICLE_H
#define TNEWVEHICLE_H

#include "TSetupWindow.h"
#include "TVehicleType.h"

#include <QFileInfo>
#include <QList>

class QLabel;
class QPushButton;
class TFileTemplateSelector;

// "Select New Vehicle Template": a new vehicle profile from one of the factory's vehicle
// templates. The generic "Other" template asks for the vehicle's type; a change that
// restarts the receiver or changes the implement (to or from a self-propelled sprayer)
// is confirmed first; the name entry names the vehicle, whose profile is then made from
// the template and loaded.
class TNewVehicle : public TSetupWindow
{
    Q_OBJECT

public:
    static constexpr int ScreenId = 106;
    // Why the new vehicle restarts something.
    static constexpr int ImplementRestart = 0;
    static constexpr int SteeringRestart = 1;

    explicit TNewVehicle(QWidget *parent);

    void Setup() override;
    void HideWindow() override;

    bool IsOtherTemplateSelected() const;
    TFileTemplateSelector *GetSelector() const { return m_Selector; }
    QFileInfo GetTemplate() const { return m_Template; }
    QList<int> GetRestartReasons() const { return m_RestartReasons; }

public slots:
    void OnOk() override;
    virtual void OnClick(int index);
    virtual void OnUp();
    virtual void OnTemplateSelected(QFileInfo entry);
    virtual void OnNewProfile();
    virtual void OnRestartWarningSPSprayerVehicleConfirmed();
    void OnOtherVehicleTypeSelected(EVehicleType type);

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void RequestNewVehicleName(int type);
    // The template's profile file, found from the template upwards; empty when none is.
    QString FindTemplateFile(const QString &name) const;
    void UpdateUpButton();

    TFileTemplateSelector *m_Selector = nullptr;
    // Said over an empty list: the console holds no vehicle templates.
    QLabel *m_NoTemplates = nullptr;
    QPushButton *m_Ok = nullptr;
    QFileInfo m_Template;
    int m_ChosenType = NoVehicleType;
    bool m_RestartConfirmed = false;
    QList<int> m_RestartReasons;
};

#endif
