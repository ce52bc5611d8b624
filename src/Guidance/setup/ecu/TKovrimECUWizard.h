#ifndef TKOVRIMECUWIZARD_H
#define TKOVRIMECUWIZARD_H

#include "TECU.h"
#include "TManageECUWizard.h"

#include <QList>

// Finds the Zephon modules and IO ECUs of a Kovrim seeder one at a time. In add mode
// the new slaves and IO ECUs fill the free module and IO slots of the implement; in
// replace mode the one new ECU takes the NAME of the configured ECU it replaces.
class TKovrimECUWizard : public TManageECUWizard
{
    Q_OBJECT

public:
    // The implement holds four modules (the master in slot 0) and six IO ECUs: the
    // counts, and per module slot k or IO slot j its in-use flag, NAME text and display
    // name.
    static constexpr int ModuleSlots = 4;
    static constexpr int IOSlots = 6;
    static constexpr int ModuleCountParam = 6569;
    static constexpr int IOCountParam = 6570;
    static constexpr int ModuleInUseParam = 6587;
    static constexpr int ModuleNameParam = 6591;
    static constexpr int ModuleDisplayNameParam = 6595;
    static constexpr int IOInUseParam = 6639;
    static constexpr int IONameParam = 6645;
    static constexpr int IODisplayNameParam = 6651;
    // The classes of the units.
    static constexpr int MasterClass = 1;
    static constexpr int SlaveClass = 2;
    static constexpr int IOClass = 3;
    static constexpr int AddECUButton = 2;

    explicit TKovrimECUWizard(QWidget *parent);
    ~TKovrimECUWizard() override;

    void Setup() override;
    void ResetButtons() override;

    void ShowPage(int position) override;
    // Writes what this run detected into the slots; false when nothing was detected.
    bool StoreDetectedECUs();

    const QList<TECUPtr> &GetDetectedECUs() const { return m_detectedECUs; }
    int GetModuleCount() const { return m_moduleCount; }
    int GetIOECUCount() const { return m_ioECUCount; }
    TPushButton *GetAddECUButton() const { return m_addECUButton; }

signals:
    void NewECUsDiscovered();

public slots:
    void OnECUDetected(TECUPtr ecu);
    void OnAddECUButtonClicked();
    void OnOk() override;

protected:
    std::array<TEditItem, 2> SummaryColumns() const override;
    void PrepareShowing() override;
    void ConnectDetected(bool connectIt) override;
    bool IsSkipOffered() const override { return !m_detectedECUs.isEmpty(); }

private:
    void ShowSummary();

    QList<TECUPtr> m_detectedECUs;
    int m_moduleCount = 0;
    int m_ioECUCount = 0;
    TPushButton *m_addECUButton = nullptr;
};

#endif
