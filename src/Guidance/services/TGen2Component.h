#ifndef TGEN2COMPONENT_H
#define TGEN2COMPONENT_H

#include <QList>
#include <QString>

class QTranslator;
class QWidget;

// Base of the program and of its GUI plug-ins: a fixed life cycle (pre-initialise,
// initialise with settings, create screens, finalise) and the translators it installed.
class TGen2Component
{
public:
    TGen2Component() = default;
    TGen2Component(const TGen2Component &) = delete;
    TGen2Component &operator=(const TGen2Component &) = delete;

    // Frees the list only: Finalise has deleted the translators.
    virtual ~TGen2Component();

    virtual void Initialise();
    virtual void PreInitialise();
    virtual void InitialiseSettings();
    virtual void Finalise();
    virtual void RecreateScreens();
    virtual void CreateScreens() = 0;
    virtual void SetupLanguages();

    // Shows the window registered under id; nothing when none is.
    static void ShowScreen(int id);

    // Installs a translator for the file. It stays installed even when the file cannot
    // be loaded; it then translates nothing.
    void LoadModuleLanguage(QString path);
    void RemoveLanguages();
    void ReloadLanguages();

    // The parent of every full-screen window; null until an application or plug-in sets it.
    static QWidget *BackgroundPtr;

protected:
    QList<QTranslator *> m_Translators;
};

#endif
