/*
 * Lets the operator pick a language and a decimal separator, and holds the page open until a
 * restart is confirmed or the changes are undone. Setup loads each setting into a current and a
 * saved member; edits change only the current one. SafeToCloseWindow compares the pairs: a new
 * language is stored and loaded at once, while a new separator waits for OnChangeOK.
 * OnChangeCancel returns to the saved values and clears the restart flag, so the page can then
 * close.
 */
#include "TLanguage.h"

#include "ConsoleNumbers.h"
#include "GPSSetupRows.h"
#include "SeederChannelRows.h"
#include "TGen2Component.h"
#include "TRegionSettings.h"
#include "TRegionSettingsProxy.h"
#include "TRestartWarningMessage.h"
#include "TScreen.h"
#include "TVerdaController.h"

#include <QCoreApplication>
#include <QShowEvent>

#include <cmath>

namespace {

constexpr int DecimalSeparatorParam = 12824;

// The translations of the whole console are loaded anew.
void LanguageReloadConsoleLanguages()
{
    // The cast gives null when there is no application object or it is of another type, and
    // nothing is reloaded.
    if (auto *component = dynamic_cast<TGen2Component *>(QCoreApplication::instance()))
        component->ReloadLanguages();
}

void FillRow(TEditProperty &row, const QString &label, const QStringList &options, int value, const QString &icon)
{
    GPSSetupRows::MakeChoice(row, label, options, {icon});
    // Cleared after MakeChoice, so the row has no title whatever that call filled in.
    row.Title.clear();
    GPSSetupRows::SetValue(row, value);
    row.Shown = true;
}

} // namespace

TLanguage::TLanguage(QWidget *parent, const QStringList &supportedLanguages)
    : TInlineEdit(parent, false)
    , m_restartWarning(new TRestartWarningMessage(MainScreen, false))
    , m_supportedLanguages(supportedLanguages)
{
}

TLanguage::~TLanguage()
{
    delete m_restartWarning.data();
}

// Drops the first character of the extension before the lookup, so "_de" would be looked up as
// "de". A language without an extension counts as not supported.
bool TLanguage::IsLanguageSupported(int language, const QStringList &supportedLanguages)
{
    const QString extension = TRegionSettingsProxy::GetLanguageExtension(language);
    return !extension.isEmpty() && supportedLanguages.contains(extension.mid(1));
}

void TLanguage::Setup()
{
    setWindowTitle(tr("Select Language"));
    if (m_restartWarning) {
        m_restartWarning->Setup();
        connect(m_restartWarning.data(), &TWindow::Ok, this, &TLanguage::OnChangeOK);
        connect(m_restartWarning.data(), &TWindow::Cancel, this, &TLanguage::OnChangeCancel);
    }
    m_language = m_savedLanguage = SeederChannelRows::IntParam(LanguageParam);
    m_decimalSeparator = m_savedDecimalSeparator = SeederChannelRows::IntParam(DecimalSeparatorParam);
    TInlineEdit::Setup();
}

void TLanguage::showEvent(QShowEvent *event)
{
    // Setup must have run first, because the rows are built from the members it loads.
    SetupIfRequired();
    setProperties();
    // Translated again, as the language may have changed since Setup set the title.
    setWindowTitle(tr("Select Language"));
    TInlineEdit::showEvent(event);
}

void TLanguage::setProperties()
{
    SetLanguageProperty();
    SetDecimalSeparatorProperty();
    TInlineEdit::setProperties(m_rows, RowCount);
}

void TLanguage::SetLanguageProperty()
{
    TEditProperty &row = m_rows[LanguageRow];
    row = TEditProperty();
    QStringList names;
    // Options are added in index order, 0 to 27, so the chosen position is itself the language
    // number that gets stored.
    for (int language = 0; language < LanguageCount; ++language)
        names << TRegionSettings::GetLanguageString(language);
    FillRow(row, tr("Language"), names, m_language, QStringLiteral("Globe"));
    // A language the brand lacks stays in the list, only flagged.
    for (int language = 0; language < LanguageCount; ++language)
        row.OptionsAvailable.setAt(language, IsLanguageSupported(language, m_supportedLanguages));
}

void TLanguage::SetDecimalSeparatorProperty()
{
    TEditProperty &row = m_rows[DecimalSeparatorRow];
    // Resetting the row would lose the availability flags, so they are carried across it.
    const EditContainer<bool> available = row.OptionsAvailable;
    row = TEditProperty();
    FillRow(row, tr("Decimal Point Format"), {tr("Period (.)"), tr("Comma (,)")}, m_decimalSeparator,
            QStringLiteral("DecimalSeparator"));
    row.OptionsAvailable = available;
}

double TLanguage::OnFinishedEditing()
{
    const double finished = TInlineEdit::OnFinishedEditing();
    // Converting NaN or infinity to int is undefined in C++, so such a value becomes 0; 1.9
    // becomes 1.
    const int value = std::isfinite(finished) ? int(std::trunc(finished)) : 0;
    if (GetEditedRow() == LanguageRow)
        m_language = value;
    else if (GetEditedRow() == DecimalSeparatorRow)
        m_decimalSeparator = value;
    return double(value);
}

// Returns true only when nothing is waiting for a restart. Going from language 0 to 3, for
// example, stores 3, reloads the translations, shows the warning and returns false, leaving the
// decision to its OK or Cancel.
bool TLanguage::SafeToCloseWindow()
{
    if (m_language != m_savedLanguage) {
        GPSSetupRows::SetParam(LanguageParam, m_language);
        LanguageReloadConsoleLanguages();
        m_restartRequired = true;
    }
    if (m_decimalSeparator != m_savedDecimalSeparator)
        m_restartRequired = true;
    else if (!m_restartRequired)
        return true;
    // The rows and the warning are built anew, in the language now in effect.
    setProperties();
    if (m_restartWarning) {
        TRestartWarningMessage::PrepareRestartWarningDialog(m_restartWarning);
        m_restartWarning->ShowWindow(true);
    }
    return false;
}

void TLanguage::OnChangeOK()
{
    // The language was already stored in SafeToCloseWindow; only the separator is still to be
    // written.
    if (m_decimalSeparator != m_savedDecimalSeparator)
        GPSSetupRows::SetParam(DecimalSeparatorParam, m_decimalSeparator);
    if (VerdaControllerPtr)
        VerdaControllerPtr->RefreshConfiguration(true);
}

void TLanguage::OnChangeCancel()
{
    // The old language is stored and reloaded before setProperties below, so the rows are rebuilt
    // in it. The separator needs no write, since only OK stores it.
    if (m_savedLanguage != m_language) {
        m_language = m_savedLanguage;
        GPSSetupRows::SetParam(LanguageParam, m_language);
        LanguageReloadConsoleLanguages();
    }
    if (m_savedDecimalSeparator != m_decimalSeparator)
        m_decimalSeparator = m_savedDecimalSeparator;
    setProperties();
    m_restartRequired = false;
}
