// What the task-controller and seeder logic plug-ins report about the implement's
// control interfaces, and the adoption of an ISOBUS implement's booms and rate channels
// into the configuration.

#include "TFeatureManager.h"

#include "ControllersNumbers.h"
#include "TFeatureManagerShared.h"

#include "FeatureManagerParams.h"

#include "TBaseECUDeviceLogic.h"
#include "TBaseECULogic.h"
#include "TBaseECURateLogic.h"
#include "TInformation.h"
#include "TJobInfo.h"
#include "TSystemSettings.h"
#include "TSystemSettingsProxy.h"

#include <QReadLocker>

#include <cmath>

namespace {

void Write(int id, const QVariant &value)
{
    ConfigManager->SetParam(Id(id), value, true);
}

// Control modes.
constexpr int SectionAndRateControl = 0;
constexpr int SectionControlOnly = 1;
constexpr int RateControlOnly = 2;

// Parameter 0 says how the task controller's values A and B go into the configuration:
// as they are (2) or summed (0 and 4).
constexpr int DescriptionFormParam = 0;
constexpr int ValueAParam = 1;
constexpr int BoomValueDMagnitudeParam = 24;
constexpr int BoomValueDParam = 30;
constexpr int BoomValueBParam = 36;
constexpr int BoomValueCParam = 42;
constexpr int BoomNameParam = 60;
constexpr int SectionOnDelayParam = 4033;
constexpr int SectionOffDelayParam = 5233;
constexpr int BoomSectionLimitParam = 6439;
constexpr int BoomFlagParam = 6469;
constexpr int ChannelRateUnitParam = 12380;
constexpr int ValueAResetParam = 16383;

// The channel kind of a rate channel the task controller serves.
constexpr int TaskControllerChannelKind = 5;
// The boom's section count as the set-up pages keep it, and as the store keeps the
// per-section values: 200 sections of each boom.
constexpr int MaxSections = 200;

// What the loaded job is, read under the job information's lock and released before
// the caller writes the configuration.
struct SJobState
{
    bool vrcJob = false;
    bool inProgress = false;
};

SJobState ReadJobState()
{
    SJobState state;
    if (JobInfoPtr) {
        QReadLocker locker(&JobInfoPtr->GetLock());
        state.vrcJob = JobInfoPtr->IsVRCJob();
        state.inProgress = JobInfoPtr->IsJobInProgress();
    }
    return state;
}

} // namespace

bool TFeatureManager::IsControlInterfacesValid()
{
    const quint32 bits = m_controlInterfaceValidity;
    switch (Param(ControlModeParam)) {
    case SectionAndRateControl:
        return bits == (SectionControlValidity | RateControlValidity);
    case SectionControlOnly:
        return bits & SectionControlValidity;
    case RateControlOnly:
        return bits & RateControlValidity;
    default:
        return false;
    }
}

void TFeatureManager::SetControlInterfaceValidity(bool valid, int bits)
{
    if (valid)
        m_controlInterfaceValidity |= quint32(bits);
    else
        m_controlInterfaceValidity &= ~quint32(bits);
    // Only the plug-in's device logic hears it; the console's own one serves simulation.
    QReadLocker locker(&m_lock);
    if (m_deviceLogic)
        m_deviceLogic->SetControlInterfacesValid(IsControlInterfacesValid());
}

bool TFeatureManager::IsControllerReady()
{
    const int type = Param(ControllerTypeParam);
    return type == ISOBUSController || type == FeatureManagerShared::ZephonController ? IsControlInterfacesValid() : true;
}

void TFeatureManager::OnRateControlValid(QVector<TRateControlChannelInfo> channels)
{
    SetControlInterfaceValidity(true, RateControlValidity);
    const int type = Param(ControllerTypeParam);
    const SJobState job = ReadJobState();

    const auto activate = [this](int channel) {
        if (TBaseECURateLogic *logic = GetRateLogic(channel))
            logic->SetActive(true);
    };
    if (job.vrcJob || type == FeatureManagerShared::ZephonController || (type == ISOBUSController && job.inProgress)) {
        // The configured channels stay: a prescription or a running job relies on them.
        const int configured = qMin(Param(ChannelCountParam), int(ChannelCount));
        for (int channel = 0; channel < configured; ++channel)
            activate(channel);
        if (ConfigManager->GetParam(Id(AuxiliaryEnabledParam)).toBool()) {
            const int last = qMin(FirstAuxiliaryChannel + Param(AuxiliaryCountParam), int(ChannelCount));
            for (int channel = FirstAuxiliaryChannel; channel < last; ++channel)
                activate(channel);
        }
    } else {
        // The configuration has room for nine channels; the parameters after each block
        // belong to other channel settings.
        const int adopted = qMin(channels.size(), int(ChannelCount));
        Write(ChannelCountParam, adopted);
        for (int p = 0; p < adopted; ++p) {
            const TRateControlChannelInfo &channel = channels.at(p);
            activate(p);
            Write(ChannelNameParam + p, channel.name);
            Write(ChannelECUNameParam + p, channel.ecuName);
            Write(ChannelKindParam + p, TaskControllerChannelKind);
            Write(ChannelRateUnitParam + p, channel.rateUnitSelector);
            if (type == ISOBUSController)
                Write(ChannelBoomParam + p, channel.boom);
        }
    }
    EmitRateControlInterfacesChanged();
}

void TFeatureManager::OnRateControlInvalid()
{
    SetControlInterfaceValidity(false, RateControlValidity);
    if (m_implementConnected) {
        for (int channel = 0; channel < ChannelCount; ++channel) {
            if (TBaseECURateLogic *logic = GetRateLogic(channel))
                logic->SetActive(false);
        }
    }
    EmitRateControlInterfacesChanged();
}

void TFeatureManager::OnSectionControlInvalid()
{
    if (Param(ControlModeParam) == RateControlOnly)
        return;
    SetControlInterfaceValidity(false, SectionControlValidity);
    // A disconnected implement has nothing left to switch off and nobody to tell.
    if (!m_implementConnected)
        return;
    const int booms = qMin(Param(BoomCountParam), int(BoomCount));
    for (int boom = 0; boom < booms; ++boom) {
        if (TBaseECULogic *logic = GetECULogic(boom))
            logic->SetActive(false);
    }
    emit ISOTCControlInterfacesInvalid();
}

void TFeatureManager::OnSectionControlValid(QVector<TSectionControlChannelInfo> booms)
{
    const int type = Param(ControllerTypeParam);
    const int form = Param(DescriptionFormParam);
    if (type == ISOBUSController && Param(ControlModeParam) == RateControlOnly)
        return;
    if (TSystemSettingsProxy().GetActiveImplement() == TSystemSettings::DefaultImplementProfile)
        return;

    SetControlInterfaceValidity(true, SectionControlValidity);
    const bool isISOBUS = type == ISOBUSController;
    const bool adopt = isISOBUS || (type >= FeatureManagerShared::FirstPartnerController && type <= FeatureManagerShared::LastPartnerController)
        || type == FeatureManagerShared::HarvesterController;
    const bool idle = !ReadJobState().inProgress;
    const bool summedForm = form == 0 || form == 4;
    // The configuration has room for six booms.
    const int count = qMin(booms.size(), int(BoomCount));

    if (isISOBUS) {
        if (form == 2 && count > 0) {
            Write(ValueAParam, booms.first().valueA);
            Write(ValueAResetParam, 0);
        } else if (summedForm) {
            Write(ValueAParam, 0);
        }
        Write(BoomCountParam, count);
    }

    bool changed = false;
    for (int boom = 0; boom < count; ++boom) {
        const TSectionControlChannelInfo &info = booms.at(boom);
        TBaseECULogic *logic = GetECULogic(boom);
        if (!logic)
            continue;
        logic->SetActive(true);
        const int sections = logic->GetSectionCount();
        // Each boom keeps the values of at most MaxSections sections.
        const int stored = qBound(0, sections, MaxSections);

        if (adopt && idle) {
            Write(BoomNameParam + boom, info.name);
            if (Param(SectionCountParam + boom) != sections) {
                Write(SectionCountParam + boom, sections);
                changed = true;
            }
            for (int section = 0; section < stored; ++section)
                ConfigManager->SetParamIndexed(Id(SectionWidthParam), boom, section, logic->GetSectionWidth(section),
                                               true);
            if (type != FeatureManagerShared::KvernelandController)
                Write(BoomSectionLimitParam + boom, qMin(sections, MaxSections));
            // A boom that grew takes the valve delays of its first section for the
            // sections it had none for: without them the section engine would switch
            // those sections with no delay and no hold at all.
            for (int section = 1; section < stored; ++section) {
                for (int delay : {SectionOnDelayParam, SectionOffDelayParam}) {
                    if (!ConfigManager->HasParamIndexed(Id(delay), boom, section)
                        && ConfigManager->HasParamIndexed(Id(delay), boom, 0))
                        ConfigManager->SetParamIndexed(Id(delay), boom, section,
                                                       ConfigManager->GetParamIndexed2(Id(delay), boom, 0), true);
                }
            }
        }

        if (isISOBUS) {
            if (idle) {
                for (int channel : info.channels) {
                    // A channel number outside the product channels names another parameter.
                    if (channel >= 0 && channel < ChannelCount)
                        Write(ChannelBoomParam + channel, boom);
                }
            }
            if (form == 2)
                Write(BoomValueBParam + boom, info.valueB);
            else if (summedForm)
                Write(BoomValueBParam + boom, info.valueA + info.valueB);
            Write(BoomValueCParam + boom, info.valueC);
            Write(BoomValueDMagnitudeParam + boom, std::fabs(info.valueD));
            Write(BoomValueDParam + boom, info.valueD);
        }

        const bool perSection = info.flags[1] != 0;
        Write(BoomFlagParam + boom, perSection ? info.flags[2] != 0 : true);

        if (isISOBUS && perSection) {
            for (int section = 0; section < stored; ++section) {
                ConfigManager->SetParamIndexed(Id(SectionOnDelayParam), boom, section, info.valueE, true);
                ConfigManager->SetParamIndexed(Id(SectionOffDelayParam), boom, section, info.valueF, true);
            }
        }
    }
    emit ISOTCControlInterfacesValid(changed);
}

void TFeatureManager::OnDeviceControlValid()
{
}

void TFeatureManager::OnDeviceControlInvalid()
{
    if (TBaseECUDeviceLogic *logic = GetDeviceLogic())
        logic->SetDeviceControlValid(false);
}

void TFeatureManager::OnTCRequiresReload()
{
    OnDeviceControlInvalid();
    OnRateControlInvalid();
    OnSectionControlInvalid();
    EmitResetTCServerRequest();
}

void TFeatureManager::OnSectionControllableBoomGroupsChanged(QStringList boomGroups, uint token)
{
    QList<uint> groups;
    const int count = qMin(boomGroups.size(), int(BoomCount));
    for (int group = 0; group < count; ++group)
        groups.append(uint(group));
    emit SetBoomGroupsForSectionControl(groups, token);
}
