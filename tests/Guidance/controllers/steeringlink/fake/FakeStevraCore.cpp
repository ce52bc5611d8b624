// The steering-controller library as the steering link's tests script it: the five
// entry points, each noted when called, and the link they hand out. Built again
// without "Destroy", without "WaitUntilEmpty" and without any entry point, for
// libraries that are incomplete, and once as a controller fitted to a running console.

#include "TFakeStevraLink.h"

#include <QDir>
#include <QStringList>

#include <memory>

#define FAKE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

std::unique_ptr<TFakeStevraLink> Link;
QStringList EntryCalls;

} // namespace

#ifndef FAKE_STEVRA_WITHOUT_ENTRIES
FAKE_EXPORT int Initialise(TUserLogAccessor *)
{
    EntryCalls << QStringLiteral("Initialise");
    return 0;
}

FAKE_EXPORT TStevraLink *GetStevraLink(TConnection *connection, int options)
{
    EntryCalls << QStringLiteral("GetStevraLink(%1)").arg(options);
    Link = std::make_unique<TFakeStevraLink>(connection);
#ifdef FAKE_STEVRA_ON_CONSOLE
    // A controller fitted to a console, steering with the receiver inside it: it takes
    // the vehicle the console sends and lets the touch screen engage it, once the test
    // says it is ready ("IsReady=true" in a file beside the journal, which it reads at
    // each tick); what the console asks of it goes to a journal in the console's
    // temporary folder.
    Link->carriesReceiver = true;
    Link->keepsWhatItIsSent = true;
    Link->answers.insert(QStringLiteral("IsVirtualEngageAllowed"), true);
    Link->journal = QDir::temp().filePath(QStringLiteral("steering-controller.log"));
    Link->answerFile = QDir::temp().filePath(QStringLiteral("steering-controller.answers"));
#endif
    return Link.get();
}

FAKE_EXPORT void Finalise()
{
    EntryCalls << QStringLiteral("Finalise");
}

#ifndef FAKE_STEVRA_WITHOUT_WAIT
FAKE_EXPORT int WaitUntilEmpty()
{
    EntryCalls << QStringLiteral("WaitUntilEmpty");
    return 7;
}
#endif

#ifndef FAKE_STEVRA_WITHOUT_DESTROY
FAKE_EXPORT void Destroy()
{
    EntryCalls << QStringLiteral("Destroy");
    Link.reset();
}
#endif
#endif

// The test's side: the link handed out last (null before and after Destroy) and the
// entry points called so far.
FAKE_EXPORT TFakeStevraLink *FakeStevraLinkInstance()
{
    return Link.get();
}

FAKE_EXPORT QStringList *FakeStevraEntryCalls()
{
    return &EntryCalls;
}
