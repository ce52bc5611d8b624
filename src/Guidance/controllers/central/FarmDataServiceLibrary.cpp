#include "FarmDataServiceLibrary.h"

#include "TAppFeatures.h"
#include "TBrandSpecifics.h"
#include "TConfigManager.h"
#include "TGPSCoordinator.h"
#include "TScreen.h"
#include "TVerdaController.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLibrary>

namespace {

// Stays empty until the loader gives it a file name; an empty one resolves nothing.
QLibrary FarmDataServiceLibrary;

using TFarmDataFinalise = void (*)();
using TFarmDataInitialise = void (*)(QWidget *, TConfigManager *, TScreen *, QObject *, const QString &,
                                     TAppUserLevels *, TAppFeatures *);
using TGetThessorInterface = TThessorLink *(*)();

} // namespace

void UnloadFarmDataServiceLibrary()
{
    if (!FarmDataServiceLibrary.isLoaded())
        return;
    // Nobody may reach the service's interface once its code is about to go.
    if (VerdaControllerPtr)
        VerdaControllerPtr->m_thessorLink = nullptr;
    if (auto finalise = reinterpret_cast<TFarmDataFinalise>(FarmDataServiceLibrary.resolve("Finalise")))
        finalise();
    // What the library scheduled for deletion goes while its code is still mapped.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    FarmDataServiceLibrary.unload();
}

// At most once per run.
void LoadFarmDataServiceLibrary(QWidget *parent, TAppUserLevels *userLevels, TAppFeatures *features)
{
    if (FarmDataServiceLibrary.isLoaded())
        return;
    FarmDataServiceLibrary.setFileName(QStringLiteral("libthessorlink.so.1"));
    if (!FarmDataServiceLibrary.load())
        return;
    auto initialise = reinterpret_cast<TFarmDataInitialise>(FarmDataServiceLibrary.resolve("Initialise"));
    if (!initialise)
        return;
    const QString version = features && features->GetBrandSpecifics()
                                ? features->GetBrandSpecifics()->GetSoftwareVersionBeautified()
                                : QString();
    initialise(parent, ConfigManager, MainScreen, VerdaControllerPtr->m_gpsCoordinator, version, userLevels,
               features);
    auto getInterface = reinterpret_cast<TGetThessorInterface>(FarmDataServiceLibrary.resolve("GetThessorInterface"));
    if (getInterface)
        VerdaControllerPtr->m_thessorLink = getInterface();
}

bool IsFarmDataServiceLibraryLoaded()
{
    return FarmDataServiceLibrary.isLoaded();
}
