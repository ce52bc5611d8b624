/*
 * Edits two drill parameters through members that stand between the parameters and the rows. Each
 * showing reads the parameters anew, an edit changes the member, and closing the page validates
 * and then stores both. The control mode is also stored at once when edited, because the setup
 * menus are rebuilt right after it.
 */
#include "TSeederSettingsPackForceSetup.h"

#include "GPSSetupRows.h"
#include "SeederChannelRows.h"
#include "TApplicationServices.h"
#include "TSetupManager.h"
#include "TSystemSettingsProxy.h"

namespace {

constexpr int OpenerTypeParam = 9595;
constexpr int PackForceControlParam = 9598;

} // namespace

TSeederSettingsPackForceSetup::TSeederSettingsPackForceSetup(QWidget *parent)
    : TInlineEdit(parent, true)
{
}

void TSeederSettingsPackForceSetup::showEvent(QShowEvent *event)
{
    SetupIfRequired();
    // The rows are built once, and before RestoreSettings, which writes its values into them.
    if (!m_rowsBuilt) {
        m_rowsBuilt = true;
        setProperties();
    }
    // Runs at every showing, so changes made elsewhere appear and an unsaved opener type is
    // dropped.
    RestoreSettings();
    setWindowTitle(tr("Pack Force Setup") + QStringLiteral(" - ") + TSystemSettingsProxy().GetActiveImplement());
    TInlineEdit::showEvent(event);
}

void TSeederSettingsPackForceSetup::setProperties()
{
    GPSSetupRows::MakeChoice(m_rows[OpenerTypeRow], tr("Opener Type"), {tr("PHD"), tr("XTC"), tr("ICD")},
                             {QStringLiteral("OpenerType")});
    GPSSetupRows::MakeChoice(m_rows[PackForceControlRow], tr("Pack Force Control"),
                             {tr("Standard"), tr("Multi-Range")}, {QStringLiteral("PackForce")});
    TInlineEdit::setProperties(m_rows.data(), RowCount);
}

void TSeederSettingsPackForceSetup::RestoreSettings()
{
    m_OpenerType = SeederChannelRows::IntParam(OpenerTypeParam);
    m_PackForceControl = SeederChannelRows::IntParam(PackForceControlParam);
    RefreshProperties();
}

void TSeederSettingsPackForceSetup::RefreshProperties()
{
    GPSSetupRows::SetValue(m_rows[OpenerTypeRow], m_OpenerType);
    GPSSetupRows::SetValue(m_rows[PackForceControlRow], m_PackForceControl);
    TInlineEdit::RefreshProperties();
}

double TSeederSettingsPackForceSetup::OnFinishedEditing()
{
    // Read before the base class finishes the edit; -1, when nothing is being edited, matches
    // neither row.
    const int row = IsEditing() ? GetEditedRow() : -1;
    const float value = float(TInlineEdit::OnFinishedEditing());
    if (row == OpenerTypeRow) {
        m_OpenerType = SeederChannelRows::Whole(value);
    } else if (row == PackForceControlRow) {
        m_PackForceControl = value != 0 ? 1 : 0;
        // Stored before UpdateMenus, so the rebuilt menus find the new mode. If the application or
        // its setup manager is absent, the mode is still stored and only the menus are left alone.
        GPSSetupRows::SetParam(PackForceControlParam, m_PackForceControl);
        TApplicationServices *application = TApplicationServices::Instance();
        if (TSetupManager *setup = application ? application->GetSetupManager() : nullptr)
            setup->UpdateMenus();
    }
    // The rows show what was chosen; it is stored as the page is left.
    RefreshProperties();
    return 0;
}

void TSeederSettingsPackForceSetup::StoreSettings()
{
    GPSSetupRows::SetParam(OpenerTypeParam, m_OpenerType);
    GPSSetupRows::SetParam(PackForceControlParam, m_PackForceControl);
}

bool TSeederSettingsPackForceSetup::SafeToCloseWindow()
{
    // A failed validation keeps the page open with nothing stored by this call.
    if (!validate())
        return false;
    StoreSettings();
    return TInlineEdit::SafeToCloseWindow();
}
