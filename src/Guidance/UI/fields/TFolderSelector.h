#ifndef TFOLDERSELECTOR_H
#define TFOLDERSELECTOR_H

#include "TMessageDialog.h"
#include "TTaskWindow.h"

class TPropertyWidget;

// Picks an existing field folder by client, farm and field, on the internal drive or on
// the USB drive, and tells the choice with CFFChanged. Each drive keeps its own choice.
class TFolderSelector : public TTaskWindow
{
    Q_OBJECT

public:
    enum ELevel
    {
        ClientLevel = 0,
        FarmLevel = 1,
        FieldLevel = 2,
    };
    enum EDrive
    {
        InternalDrive = 0,
        USBDrive = 1,
    };

    explicit TFolderSelector(QWidget *parent);

    void Setup() override;
    void MakeSystemConnections() override;

    // Fills the level's row from the folders of the drive.
    virtual void RefreshList(int level);
    // The internal drive with the active client, farm and field; the USB choices are
    // forgotten. The rows follow when the window is next shown.
    virtual void ResetToActive();
    void UpdateEnabledStates();
    void UpdateAppearance();

    int GetDrive() const { return m_Drive; }
    QString GetChoice(int level) const;
    TPropertyWidget *GetRow(int level) const;
    TMessageDialog *GetIncompleteSelectionDialog() { return &m_IncompleteSelection; }

signals:
    void CFFChanged(bool USB, QString client, QString farm, QString field);

public slots:
    void OnOk() override;
    void OnCancel() override;
    virtual void OnUSB();
    virtual void OnDriveChanged();
    virtual void OnClientChanged();
    virtual void OnFarmChanged();
    virtual void OnFieldChanged();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QString DriveRoot() const;

    TPropertyWidget *m_ClientRow;
    TPropertyWidget *m_FarmRow;
    TPropertyWidget *m_FieldRow;
    QString m_Client[2];
    QString m_Farm[2];
    QString m_Field[2];
    TMessageDialog m_IncompleteSelection;
    int m_Drive = InternalDrive;
};

#endif
