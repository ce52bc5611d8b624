#include "PerPointDataMapping.h"

#include "SJobPerPointData.h"
#include "SJobPerPointDataInitialSetup.h"
#include "SPpdChangeSet.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QTime>

#include <string>

namespace {

// Exact comparison on purpose: a NaN never equals itself, so it is written every time.
template <typename T>
bool Differs(const T &a, const T &b)
{
    return !(a == b);
}

template <typename T>
void CompareElements(SPpdChangeVector &changes, const QVector<T> &current, const QVector<T> &previous)
{
    if (current.size() != previous.size()) {
        changes.SetAll(current.size());
        return;
    }
    changes.flags.resize(current.size());
    for (int i = 0; i < current.size(); ++i)
        changes.flags[i] = Differs(current[i], previous[i]);
    changes.UpdateAny();
}

void FlagAllBooms(SPpdChangeSet &changes, const QVector<QVector<quint32>> &booms)
{
    changes.booms.resize(booms.size());
    for (int i = 0; i < booms.size(); ++i)
        changes.booms[i].SetAll(booms[i].size());
}

void FlagAllSensorValues(SPpdChangeSet &changes, const SSensorData &sensor)
{
    changes.sensor = true;
    changes.sensorSparse = false;
    changes.sensorValues.fill(true, sensor.values.size());
}

void CompareGps(SPpdChangeSet &changes, const SJobPerPointData &current, const SJobPerPointData &previous)
{
    changes.steerPointLatitude = Differs(current.vehicleSteerPointLatitude, previous.vehicleSteerPointLatitude);
    changes.steerPointLongitude = Differs(current.vehicleSteerPointLongitude, previous.vehicleSteerPointLongitude);
    changes.geoidAltitude = Differs(current.vehicleSteerPointAltitude, previous.vehicleSteerPointAltitude);
    changes.vehicleHeading = Differs(current.vehicleHeading, previous.vehicleHeading);
    changes.implementLatitude = Differs(current.implementMidPointLatitude, previous.implementMidPointLatitude);
    changes.implementLongitude = Differs(current.implementMidPointLongitude, previous.implementMidPointLongitude);
    changes.implementHeading = Differs(current.implementHeading, previous.implementHeading);
    changes.speed = Differs(current.speed, previous.speed);
    changes.distance = Differs(current.distance, previous.distance);
    changes.accuracy = Differs(current.gpsHrms, previous.gpsHrms);
}

void SetAllGps(SPpdChangeSet &changes)
{
    changes.steerPointLatitude = changes.steerPointLongitude = changes.geoidAltitude = true;
    changes.vehicleHeading = true;
    changes.implementLatitude = changes.implementLongitude = changes.implementHeading = true;
    changes.speed = changes.distance = changes.accuracy = true;
}

void CompareSensor(SPpdChangeSet &changes, const SSensorData &current, const SSensorData &previous)
{
    if (current.values.size() != previous.values.size()) {
        FlagAllSensorValues(changes, current);
        return;
    }
    changes.sensorSparse = true;
    changes.sensor = current.online != previous.online;
    changes.sensorValues.resize(current.values.size());
    for (int i = 0; i < current.values.size(); ++i) {
        const bool flagged = current.online && (!previous.online || Differs(current.values[i], previous.values[i]));
        changes.sensorValues[i] = flagged;
        changes.sensor = changes.sensor || flagged;
    }
}

void FillRates(google::protobuf::RepeatedPtrField<PbfRateData> *rates, const SPpdChangeVector &changes,
               const QVector<float> &values)
{
    if (!changes.any)
        return;
    for (int i = 0; i < changes.flags.size(); ++i) {
        if (!changes.flags[i])
            continue;
        PbfRateData *rate = rates->Add();
        rate->set_tank_id(static_cast<quint32>(i));
        rate->set_rate(values[i]);
    }
}

void FillGps(PbfGPSData *gps, const SJobPerPointData &point, const SPpdChangeSet &changes)
{
    if (changes.steerPointLatitude)
        gps->set_vehicle_steerpoint_latitude_degrees(point.vehicleSteerPointLatitude);
    if (changes.steerPointLongitude)
        gps->set_vehicle_steerpoint_longitude_degrees(point.vehicleSteerPointLongitude);
    if (changes.geoidAltitude)
        gps->set_vehicle_geoid_altitude_meters(point.vehicleSteerPointAltitude);
    if (changes.vehicleHeading)
        gps->set_vehicle_heading_degrees(point.vehicleHeading);
    if (changes.implementLatitude)
        gps->set_implement_latitude_degrees(point.implementMidPointLatitude);
    if (changes.implementLongitude)
        gps->set_implement_longitude_degrees(point.implementMidPointLongitude);
    if (changes.implementHeading)
        gps->set_implement_heading_degrees(point.implementHeading);
    if (changes.speed)
        gps->set_speed_meters_per_second(point.speed);
    if (changes.distance)
        gps->set_distance_since_last_point_meters(point.distance);
    if (changes.accuracy)
        gps->set_gps_hrms_meters(point.gpsHrms);
}

void FillBooms(PbfJobPpd *message, const SJobPerPointData &point, const SPpdChangeSet &changes)
{
    for (int i = 0; i < changes.booms.size(); ++i) {
        const SPpdChangeVector &boom = changes.booms[i];
        if (!boom.any)
            continue;
        PbfBoomStatus *status = message->add_boom_status();
        status->set_boom_id(static_cast<quint32>(i));
        for (int j = 0; j < boom.flags.size(); ++j) {
            if (!boom.flags[j])
                continue;
            PbfSectionMask *mask = status->add_section_mask();
            mask->set_section_range(static_cast<quint32>(j));
            mask->set_section_range_mask(point.boomMasks[i][j]);
        }
    }
}

void FillSensor(PbfSensorData *sensor, const SJobPerPointData &point, const SPpdChangeSet &changes)
{
    sensor->set_type(ToPbfSensorType(point.sensorData.type));
    sensor->set_is_online(point.sensorData.online);
    // Sparse is the schema's default, so only a complete list says so.
    if (!changes.sensorSparse)
        sensor->set_is_data_sparse(false);
    for (int i = 0; i < changes.sensorValues.size(); ++i) {
        if (!changes.sensorValues[i])
            continue;
        PbfSensorValue *value = sensor->add_data();
        if (changes.sensorSparse)
            value->set_attribute_id(static_cast<quint32>(i));
        value->set_value(point.sensorData.values[i]);
    }
}

// Texts are stored as UTF-8, the encoding the message library expects of its strings.
std::string ToFileText(const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

} // namespace

void ComputeChanges(SPpdChangeSet &changes, bool complete, const SJobPerPointData &current,
                    const SJobPerPointData &previous)
{
    if (complete) {
        SetAllGps(changes);
        changes.masterSwitch = true;
        changes.targetRates.SetAll(current.tankTargetRates.size());
        changes.actualRates.SetAll(current.tankActualRates.size());
        FlagAllBooms(changes, current.boomMasks);
        FlagAllSensorValues(changes, current.sensorData);
    } else {
        CompareGps(changes, current, previous);
        changes.masterSwitch = current.masterSwitchStatus != previous.masterSwitchStatus;
        CompareElements(changes.targetRates, current.tankTargetRates, previous.tankTargetRates);
        CompareElements(changes.actualRates, current.tankActualRates, previous.tankActualRates);
        if (current.boomMasks.size() == previous.boomMasks.size()) {
            changes.booms.resize(current.boomMasks.size());
            for (int i = 0; i < current.boomMasks.size(); ++i)
                CompareElements(changes.booms[i], current.boomMasks[i], previous.boomMasks[i]);
        } else {
            FlagAllBooms(changes, current.boomMasks);
        }
        CompareSensor(changes, current.sensorData, previous.sensorData);
    }

    changes.gps = changes.steerPointLatitude || changes.steerPointLongitude || changes.geoidAltitude
                  || changes.vehicleHeading || changes.implementLatitude || changes.implementLongitude
                  || changes.implementHeading || changes.speed || changes.distance || changes.accuracy;
    changes.console = changes.masterSwitch;
    changes.boomsChanged = false;
    for (const SPpdChangeVector &boom : qAsConst(changes.booms))
        changes.boomsChanged = changes.boomsChanged || boom.any;
    changes.date = complete || Differs(current.date, previous.date);
    changes.write = changes.date || changes.gps || changes.targetRates.any || changes.actualRates.any
                    || changes.boomsChanged || changes.sensor || changes.console;
}

bool FillPoint(PbfJobPpd *message, const SJobPerPointData &point, const SPpdChangeSet &changes)
{
    if (changes.date)
        message->mutable_date()->set_jd(JulianDay(point.date));
    message->mutable_time()->set_mds(MsecsSinceMidnight(point.time));
    if (changes.gps)
        FillGps(message->mutable_gps_data(), point, changes);
    if (changes.console)
        message->mutable_console_data()->set_is_master_switch_on(point.masterSwitchStatus);
    FillRates(message->mutable_target_application_rate(), changes.targetRates, point.tankTargetRates);
    FillRates(message->mutable_actual_application_rate(), changes.actualRates, point.tankActualRates);
    if (changes.boomsChanged)
        FillBooms(message, point, changes);
    if (changes.sensor)
        FillSensor(message->mutable_sensor_data(), point, changes);
    return true;
}

bool FillInitialSetup(PbfJobPpdInitialSetup *message, const SJobPerPointDataInitialSetup &setup)
{
    message->mutable_date()->set_jd(JulianDay(setup.dateTime.date()));
    message->mutable_time()->set_mds(MsecsSinceMidnight(setup.dateTime.time()));
    message->set_job_notes(ToFileText(setup.jobNotes));

    for (const SProductAttr &product : setup.products) {
        PbfProductAttr *attr = message->add_product();
        attr->set_type(ToPbfProductType(product.type));
        attr->set_name(ToFileText(product.name));
        attr->set_units(ToPbfUnitsType(product.units));
    }

    PbfImplementAttr *implement = message->mutable_implement();
    implement->set_type(ToPbfImplementFunction(setup.implement.function));
    implement->set_width(setup.implement.width);
    for (const QVector<float> &boom : setup.implement.booms) {
        PbfBoomAttr *attr = implement->add_boom();
        for (float width : boom)
            attr->add_section_width(width);
    }
    for (const STankAttr &tank : setup.implement.tanks) {
        PbfTankAttr *attr = implement->add_tank();
        attr->set_boom_id(static_cast<quint32>(tank.boomId));
        attr->set_product_id(static_cast<quint32>(tank.productId));
    }

    PbfSensorSetup *sensor = message->mutable_sensor_setup();
    sensor->set_type(ToPbfSensorType(setup.sensorSetup.type));
    for (const SSensorDataItemSetup &item : setup.sensorSetup.items) {
        PbfSensorDataItemSetup *attr = sensor->add_data_item_setup();
        attr->set_units(ToPbfUnitsType(item.units));
        attr->set_name(ToFileText(item.name));
    }
    return true;
}

PbfEUnitsType ToPbfUnitsType(int unitCode)
{
    switch (unitCode) {
    case 30:
        return PBF_UNIT_LITERS_PER_HECTARE;
    case 99:
        return PBF_UNIT_KILOGRAMS_PER_HECTARE;
    case 104:
        return PBF_UNIT_KILOGRAMS_NITROGEN_PER_HECTARE;
    case 126:
        return PBF_UNIT_KILOSEEDS_PER_HECTARE;
    case 44:
        return PBF_UNIT_CUBIC_METERS_PER_HECTARE;
    case 135:
        return PBF_UNIT_CELSIUS;
    default:
        return PBF_UNIT_NO_UNIT;
    }
}

PbfEProductType ToPbfProductType(int productType)
{
    switch (productType) {
    case 1:
        return PBF_PT_LIQUID;
    case 2:
        return PBF_PT_NH3;
    default:
        return PBF_PT_GRANULAR;
    }
}

PbfEImplementFunction ToPbfImplementFunction(int implementFunction)
{
    switch (implementFunction) {
    case 1:
        return PBF_IF_SPREADER;
    case 2:
    case 6:
        return PBF_IF_OTHER;
    case 3:
        return PBF_IF_PLANTER;
    case 4:
        return PBF_IF_SEEDER;
    default:
        return PBF_IF_SPRAYER;
    }
}

PbfESensorType ToPbfSensorType(int sensorKind)
{
    return sensorKind == 1 ? PBF_ST_YARA_N_SENSOR : PBF_ST_BELVOR_NITROVA;
}

int MsecsSinceMidnight(const QTime &time)
{
    return time.msecsSinceStartOfDay();
}

int JulianDay(const QDate &date)
{
    return date.isValid() ? static_cast<int>(date.toJulianDay()) : 0;
}
