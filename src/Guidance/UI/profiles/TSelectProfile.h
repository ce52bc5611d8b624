#ifndef TSELECTPROFILE_H
#define TSELECTPROFILE_H

#include "TSetupWindow.h"

#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>

class QLabel;
class TFileChooser;
class TMessageDialog;
class TPushButton;
class TRestartWarningMessage;

// The setup page on which the operator makes a vehicle or an implement profile the
// active one, imports one from a USB drive, or starts a new profile as a copy of one.
// An implement profile is checked before it is loaded, and a change that needs a restart
// is confirmed first.
class TSelectProfile : public TSetupWindow
{
    Q_OBJECT

public:
    static constexpr int VehicleProfiles = 3;
    static constexpr int ImplementProfiles = 5;
    // Why a vehicle change restarts something.
    static constexpr int ImplementRestart = 0;
    static constexpr int SteeringRestart = 1;

    explicit TSelectProfile(QWidget *parent);
    ~TSelectProfile() override;

    void Setup() override;
    void MakeSystemConnections() override;

    // 3 chooses vehicle profiles, 5 implement profiles.
    void SetProfileType(int type);
    int GetProfileType() const { return m_ProfileType; }

    TFileChooser *GetFileChooser() const { return m_FileChooser; }
    TPushButton *GetOkButton() const { return m_OkButton; }
    TPushButton *GetUSBButton() const;
    TPushButton *GetNewAsCopyButton() const;
    // The list shown is the USB drive's: the chooser's own view, which the title and the
    // USB button show and OK acts on.
    bool IsUSBView() const;
    QString GetTitle() const { return m_Title; }
    QString GetSelectedProfileFile() const { return m_SelectedProfileFile; }
    QList<int> GetRestartReasons() const { return m_RestartReasons; }
    TMessageDialog *GetInvalidProfileDialog() const { return m_InvalidProfileDialog; }
    TMessageDialog *GetNotPermittedDialog() const { return m_NotPermittedDialog; }
    TMessageDialog *GetSelfPropelledDialog() const { return m_SelfPropelledDialog; }
    TRestartWarningMessage *GetRestartWarning() const { return m_RestartWarning; }
    // Asks before profiles of the USB drive replace internal ones of the same names.
    TMessageDialog *GetReplaceDialog() const { return m_ReplaceDialog; }

signals:
    void ImplementProfileLoaded();

public slots:
    void OnOk() override;
    void OnNewAsCopy();
    void OnLoadOrNewAsCopy();
    void LoadFile();
    void CreateNewAsCopy();
    void OnRestartWarningConfirmed();
    void OnRestartWarningVehicleConfirmed();
    void OnUSB();
    void OnUSBInsert(bool enable);
    void OnProfileSelected(int index);
    void OnVehicleTimeout();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void UpdateView();
    void PlaceImporter();
    void UpdateOkButton();
    // True when a refusal was shown.
    bool IsImplementRefused();
    // True when a warning was shown; its OK carries the request on.
    bool ShowRestartWarningIfNeeded();
    QString ProfileFolderOfType() const;
    // The profiles chosen on the USB drive that the internal drive holds already.
    QStringList ImportReplaces() const;
    void Import();
    void OnImportComplete();

    TFileChooser *m_FileChooser = nullptr;
    int m_ProfileType = VehicleProfiles;
    QString m_Title;
    QString m_SelectedProfileFolder;
    QString m_SelectedProfileFile;
    QString m_SelectedProfileName;
    bool m_CopyPending = false;
    TMessageDialog *m_InvalidProfileDialog;
    TMessageDialog *m_NotPermittedDialog;
    TMessageDialog *m_SelfPropelledDialog;
    TRestartWarningMessage *m_RestartWarning;
    TMessageDialog *m_ReplaceDialog;
    QList<int> m_RestartReasons;
    // The internal profiles the import under way replaces, and those that imports replaced
    // since they were last loaded.
    QStringList m_ImportReplacing;
    QStringList m_ReplacedByImport;
    TPushButton *m_OkButton = nullptr;
    // The title over the list shown, and where the lists lie.
    QLabel *m_ViewTitle = nullptr;
    QRect m_ListArea;
};

#endif
