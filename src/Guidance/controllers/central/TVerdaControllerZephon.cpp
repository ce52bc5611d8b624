#include "TVerdaController.h"

#include "ControllersNumbers.h"

#include "TVerdaControllerShared.h"

#include "TECU.h"

#include <QList>

using namespace VerdaControllerShared;

namespace {

constexpr EParamID SeederGenerationParam = EParamID(6568);
constexpr EParamID VX3ConfigurationParam = EParamID(9185);
constexpr int FirstChannelDriveParam = 6852;
constexpr int FirstChannelECUNameParam = 6861;
constexpr EParamID RK62ModuleCountParam = EParamID(6569);
constexpr EParamID PX47ModuleCountParam = EParamID(6570);
constexpr int FirstRK62ReplaceParam = 6587;
constexpr int FirstRK62IdentityParam = 6591;
constexpr int FirstRK62NameParam = 6595;
constexpr int FirstPX47ReplaceParam = 6639;
constexpr int FirstPX47IdentityParam = 6645;
constexpr int FirstPX47NameParam = 6651;
constexpr int FirstBoomBlockParam = 6439;
constexpr int FirstBoomClearedParam = 6457;
constexpr EParamID SectionModuleParam = EParamID(1441);
constexpr EParamID SectionOutputParam = EParamID(673);
constexpr EParamID ModuleOutputUsedParam = EParamID(6663);

// ECU classes, as TECU names them.
constexpr int RK62FirstModuleClass = 1;
constexpr int RK62LaterModuleClass = 2;
constexpr int PX47Class = 3;
constexpr int QDU5Class = 6;
constexpr int QSU2Class = 7;
constexpr int N4KClass = 8;

constexpr int DrivesPerModule = 4;
constexpr int NoDrive = -1;
// Module indexes of the section outputs start after those of the drive modules.
constexpr int FirstOutputModuleIndex = 5;
constexpr int OutputsPerBoomGroup = 24;
constexpr int MaxOutputBlock = 12;

EParamID Indexed(int base, int index)
{
    return EParamID(base + index);
}

QString ClassName(int ecuClass)
{
    return TECU::GetECUClassString(ecuClass);
}

} // namespace

void TVerdaController::ConvertToZephonModules(int tanks, int booms)
{
    const int configuration = ConsoleParam(VX3ConfigurationParam).toInt();
    ConsoleSetParam(SeederGenerationParam, 1);

    QList<int> freeDrives = {0, 1, 2, 3};
    QList<int> moved;
    int highest = NoDrive;
    for (int channel = 0; channel < tanks; ++channel) {
        const int drive = ConsoleParam(Indexed(FirstChannelDriveParam, channel)).toInt();
        if (drive >= DrivesPerModule)
            moved.append(channel);
        else if (drive != NoDrive)
            freeDrives.removeAll(drive);
        highest = qMax(highest, drive);
    }

    int modules = 0;
    if (tanks > 0 && highest >= 0) {
        if (moved.isEmpty() || moved.size() > freeDrives.size()) {
            // What does not fit on the first module keeps its drive.
            modules = highest / DrivesPerModule + 1;
        } else {
            for (int i = 0; i < moved.size(); ++i) {
                const int drive = freeDrives.at(i);
                ConsoleSetParam(Indexed(FirstChannelDriveParam, moved.at(i)), drive);
                ConsoleSetParam(Indexed(FirstChannelECUNameParam, moved.at(i)), QStringLiteral("QDU-5 - Drive %1").arg(drive + 1));
            }
            modules = highest / DrivesPerModule;
        }
    }
    ConsoleSetParam(RK62ModuleCountParam, modules);
    ConsoleSetParam(PX47ModuleCountParam, booms >= 2 && configuration != 0 ? 1 : 0);
}

void TVerdaController::RenameChannelECUs(int tanks)
{
    for (int channel = 0; channel < tanks; ++channel) {
        const int drive = ConsoleParam(Indexed(FirstChannelDriveParam, channel)).toInt();
        if (drive == NoDrive)
            continue;
        QString name = ConsoleParam(Indexed(FirstChannelECUNameParam, channel)).toString();
        const bool later = drive >= DrivesPerModule;
        const int module = drive / DrivesPerModule + 1;
        const QString replacement = later ? QStringLiteral("%1 %2").arg(ClassName(RK62LaterModuleClass)).arg(module)
                                          : QStringLiteral("%1 1").arg(ClassName(RK62FirstModuleClass));
        for (const int ecuClass : {QDU5Class, QSU2Class, N4KClass}) {
            const QString vx3Name = ClassName(ecuClass);
            if (!vx3Name.isEmpty() && name.contains(vx3Name, Qt::CaseSensitive)) {
                name.replace(vx3Name, replacement, Qt::CaseSensitive);
                break;
            }
        }
        ConsoleSetParam(Indexed(FirstChannelECUNameParam, channel), name);
    }
}

void TVerdaController::ResetZephonModuleList()
{
    const QString replaceText = tr("Please replace ECU");
    for (int module = 0; module < ConsoleParam(RK62ModuleCountParam).toInt(); ++module) {
        const int configuration = ConsoleParam(VX3ConfigurationParam).toInt();
        if (configuration >= 0 && configuration <= 5) {
            ConsoleSetParam(Indexed(FirstRK62NameParam, module),
                     module == 0 ? QStringLiteral("%1 1").arg(ClassName(RK62FirstModuleClass))
                                 : QStringLiteral("%1 %2").arg(ClassName(RK62LaterModuleClass)).arg(module + 1));
        }
        ConsoleSetParam(Indexed(FirstRK62IdentityParam, module), replaceText);
        ConsoleSetParam(Indexed(FirstRK62ReplaceParam, module), true);
    }
    for (int module = 0; module < ConsoleParam(PX47ModuleCountParam).toInt(); ++module) {
        const int configuration = ConsoleParam(VX3ConfigurationParam).toInt();
        if (configuration >= 2 && configuration <= 5)
            ConsoleSetParam(Indexed(FirstPX47NameParam, module), QStringLiteral("%1 %2").arg(ClassName(PX47Class)).arg(module + 1));
        ConsoleSetParam(Indexed(FirstPX47IdentityParam, module), replaceText);
        ConsoleSetParam(Indexed(FirstPX47ReplaceParam, module), true);
    }
}

void TVerdaController::AssignSectionOutputs()
{
    const int mode = ConsoleParam(PX47ModuleCountParam).toInt();
    const int booms = ConsoleParam(BoomCountParam).toInt();
    if (booms < 2)
        return;
    const auto boomType = [](int boom) { return ConsoleParam(Indexed(FirstBoomTypeParam, boom)).toInt(); };
    int count = 0;
    for (int boom = 1; boom < booms; ++boom) {
        const int type = boomType(boom);
        if (type == 1 || type == 2)
            ++count;
    }
    if (count == 0)
        return;
    const int block = qMin(OutputsPerBoomGroup / count, MaxOutputBlock);

    // Boom 0 keeps its assignment.
    int module = 0;
    int output = 0;
    int next = block;
    for (int boom = 1; boom < booms; ++boom) {
        const int type = boomType(boom);
        if (type == 1) {
            ConsoleSetParam(Indexed(FirstBoomClearedParam, boom), 0);
        } else if (type != 2) {
            // A skipped boom still takes up its block.
            next += block;
            continue;
        }
        ConsoleSetParam(Indexed(FirstBoomBlockParam, boom), block);
        const int sections = ConsoleParam(Indexed(FirstSectionCountParam, boom)).toInt();
        for (int section = 0; section < sections; ++section) {
            if (ConfigManager) {
                ConfigManager->SetParamIndexed(SectionModuleParam, boom, section, module + FirstOutputModuleIndex, true);
                ConfigManager->SetParamIndexed(SectionOutputParam, boom, section, output, true);
                ConfigManager->SetParamIndexed(ModuleOutputUsedParam, module, output, true, true);
            }
            ++output;
        }
        for (int rest = sections; rest < block; ++rest) {
            if (ConfigManager)
                ConfigManager->SetParamIndexed(ModuleOutputUsedParam, module, output, false, true);
            ++output;
        }
        if (mode < 2) {
            output = next;
        } else {
            ++module;
            output = 0;
        }
        next += block;
    }
}
