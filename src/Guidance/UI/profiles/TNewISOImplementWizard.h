#ifndef TNEWISOIMPLEMENTWIZARD_H
#define TNEWISOIMPLEMENTWIZARD_H

#include "IsoEcuClassification.h"
#include "TImplementInfo.h"
#include "TWizardPage.h"
#include "TWizardWindow2.h"

class QButtonGroup;
class TListControl;
class TMessageDialog;
class TPropertyWidget;

namespace Implement_control {
class ECU;
}

// Page 0: the implement type, from a grid of checkable buttons.
class TImplementTypePage : public TWizardPage
{
    Q_OBJECT

public:
    explicit TImplementTypePage(QWidget *parent);

    void InitialisePage() override;
    int GetNextPageId() override;

    QButtonGroup *GetButtonGroup() const { return m_Buttons; }

public slots:
    void OnButtonPressed(int id);

private:
    QButtonGroup *m_Buttons;
};

// Page 1, for a self-propelled sprayer only: the factory vehicle template.
class TVehiclePage : public TWizardPage
{
    Q_OBJECT

public:
    explicit TVehiclePage(QWidget *parent);

    void InitialisePage() override;

    TListControl *GetList() const { return m_List; }

public slots:
    void OnClicked(int index);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QString m_Template;
    TListControl *m_List;
};

// Page 2: the profile's name, checked against the folders it would take.
class TProfileNamePage : public TWizardPage
{
    Q_OBJECT

public:
    explicit TProfileNamePage(QWidget *parent);

    void InitialisePage() override;
    void Validate() override;
    bool IsValid() override;
    QString GetValidationMessage() override;

    TPropertyWidget *GetNameEntry() const { return m_Entry; }
    // Null until a refused edit needs it.
    TMessageDialog *GetInvalidNameDialog() const { return m_InvalidName; }

public slots:
    void OnNewValue();

private:
    bool m_Valid = false;
    QString m_Message;
    TPropertyWidget *m_Entry;
    TMessageDialog *m_InvalidName = nullptr;
};

// Page 3, a commit page: showing it writes the profile.
class TImplementCreationPage : public TWizardPage
{
    Q_OBJECT

public:
    explicit TImplementCreationPage(QWidget *parent);

    void InitialisePage() override;
};

// Creates an implement profile, or a self-propelled sprayer's vehicle profile with its
// implement file, for an ISOBUS ECU that no stored profile matches. The profile holds
// the ECU's NAME with a mask, by which the console knows the ECU again.
class TNewISOImplementWizard : public TWizardWindow2
{
    Q_OBJECT

public:
    static constexpr int TypePageId = 0;
    static constexpr int VehiclePageId = 1;
    static constexpr int NamePageId = 2;
    static constexpr int CreationPageId = 3;
    // Of the ECU's NAME the profile keeps the maker, the function, the device class,
    // the industry group and the self-configurable bit.
    static constexpr quint64 ISONameMask = 0x0000E0FF00FFFEF0ull;

    explicit TNewISOImplementWizard(QWidget *parent);

    void Setup() override;

    // Reads the ECU at once, in the caller's thread: only the ECU's own thread may call it.
    Q_INVOKABLE void SetEcu(Implement_control::ECU *ecu);
    // From what was taken of the ECU where it lives: any ECU of the bus, whose task
    // controller may delete it meanwhile.
    Q_INVOKABLE void SetEcu(const SIsoEcuSummary &ecu);
    Q_INVOKABLE void SetLoadAfterCreate(bool load);
    bool IsLoadAfterCreate() const { return m_LoadAfterCreate; }
    void ResetFields();
    const TImplementInfo &GetCreatedImplement() const { return m_CreatedImplement; }

    TImplementTypePage *GetTypePage() const { return m_TypePage; }
    TVehiclePage *GetVehiclePage() const { return m_VehiclePage; }
    TProfileNamePage *GetNamePage() const { return m_NamePage; }
    TImplementCreationPage *GetCreationPage() const { return m_CreationPage; }

public slots:
    void SetCreatedImplement(TImplementInfo implement);

protected:
    void Finish() override;

private:
    TImplementTypePage *m_TypePage = nullptr;
    TVehiclePage *m_VehiclePage = nullptr;
    TProfileNamePage *m_NamePage = nullptr;
    TImplementCreationPage *m_CreationPage = nullptr;
    TImplementInfo m_CreatedImplement;
    bool m_LoadAfterCreate = false;
};

#endif
