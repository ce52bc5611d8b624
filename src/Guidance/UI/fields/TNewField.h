#ifndef TNEWFIELD_H
#define TNEWFIELD_H

#include "TTaskWindow.h"

#include <QString>

class TMessageDialog;
class TPropertyWidget;

// A new field: the operator picks or types a client, a farm below it and a new field
// name; OK refuses a field that exists and makes the three the active ones. Clients,
// farms and fields are the folders of the internal drive's clients folder, one level
// below the other. Without client and farm management only the field row is offered
// and the active client and farm stay.
class TNewField : public TTaskWindow
{
    Q_OBJECT

public:
    // Results of CreateField.
    enum ECreateResult
    {
        IncompleteSelection = 0,
        FieldExists = 1,
        FieldCreated = 2,
        // The field's folder could not be made on the drive: nothing was changed.
        FieldNotMade = 3,
    };
    // Levels of RefreshList.
    enum ELevel
    {
        ClientLevel = 0,
        FarmLevel = 1,
        FieldLevel = 2,
    };

    explicit TNewField(QWidget *parent);

    void Setup() override;
    void MakeSystemConnections() override;
    // Starts from the active client, farm and field.
    void ShowWindow(bool modal) override;

    // Fills the level's row: a pick list of "New..." and the folders found, or a text
    // entry where nothing is there to pick.
    void RefreshList(int level);
    // The names become the active client, farm and field.
    void ResetToActive();
    void UpdateEnabledStates();
    // Tells the operator why OK did nothing: an index of ECreateResult other than
    // FieldCreated.
    void ShowMessage(int index);
    // Makes the three names the active client, farm and field unless one is no valid
    // folder name or the field exists already. The field's folder is made first, through
    // the drive's walk, and put on the medium with its parents' entries, so that what the
    // operator makes in the field from now on has its place, and the field is listed for
    // choosing at once.
    static int CreateField(const QString &client, const QString &farm, const QString &field);

    TPropertyWidget *GetClientRow() const { return m_ClientRow; }
    TPropertyWidget *GetFarmRow() const { return m_FarmRow; }
    TPropertyWidget *GetFieldRow() const { return m_FieldRow; }
    QString GetClientName() const { return m_ClientName; }
    QString GetFarmName() const { return m_FarmName; }
    QString GetFieldName() const { return m_FieldName; }
    // Null until a message was shown.
    TMessageDialog *GetMessageDialog() const { return m_MessageDialog; }

public slots:
    void OnOk() override;
    void OnCancel() override;
    void ShowWindow() { ShowWindow(false); }
    virtual void OnClientChanged();
    virtual void OnFarmChanged();
    virtual void OnFieldChanged();
    virtual void OnNewClientCanceled();
    virtual void OnNewFarmCanceled();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    TPropertyWidget *Row(int level) const;
    QString StoredName(int level) const;
    // Turns a pick list's "New..." into a text entry whose editor is open.
    static bool BeginNewName(TPropertyWidget *row);

    TPropertyWidget *m_ClientRow;
    TPropertyWidget *m_FarmRow;
    TPropertyWidget *m_FieldRow;
    QString m_ClientName;
    QString m_FarmName;
    QString m_FieldName;
    TMessageDialog *m_MessageDialog = nullptr;
};

#endif
