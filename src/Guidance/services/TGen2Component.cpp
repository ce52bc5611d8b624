/*
 * Runs the start-up and shut-down steps of a component and keeps the translators it installs.
 * Initialise prepares units and language strings before it builds the screens; Finalise removes
 * the translators. Derived classes supply the screens and, through SetupLanguages, the
 * translations.
 */
#include "TGen2Component.h"

#include "TRegionSettings.h"
#include "TScreenNavigator.h"
#include "TUnitAbbreviations.h"
#include "TUnits.h"
#include "TWindow.h"

#include <QCoreApplication>
#include <QTranslator>

#ifdef SCREEN_NAVIGATOR_NAMESPACE
// A plug-in's copy of the framework works on the plug-in's own registry.
using namespace SCREEN_NAVIGATOR_NAMESPACE;
#endif

QWidget *TGen2Component::BackgroundPtr = nullptr;

TGen2Component::~TGen2Component() = default;

void TGen2Component::Initialise()
{
    InitialiseSettings();
    TRegionSettings::InitializeLanguageStrings();
    RecreateScreens();
}

void TGen2Component::PreInitialise()
{
}

void TGen2Component::InitialiseSettings()
{
    TUnitAbbreviations::Initialize();
    TUnits::InitializeUCI();
    TRegionSettings::InitializeLanguageStrings();
}

void TGen2Component::Finalise()
{
    RemoveLanguages();
}

void TGen2Component::RecreateScreens()
{
    // The old screens go before their replacements are created, and connecting waits until
    // CreateScreens has returned.
    TScreenNavigator::RemoveAllScreens();
    CreateScreens();
    TScreenNavigator::ConnectAllScreens();
}

void TGen2Component::SetupLanguages()
{
}

void TGen2Component::ShowScreen(int id)
{
    if (TWindow *window = TScreenNavigator::GetScreen(id))
        window->ShowWindow(false);
}

void TGen2Component::LoadModuleLanguage(QString path)
{
    auto *translator = new QTranslator;
    // The list owns the translator, which has no parent; RemoveLanguages deletes it.
    m_Translators.append(translator);
    translator->load(path);
    QCoreApplication::installTranslator(translator);
}

void TGen2Component::RemoveLanguages()
{
    // A translator's removal sends a language-change event, whose handlers may reload.
    const QList<QTranslator *> translators = m_Translators;
    for (QTranslator *translator : translators) {
        QCoreApplication::removeTranslator(translator);
        delete translator;
    }
    m_Translators.clear();
}

void TGen2Component::ReloadLanguages()
{
    // Removing first keeps translators from piling up. Without an override of SetupLanguages this
    // leaves none installed.
    RemoveLanguages();
    SetupLanguages();
}
