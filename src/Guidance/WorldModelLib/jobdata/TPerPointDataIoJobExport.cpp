/*
 * Turns a job's recorded point data back into a set-up file and a comma-separated point file, and
 * copies or removes that pair. ExportCsvFile opens the stream and both outputs, then
 * ExportElements takes one element after another: DecodeSetup and DecodePoint merge it into the
 * class-wide records, and the write methods format those records. A point in the file may carry
 * just what changed, so a row is correct only if the points before it were decoded in file order
 * into the same record. The record also sets the columns, so a header can be written only after
 * its point is decoded. A broken format rule ends the export and both outputs are removed.
 */
#include "TPerPointDataIoJob.h"

#include "ExportFileNames.h"
#include "PerPointDataStream.h"
#include "TFileSystemHelper.h"
#include "TGPSInfoProxy.h"
#include "TSystemSettings.h"
#include "TTroubleCodeManager.h"
#include "TUnits.h"
#include "TUserLogAccessor.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

#include <string>

// Open just during an export; WriteCsv takes the open state as its precondition and reports a call
// made outside it.
QFile TPerPointDataIoJob::ms_CsvExportFile;
// Holds the merged state after the latest point, not one message: a field that a point leaves out
// keeps its value from the points before. Resetting it in the middle of a file would lose those
// values and the shape of the rate and mask lists.
SJobPerPointData TPerPointDataIoJob::ms_CurrentExportCsvData;
SJobPerPointDataInitialSetup TPerPointDataIoJob::ms_CurrentExportIniSetupData;

namespace {

constexpr int CsvLogCategory = 0;
constexpr int CsvLogLevel = 2;
constexpr int CsvLogCode = 20001;

// Crop sensor kinds of the console.
constexpr qint32 ST_BELVOR_NITROVA = 0;
// The two sensor kinds are also positions in the word list of SensorWord, so a changed number
// needs a changed list.
constexpr qint32 ST_YARA_N_SENSOR = 1;

const QString Separator = QStringLiteral(",");
const QString LineEnd = QStringLiteral("\r\n");

// The names of an export of the job folder F: its last component J, and F/J + suffix.
struct SExportPaths
{
    // Must stay declared before the three paths: members are initialised in declaration order, and
    // the paths are built from it. For the folder "jobs/A" it is "A" and every path starts with
    // "jobs/A/A_PPD"; a folder ending in a slash gives an empty name.
    QString name;
    // The input of an export; the two paths after it are its outputs, and just those two are
    // copied or removed.
    QString perPointData;
    QString setup;
    QString points;

    explicit SExportPaths(const QString &folder)
        : name(folder.section(QLatin1Char('/'), -1)),
          perPointData(folder + "/" + name + "_PPD" + TSystemSettings::PbzExtension),
          setup(folder + "/" + name + "_PPD" + TSystemSettings::IniExtension),
          points(folder + "/" + name + "_PPD_FullData" + TSystemSettings::CSVExtension)
    {
    }

    // A folder with a name: without one (an object that has no file) the names would
    // lie elsewhere, and the job's name makes the names in a target folder.
    bool IsJobFolder() const { return ExportFileNames::IsPlainFileName(name); }
};

// The reverse of the writer's conversions into the file's enumerations.
qint32 FromPbfUnits(int units)
{
    // The results are the codes that UnitsWord knows. A unit outside the list becomes 0, for which
    // UnitsWord has no word, so the set-up file gets an empty value instead of the export failing.
    switch (units) {
    case PBF_UNIT_LITERS_PER_HECTARE:
        return 30;
    case PBF_UNIT_KILOGRAMS_PER_HECTARE:
        return 99;
    case PBF_UNIT_KILOGRAMS_NITROGEN_PER_HECTARE:
        return 104;
    case PBF_UNIT_KILOSEEDS_PER_HECTARE:
        return 126;
    case PBF_UNIT_CUBIC_METERS_PER_HECTARE:
        return 44;
    case PBF_UNIT_CELSIUS:
        return 135;
    default:
        return 0;
    }
}

// The two accepted enumerators are passed on as numbers and later index the list in
// ProductTypeWord. Any other value becomes 0, which is written as "Granular".
qint32 FromPbfProductType(int type)
{
    return type == PBF_PT_LIQUID || type == PBF_PT_NH3 ? type : 0;
}

// Values outside 1 to 4 become 0, the first word of ImplementWord, so the result lies within that
// list whatever the file holds.
qint32 FromPbfImplementFunction(int function)
{
    return function >= 1 && function <= 4 ? function : 0;
}

// Maps to one of two kinds, whatever the number in the file; the later checks of item and value
// counts rely on there being no third kind.
qint32 FromPbfSensorType(int type)
{
    return type == PBF_ST_YARA_N_SENSOR ? ST_YARA_N_SENSOR : ST_BELVOR_NITROVA;
}

// The length is passed along so that the text does not end at an embedded zero byte.
QString FromPbfText(const std::string &text)
{
    return QString::fromUtf8(text.data(), int(text.size()));
}

// The writer stores 0 for a date it does not know.
QDate FromJulianDay(qint32 jd)
{
    // The null date matters further on: RowGroups tests isValid and leaves the date field empty
    // for it.
    return jd == 0 ? QDate() : QDate::fromJulianDay(jd);
}

// Splits milliseconds into parts: 45296789 gives 12 hours, 34 minutes, 56 seconds and 789
// milliseconds, so 12:34:56.789. The hours are not wrapped, so 86400000 gives hour 24, an invalid
// QTime, which RowGroups writes as an empty field.
QTime FromMsecsSinceMidnight(qint32 mds)
{
    return QTime(mds / 3600000, (mds / 60000) % 60, (mds / 1000) % 60, mds % 1000);
}

// The words the set-up file and the header line use for the console's codes.
QString UnitsWord(int units)
{
    // Takes the console's codes as FromPbfUnits returns them, not the enumerators of the file.
    switch (units) {
    case 30:
        return QStringLiteral("litersPerHectare");
    case 44:
        return QStringLiteral("cubicMetersPerHectare");
    case 99:
        return QStringLiteral("kilogramsPerHectare");
    case 104:
        return QStringLiteral("kilogramsNH3PerHectare");
    case 126:
        return QStringLiteral("kiloseedsPerHectare");
    case 135:
        return QStringLiteral("degreesCelsius");
    default:
        return QString();
    }
}

// The range test comes before the access, so a code without a word gives an empty text: with two
// words, 0 and 1 are found while 2 and -1 are not.
QString WordOf(int code, const QStringList &words)
{
    return code >= 0 && code < words.size() ? words[code] : QString();
}

QString ProductTypeWord(int type)
{
    return WordOf(type, {QStringLiteral("Granular"), QStringLiteral("Liquid"), QStringLiteral("NH3")});
}

QString ImplementWord(int function)
{
    return WordOf(function, {QStringLiteral("Sprayer"), QStringLiteral("Spreader"), QStringLiteral("Other"),
                             QStringLiteral("Planter"), QStringLiteral("Seeder")});
}

QString SensorWord(int kind)
{
    return WordOf(kind, {QStringLiteral("Nitrova"), QStringLiteral("Yara")});
}

// "_007": a list position as three digits, more when it needs them.
QString Suffix(int index)
{
    return QStringLiteral("_%1").arg(index, 3, 10, QLatin1Char('0'));
}

// Digits counts significant digits, not decimals. The 'g' format drops trailing zeros and changes
// to exponent notation for very small or large values, so a reader of the point file must accept
// both notations.
QString Number(double value, int digits)
{
    return QString::number(value, 'g', digits);
}

QString Double12(double value)
{
    return Number(value, 12);
}

// Nine significant digits are enough to get the same float back from the text. The stored value
// shows as it is, so 0.1f is written as 0.100000001.
QString Float9(float value)
{
    return Number(double(value), 9);
}

// The sensor state that a set-up and a point may hold: the makers' sensor online with 9
// or 16 values, the Yara sensor online with one, either offline with none.
bool IsValidSensorState(const SSensorData &ssTo)
{
    // The count is judged together with the online state, so callers must have both up to date
    // before asking.
    const int count = ssTo.values.size();
    if (!ssTo.online)
        return (ssTo.type == ST_BELVOR_NITROVA || ssTo.type == ST_YARA_N_SENSOR) && count == 0;
    if (ssTo.type == ST_BELVOR_NITROVA)
        return count == 9 || count == 16;
    return ssTo.type == ST_YARA_N_SENSOR && count == 1;
}

// The columns of a point line, group by group: every group but the last is followed by
// the separator when it has a field.
using TCsvGroups = QVector<QStringList>;

// Builds the column names in the same group order as RowGroups builds the values; a column added,
// moved or removed in one must change in the other too. The numbers of mask and rate columns come
// from the decoded point, the sensor names from the set-up.
TCsvGroups HeaderGroups(const SJobPerPointData &point, const SJobPerPointDataInitialSetup &setup)
{
    TCsvGroups groups = {
        {QStringLiteral("Date")},
        {QStringLiteral("Time")},
        {QStringLiteral("VehicleSteerPointLatitude")},
        {QStringLiteral("VehicleSteerPointLongitude")},
        {QStringLiteral("VehicleSteerPointAltitude")},
        {QStringLiteral("VehicleHeading")},
        {QStringLiteral("Speed")},
        {QStringLiteral("Distance")},
        {QStringLiteral("ImplementMidPointLatitude")},
        {QStringLiteral("ImplementMidPointLongitude")},
        {QStringLiteral("ImplementHeading")},
        {QStringLiteral("MasterSwitchStatus")},
    };
    QStringList masks;
    for (int boom = 0; boom < point.boomMasks.size(); ++boom) {
        // A mask word covers 32 sections, and the second suffix names the first section of a later
        // word: boom 1 with two words gives BoomMask_001 and BoomMask_001_032. The first word goes
        // without that suffix.
        for (int word = 0; word < point.boomMasks[boom].size(); ++word)
            masks.append(QStringLiteral("BoomMask") + Suffix(boom) + (word > 0 ? Suffix(32 * word) : QString()));
    }
    groups.append(masks);
    QStringList target;
    for (int tank = 0; tank < point.tankTargetRates.size(); ++tank)
        target.append(QStringLiteral("TankTargetRate") + Suffix(tank));
    groups.append(target);
    QStringList actual;
    for (int tank = 0; tank < point.tankActualRates.size(); ++tank)
        actual.append(QStringLiteral("TankActualRate") + Suffix(tank));
    groups.append(actual);
    groups.append({QStringLiteral("GpsHrms")});
    // The status field is followed by its separator also without any value.
    QStringList sensor = {SensorWord(setup.sensorSetup.type) + QStringLiteral("_IsOnline")};
    // Names keep the order of the set-up, which is the order in which the point's sensor values
    // are written below them.
    for (const SSensorDataItemSetup &item : setup.sensorSetup.items)
        sensor.append(item.name);
    if (sensor.size() == 1)
        sensor.append(QString());
    groups.append(sensor);
    return groups;
}

// Formats the merged record, so fields that the latest point did not carry appear with their last
// known values. Speed is held in metres per second and converted here, because the set-up file
// announces kilometers per hour.
TCsvGroups RowGroups(const SJobPerPointData &point)
{
    TCsvGroups groups = {
        {point.date.isValid() ? point.date.toString(QStringLiteral("yyyy-MM-dd")) : QString()},
        {point.time.isValid() ? point.time.toString(QStringLiteral("hh:mm:ss.zzz")) : QString()},
        {Double12(point.vehicleSteerPointLatitude)},
        {Double12(point.vehicleSteerPointLongitude)},
        {Double12(point.vehicleSteerPointAltitude)},
        {Float9(point.vehicleHeading)},
        {Float9(float(TUnits::ConvertMetersPerSecondToKilometersPerHour(double(point.speed))))},
        {Float9(point.distance)},
        {Double12(point.implementMidPointLatitude)},
        {Double12(point.implementMidPointLongitude)},
        {Float9(point.implementHeading)},
        {point.masterSwitchStatus ? QStringLiteral("on") : QStringLiteral("off")},
    };
    QStringList masks;
    // Walks booms, then words, as HeaderGroups does, and writes each word as one decimal number: a
    // word with its lowest three bits set becomes 7.
    for (const QVector<quint32> &boom : point.boomMasks) {
        for (quint32 word : boom)
            masks.append(QString::number(word));
    }
    groups.append(masks);
    QStringList target;
    for (float rate : point.tankTargetRates)
        target.append(Float9(rate));
    groups.append(target);
    QStringList actual;
    for (float rate : point.tankActualRates)
        actual.append(Float9(rate));
    groups.append(actual);
    groups.append({Float9(point.gpsHrms)});
    const SSensorData &sensorData = point.sensorData;
    QStringList sensor = {sensorData.online ? QStringLiteral("online") : QStringLiteral("offline")};
    for (float value : sensorData.values)
        sensor.append(sensorData.online ? Float9(value) : QString());
    // Matches the padding in HeaderGroups: an offline sensor has no values, so its line ends with
    // "offline" and a separator.
    if (sensor.size() == 1)
        sensor.append(QString());
    groups.append(sensor);
    return groups;
}

// Writes one line field by field; true when every write succeeded.
bool WriteCsvGroups(const TCsvGroups &groups)
{
    // The write stands on the left of each && so that it runs even after an earlier one failed;
    // swapping the operands would skip the rest of the line after the first failure.
    bool written = true;
    for (int g = 0; g < groups.size(); ++g) {
        const QStringList &fields = groups[g];
        for (int f = 0; f < fields.size(); ++f) {
            if (f > 0)
                written = TPerPointDataIoJob::WriteCsv(Separator) && written;
            // An empty field writes nothing itself, but its separators are still written, so the
            // columns after it keep their places.
            if (!fields[f].isEmpty())
                written = TPerPointDataIoJob::WriteCsv(fields[f]) && written;
        }
        // A group without fields adds no separator. The groups {a}, {} and {b, c} give "a,b,c", so
        // a job without tanks gets no stray empty columns.
        if (!fields.isEmpty() && g + 1 < groups.size())
            written = TPerPointDataIoJob::WriteCsv(Separator) && written;
    }
    return TPerPointDataIoJob::WriteCsv(LineEnd) && written;
}

// The checks of one list of rates, by the names of the list.
struct SRateConditions
{
    // These texts name the checks of one list, so a report tells target rates from actual rates
    // although DecodeRates serves both.
    const char *hasTankId;
    const char *hasRate;
    const char *tankKnown;
};

const SRateConditions TargetRateConditions = {"targetRateFrom.has_tank_id()", "targetRateFrom.has_rate()",
                                              "fromTankId < quint32(targetRatesTo.size())"};
const SRateConditions ActualRateConditions = {"actualRateFrom.has_tank_id()", "actualRateFrom.has_rate()",
                                              "fromTankId < quint32(actualRatesTo.size())"};

// The first list of a file gives every tank in order; later ones name known tanks.
bool DecodeRates(const google::protobuf::RepeatedPtrField<PbfRateData> &ratesFrom, QVector<float> &ratesTo,
                 const SRateConditions &conditions, const QString &path)
{
    // Must be taken before the loop, because the first append makes the list non-empty. A first
    // list with tanks 0, 1, 2 sets three rates; a later list naming just tank 2 replaces the third
    // and leaves the others. A first list with tanks 0, 2 fails at index 1.
    const bool shaped = !ratesTo.isEmpty();
    for (int tankIndex = 0; tankIndex < ratesFrom.size(); ++tankIndex) {
        const PbfRateData &rateFrom = ratesFrom.Get(tankIndex);
        if (!PPD_CHECKED_AS(rateFrom.has_tank_id(), conditions.hasTankId, path)
            || !PPD_CHECKED_AS(rateFrom.has_rate(), conditions.hasRate, path))
            return false;
        const quint32 fromTankId = rateFrom.tank_id();
        if (shaped) {
            // The bound guards the index below: with three tanks known, the ids 0 to 2 pass and 3
            // ends the decoding.
            if (!PPD_CHECKED_AS(fromTankId < quint32(ratesTo.size()), conditions.tankKnown, path))
                return false;
            ratesTo[int(fromTankId)] = rateFrom.rate();
        } else {
            if (!PPD_CHECKED(fromTankId == quint32(tankIndex), path))
                return false;
            ratesTo.append(rateFrom.rate());
        }
    }
    return true;
}

// A file that is not there counts as removed, so repeated removals succeed.
bool RemoveIfExists(const QString &path)
{
    return !QFileInfo::exists(path) || QFile::remove(path);
}

} // namespace

QString TPerPointDataIoJob::Folder() const
{
    // Drops the last path component: "jobs/A/x" gives "jobs/A", and a path without a slash gives
    // an empty folder.
    return m_Path.section(QLatin1Char('/'), 0, -2);
}

bool TPerPointDataIoJob::ExportCsv()
{
    // The export reads from the file, so points still pending in memory would be missing from it
    // without this.
    Flush();
    return ExportCsvFile(Folder());
}

bool TPerPointDataIoJob::CopyCsvExport(const QString &targetFolder)
{
    return CopyCsvExportFiles(Folder(), targetFolder);
}

bool TPerPointDataIoJob::RemoveCsvExport()
{
    return RemoveCsvExportFiles(Folder());
}

bool TPerPointDataIoJob::ExportCsvFile(const QString &jobFolder)
{
    const SExportPaths paths(jobFolder);
    TPerPointDataStream stream(paths.perPointData);
    // The name is tested first, so the stream is not opened for a folder without one. The
    // class-wide records are reset only once the input is open.
    if (!paths.IsJobFolder() || stream.Open() != TPerPointDataStream::EOpen::Opened)
        return false;

    // Every export starts afresh: keys of an earlier set-up, of this job or of the job
    // exported before, would describe another implement.
    ms_CurrentExportIniSetupData = SJobPerPointDataInitialSetup();
    // Empty lists are what makes DecodePoint take the shape from the new file; lists left from
    // another job would have its tanks and booms checked against the wrong counts.
    ms_CurrentExportCsvData = SJobPerPointData();
    // Has to come before the QSettings object below, which would otherwise load the keys of the
    // old file.
    bool exported = RemoveIfExists(paths.setup);
    {
        // The block limits the life of this object: QSettings writes unsaved changes when it is
        // destroyed, so it must be gone before the files are removed, or its destructor could
        // bring the set-up file back.
        QSettings settings(paths.setup, QSettings::IniFormat);
        // The file object is shared by all exports and has to be closed before it is given another
        // name.
        ms_CsvExportFile.close();
        ms_CsvExportFile.setFileName(paths.points);
        if (!ms_CsvExportFile.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            // Told once; no line could be written.
            WriteCsv(QString());
            exported = false;
        }
        // The short circuit skips decoding when the old set-up file could not be removed or the
        // point file could not be opened.
        exported = exported && ExportElements(stream, settings, paths.perPointData);
        stream.Close();
        ms_CsvExportFile.close();
        // Drops the keys gathered so far, so that the destructor does not save a partial set-up.
        if (!exported)
            settings.clear();
    }
    // A half-written export is no export: whoever copies it next would hand it on.
    if (!exported) {
        RemoveIfExists(paths.setup);
        RemoveIfExists(paths.points);
    }
    return exported;
}

// Returns false at the first broken rule, which makes the caller discard what was written up to
// then. The point record is carried from element to element and not reset in between.
bool TPerPointDataIoJob::ExportElements(TPerPointDataStream &stream, QSettings &settings, const QString &path)
{
    PbfJobPpdFileElement element;
    bool malformed = false;
    while (stream.NextElement(element, malformed)) {
        // The set-up goes first because headers written for points of the same element take the
        // sensor's kind and item names from it. A later set-up replaces the earlier one, so the
        // set-up file ends with the last one read.
        if (element.has_initial_setup()) {
            if (!DecodeSetup(element.initial_setup(), path))
                return false;
            WriteIniSetup(settings);
        }
        for (const PbfJobPpdOrChangeSetup &entry : element.ppd_or_change_setup()) {
            if (!entry.has_ppd())
                continue;
            // Becomes true for a point with a complete sensor record. A header line then precedes
            // its row, so the point file can hold several headers, one for each such point.
            bool completeSensorData = false;
            if (!DecodePoint(entry.ppd(), path, completeSensorData))
                return false;
            WriteCsvLines(completeSensorData);
        }
    }
    // The loop ends both at the end of the data and at a broken element; this flag tells the two
    // apart.
    return !malformed;
}

bool TPerPointDataIoJob::DecodeSetup(const PbfJobPpdInitialSetup &initialSetupFrom, const QString &path)
{
    SJobPerPointDataInitialSetup &to = ms_CurrentExportIniSetupData;
    // The lists below are filled by appending, so without this reset a second set-up would add its
    // products, booms and tanks to those of the first.
    to = SJobPerPointDataInitialSetup();

    if (!PPD_CHECKED(initialSetupFrom.has_date(), path))
        return false;
    const PbfDate &fromDate = initialSetupFrom.date();
    if (!PPD_CHECKED(fromDate.has_jd(), path) || !PPD_CHECKED(initialSetupFrom.has_time(), path))
        return false;
    const PbfTime &fromTime = initialSetupFrom.time();
    if (!PPD_CHECKED(fromTime.has_mds(), path))
        return false;
    // The time is taken as the console's local time. A date of 0 makes the whole value invalid,
    // and its text in the set-up file is then empty.
    to.dateTime = QDateTime(FromJulianDay(fromDate.jd()), FromMsecsSinceMidnight(fromTime.mds()), Qt::LocalTime);

    if (!PPD_CHECKED(initialSetupFrom.has_job_notes(), path))
        return false;
    to.jobNotes = FromPbfText(initialSetupFrom.job_notes());

    // List order is kept, since a product's position becomes the number of its group in the set-up
    // file.
    for (const PbfProductAttr &paFrom : initialSetupFrom.product()) {
        if (!PPD_CHECKED(paFrom.has_type(), path) || !PPD_CHECKED(paFrom.has_name(), path)
            || !PPD_CHECKED(paFrom.has_units(), path))
            return false;
        to.products.append({FromPbfProductType(paFrom.type()), FromPbfText(paFrom.name()),
                            FromPbfUnits(paFrom.units())});
    }

    if (!PPD_CHECKED(initialSetupFrom.has_implement(), path))
        return false;
    const PbfImplementAttr &impFrom = initialSetupFrom.implement();
    if (!PPD_CHECKED(impFrom.has_type(), path))
        return false;
    to.implement.function = FromPbfImplementFunction(impFrom.type());
    if (!PPD_CHECKED(impFrom.has_width(), path))
        return false;
    to.implement.width = impFrom.width();
    // A boom without sections is still added as an empty list, so the positions of the booms after
    // it do not shift.
    for (const PbfBoomAttr &boomFrom : impFrom.boom())
        to.implement.booms.append(QVector<float>(boomFrom.section_width().begin(), boomFrom.section_width().end()));
    for (const PbfTankAttr &taFrom : impFrom.tank()) {
        if (!PPD_CHECKED(taFrom.has_boom_id(), path) || !PPD_CHECKED(taFrom.has_product_id(), path))
            return false;
        to.implement.tanks.append({qint32(taFrom.boom_id()), qint32(taFrom.product_id())});
    }

    if (!PPD_CHECKED(initialSetupFrom.has_sensor_setup(), path))
        return false;
    const PbfSensorSetup &ssFrom = initialSetupFrom.sensor_setup();
    if (!PPD_CHECKED(ssFrom.has_type(), path))
        return false;
    to.sensorSetup.type = FromPbfSensorType(ssFrom.type());
    // No items is accepted for both kinds. Otherwise the count must fit the kind: nine items pass
    // for ST_BELVOR_NITROVA and fail for ST_YARA_N_SENSOR, while one item does the reverse.
    const int itemCount = ssFrom.data_item_setup_size();
    const bool isValidNitrovaDataItemCount = itemCount == 0 || itemCount == 9 || itemCount == 16;
    const bool isValidYaraDataItemCount = itemCount == 0 || itemCount == 1;
    if (!PPD_CHECKED_AS((to.sensorSetup.type == ST_BELVOR_NITROVA && isValidNitrovaDataItemCount)
                            || (to.sensorSetup.type == ST_YARA_N_SENSOR && isValidYaraDataItemCount),
                        "(ST_BELVOR_NITROVA==ssTo.m_Type && isValidNitrovaDataItemCount) || "
                        "(ST_YARA_N_SENSOR==ssTo.m_Type && isValidYaraDataItemCount)",
                        path))
        return false;
    for (const PbfSensorDataItemSetup &disFrom : ssFrom.data_item_setup()) {
        if (!PPD_CHECKED(disFrom.has_units(), path) || !PPD_CHECKED(disFrom.has_name(), path))
            return false;
        to.sensorSetup.items.append({FromPbfUnits(disFrom.units()), FromPbfText(disFrom.name())});
    }
    return true;
}

// Overwrites just the fields present in the message. On failure the record may be partly updated,
// so the caller must give up the export rather than go on to the next point.
bool TPerPointDataIoJob::DecodePoint(const PbfJobPpd &ppd, const QString &path, bool &completeSensorData)
{
    SJobPerPointData &to = ms_CurrentExportCsvData;
    completeSensorData = false;

    if (ppd.has_gps_data()) {
        const PbfGPSData &gps = ppd.gps_data();
        // Saved before the fields are overwritten, because the distance may have to be worked out
        // from the implement's old and new positions.
        const double previousLatitude = to.implementMidPointLatitude;
        const double previousLongitude = to.implementMidPointLongitude;
        if (gps.has_vehicle_steerpoint_latitude_degrees())
            to.vehicleSteerPointLatitude = gps.vehicle_steerpoint_latitude_degrees();
        if (gps.has_vehicle_steerpoint_longitude_degrees())
            to.vehicleSteerPointLongitude = gps.vehicle_steerpoint_longitude_degrees();
        if (gps.has_vehicle_geoid_altitude_meters())
            to.vehicleSteerPointAltitude = gps.vehicle_geoid_altitude_meters();
        if (gps.has_vehicle_heading_degrees())
            to.vehicleHeading = gps.vehicle_heading_degrees();
        if (gps.has_speed_meters_per_second())
            to.speed = gps.speed_meters_per_second();
        if (gps.has_implement_latitude_degrees())
            to.implementMidPointLatitude = gps.implement_latitude_degrees();
        if (gps.has_implement_longitude_degrees())
            to.implementMidPointLongitude = gps.implement_longitude_degrees();
        if (gps.has_implement_heading_degrees())
            to.implementHeading = gps.implement_heading_degrees();
        if (gps.has_gps_hrms_meters())
            to.gpsHrms = gps.gps_hrms_meters();
        // A distance stored in the file wins. Without one it is measured between the implement's
        // previous and current mid-points, so a message that leaves that position unchanged gives
        // 0.
        if (gps.has_distance_since_last_point_meters()) {
            to.distance = gps.distance_since_last_point_meters();
        } else {
            // Without a reference position both points stay at the origin.
            const TGPSInfoProxy gpsInfo;
            TWorldPoint previous;
            TWorldPoint current;
            gpsInfo.LatLonToWorldPoint(previous, previousLatitude, previousLongitude);
            gpsInfo.LatLonToWorldPoint(current, to.implementMidPointLatitude, to.implementMidPointLongitude);
            to.distance = previous.DistanceTo(current);
        }
    }
    if (ppd.has_date()) {
        const PbfDate &fromDate = ppd.date();
        if (!PPD_CHECKED(fromDate.has_jd(), path))
            return false;
        to.date = FromJulianDay(fromDate.jd());
    }
    if (ppd.has_time()) {
        const PbfTime &fromTime = ppd.time();
        if (!PPD_CHECKED(fromTime.has_mds(), path))
            return false;
        to.time = FromMsecsSinceMidnight(fromTime.mds());
    }
    if (ppd.has_console_data() && ppd.console_data().has_is_master_switch_on())
        to.masterSwitchStatus = ppd.console_data().is_master_switch_on();

    // Rates are shaped by the first point of the file and only updated after it.
    if (!DecodeRates(ppd.target_application_rate(), to.tankTargetRates, TargetRateConditions, path)
        || !DecodeRates(ppd.actual_application_rate(), to.tankActualRates, ActualRateConditions, path))
        return false;

    QVector<QVector<quint32>> &bmaTo = to.boomMasks;
    // The list stays empty until a point brings boom states, and that point fixes the number of
    // booms and of words per boom; later points can change words but add none.
    if (bmaTo.isEmpty()) {
        for (int boomIndex = 0; boomIndex < ppd.boom_status_size(); ++boomIndex) {
            const PbfBoomStatus &bsFrom = ppd.boom_status(boomIndex);
            if (!PPD_CHECKED(bsFrom.has_boom_id(), path))
                return false;
            const quint32 fromBoomId = bsFrom.boom_id();
            // The position in the list becomes the boom's index, so the ids must run 0, 1, 2
            // without gaps: 0 followed by 2 fails at index 1.
            if (!PPD_CHECKED(fromBoomId == quint32(boomIndex), path))
                return false;
            QVector<quint32> words;
            for (int sectionRangeIndex = 0; sectionRangeIndex < bsFrom.section_mask_size(); ++sectionRangeIndex) {
                const PbfSectionMask &smFrom = bsFrom.section_mask(sectionRangeIndex);
                if (!PPD_CHECKED(smFrom.has_section_range(), path)
                    || !PPD_CHECKED(smFrom.has_section_range_mask(), path))
                    return false;
                const quint32 smFromSectionRange = smFrom.section_range();
                // The same rule for the words of one boom, since the word's position also names
                // its column in the header.
                if (!PPD_CHECKED(quint32(sectionRangeIndex) == smFromSectionRange, path))
                    return false;
                words.append(smFrom.section_range_mask());
            }
            bmaTo.append(words);
        }
    } else {
        for (const PbfBoomStatus &bsFrom : ppd.boom_status()) {
            if (!PPD_CHECKED(bsFrom.has_boom_id(), path))
                return false;
            const quint32 fromBoomId = bsFrom.boom_id();
            for (const PbfSectionMask &smFrom : bsFrom.section_mask()) {
                if (!PPD_CHECKED(smFrom.has_section_range(), path)
                    || !PPD_CHECKED(smFrom.has_section_range_mask(), path))
                    return false;
                const quint32 smFromSectionRange = smFrom.section_range();
                // The boom must be checked before the section range, because the second condition
                // already indexes the list with the boom id. With two booms of one word each, boom
                // 1 with range 0 passes, while boom 2 or range 1 fails.
                if (!PPD_CHECKED(fromBoomId < quint32(bmaTo.size()), path)
                    || !PPD_CHECKED(smFromSectionRange < quint32(bmaTo[fromBoomId].size()), path))
                    return false;
                bmaTo[int(fromBoomId)][int(smFromSectionRange)] = smFrom.section_range_mask();
            }
        }
    }

    if (ppd.has_sensor_data()) {
        const PbfSensorData &sdFrom = ppd.sensor_data();
        SSensorData &ssTo = to.sensorData;
        QVector<float> &dilTo = ssTo.values;
        // A sparse record changes single values in place and cannot resize the list. A sensor that
        // goes online or offline therefore needs a complete record, or the state check at the end
        // fails on the number of values.
        if (sdFrom.is_data_sparse()) {
            if (sdFrom.has_is_online())
                ssTo.online = sdFrom.is_online();
            if (sdFrom.has_type())
                ssTo.type = FromPbfSensorType(sdFrom.type());
            for (const PbfSensorValue &svFrom : sdFrom.data()) {
                if (!PPD_CHECKED(svFrom.has_attribute_id(), path))
                    return false;
                const ::google::protobuf::uint32 fromAttributeId = svFrom.attribute_id();
                // The id is a position in the values of the last complete record: with nine
                // values, 0 to 8 pass and 9 is refused before it can be used as an index.
                if (!PPD_CHECKED(fromAttributeId < static_cast< ::google::protobuf::uint32>(dilTo.size()), path)
                    || !PPD_CHECKED(svFrom.has_value(), path))
                    return false;
                dilTo[int(fromAttributeId)] = svFrom.value();
            }
        } else {
            if (!PPD_CHECKED(sdFrom.has_is_online(), path))
                return false;
            ssTo.online = sdFrom.is_online();
            if (!PPD_CHECKED(sdFrom.has_type(), path))
                return false;
            ssTo.type = FromPbfSensorType(sdFrom.type());
            // A complete record replaces the old values; appending without this would leave the
            // previous ones in front.
            dilTo.clear();
            for (const PbfSensorValue &svFrom : sdFrom.data()) {
                // Values of a complete record carry no id, as their order gives the position: the
                // first becomes value 0, the second value 1.
                if (!PPD_CHECKED(!svFrom.has_attribute_id(), path) || !PPD_CHECKED(svFrom.has_value(), path))
                    return false;
                dilTo.append(svFrom.value());
            }
            completeSensorData = true;
        }
        // Checks the merged state rather than the message, so it has to follow both branches.
        if (!PPD_CHECKED_AS(IsValidSensorState(ssTo), "ssTo.IsValid()", path))
            return false;
    }
    return true;
}

bool TPerPointDataIoJob::CopyCsvExportFiles(const QString &jobFolder, const QString &targetFolder)
{
    const SExportPaths source(jobFolder);
    if (!source.IsJobFolder())
        return false;
    // One existing file is enough to go on to the copies; just the absence of both counts as
    // nothing to copy.
    if (!QFileInfo::exists(source.setup) && !QFileInfo::exists(source.points))
        return true;
    QDir().mkpath(targetFolder);
    // Keeps the file name and changes the folder: "jobs/A/A_PPD_FullData.csv" with the target
    // "out" gives "out/A_PPD_FullData.csv", if ".csv" is the extension.
    const auto into = [&targetFolder](const QString &path) {
        return targetFolder + "/" + path.section(QLatin1Char('/'), -1);
    };
    // Both results are stored before they are combined, so a failed first copy does not keep the
    // second from being tried.
    const bool setupCopied = TFileSystemHelper::FileCopy(source.setup, into(source.setup), true);
    const bool pointsCopied = TFileSystemHelper::FileCopy(source.points, into(source.points), true);
    return setupCopied && pointsCopied;
}

bool TPerPointDataIoJob::RemoveCsvExportFiles(const QString &jobFolder)
{
    const SExportPaths paths(jobFolder);
    // Without a job name there is no export to remove, so this counts as success, whereas
    // exporting and copying report failure for such a folder.
    if (!paths.IsJobFolder())
        return true;
    // As with copying, the second file is removed even when the first could not be.
    const bool setupRemoved = RemoveIfExists(paths.setup);
    const bool pointsRemoved = RemoveIfExists(paths.points);
    return setupRemoved && pointsRemoved;
}

bool TPerPointDataIoJob::WriteCsv(const QString &text)
{
    // The pointers to the log and to the trouble codes are tested one by one, so either report is
    // made without the other.
    if (!ms_CsvExportFile.isOpen()) {
        if (UserLogAccessorPtr)
            UserLogAccessorPtr->Log(CsvLogCategory, CsvLogLevel, CsvLogCode, ms_CsvExportFile.fileName(),
                                    QStringLiteral("ERROR: TPerPointDataIoJob::WriteCsv() called with closed path file"));
        if (TroubleCodeManager)
            TroubleCodeManager->ReportTroubleCode(CsvLogCode, 0, QStringLiteral("E"),
                                                  QStringLiteral("WriteCsv() called with closed path file"));
        return false;
    }
    const QByteArray bytes = text.toUtf8();
    // Compares bytes, not characters, because they differ outside ASCII: "é" is one character but
    // two bytes. An empty text writes nothing and succeeds while the file is open.
    return ms_CsvExportFile.write(bytes) == bytes.size();
}

bool TPerPointDataIoJob::WriteCsvHeader()
{
    return WriteCsvGroups(HeaderGroups(ms_CurrentExportCsvData, ms_CurrentExportIniSetupData));
}

bool TPerPointDataIoJob::WriteCsvRow()
{
    return WriteCsvGroups(RowGroups(ms_CurrentExportCsvData));
}

bool TPerPointDataIoJob::WriteCsvLines(bool withHeader)
{
    // The header is written first so that it stands above its row. The row is written even if the
    // header failed, and the result is true only when both went well.
    const bool header = !withHeader || WriteCsvHeader();
    return WriteCsvRow() && header;
}

// Writes the decoded set-up as group/key pairs. List entries are numbered from 000 by position,
// and each count is stored beside them so that a reader knows how many groups to expect.
bool TPerPointDataIoJob::WriteIniSetup(QSettings &settings)
{
    const SJobPerPointDataInitialSetup &setup = ms_CurrentExportIniSetupData;
    // Only this set-up's keys: a group of an earlier one would stay otherwise.
    settings.clear();
    settings.setValue(QStringLiteral("Setup/DateTime"), setup.dateTime.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")));
    settings.setValue(QStringLiteral("Job/Notes"), setup.jobNotes);
    settings.setValue(QStringLiteral("UnitsList/SectionWidthUnits"), QStringLiteral("meters"));
    settings.setValue(QStringLiteral("UnitsList/HeadingUnits"), QStringLiteral("degrees"));
    settings.setValue(QStringLiteral("UnitsList/AltitudeUnits"), QStringLiteral("meters"));
    settings.setValue(QStringLiteral("UnitsList/SpeedUnits"), QStringLiteral("kilometersPerHour"));
    settings.setValue(QStringLiteral("UnitsList/DistanceUnits"), QStringLiteral("meters"));
    settings.setValue(QStringLiteral("UnitsList/GpsHrmsUnits"), QStringLiteral("meters"));

    settings.setValue(QStringLiteral("Products/Count"), setup.products.size());
    for (int i = 0; i < setup.products.size(); ++i) {
        const QString group = QStringLiteral("Product") + Suffix(i) + "/";
        settings.setValue(group + "ProductType", ProductTypeWord(setup.products[i].type));
        settings.setValue(group + "ProductName", setup.products[i].name);
        settings.setValue(group + "Units", UnitsWord(setup.products[i].units));
    }
    settings.setValue(QStringLiteral("Implement/Type"), ImplementWord(setup.implement.function));

    settings.setValue(QStringLiteral("Booms/Count"), setup.implement.booms.size());
    for (int b = 0; b < setup.implement.booms.size(); ++b) {
        const QString group = QStringLiteral("Boom") + Suffix(b) + "/";
        // The width is the sum of the boom's sections, not a value from the file: sections of 0.5,
        // 0.5 and 0.75 give 1.75, and a boom without sections gives 0.
        float boomWidth = 0.0f;
        const QVector<float> &sections = setup.implement.booms[b];
        for (int s = 0; s < sections.size(); ++s) {
            settings.setValue(group + "SectionWidth" + Suffix(s), double(sections[s]));
            boomWidth += sections[s];
        }
        settings.setValue(group + "BoomWidth", double(boomWidth));
    }

    settings.setValue(QStringLiteral("Tanks/Count"), setup.implement.tanks.size());
    for (int t = 0; t < setup.implement.tanks.size(); ++t) {
        const QString group = QStringLiteral("Tank") + Suffix(t) + "/";
        settings.setValue(group + "BoomIndex", setup.implement.tanks[t].boomId);
        settings.setValue(group + "ProductIndex", setup.implement.tanks[t].productId);
    }

    // A set-up holds exactly one sensor record, so the count and the group name are fixed, even
    // when that sensor has no items.
    settings.setValue(QStringLiteral("Sensors/Count"), 1);
    const QString sensor = QStringLiteral("Sensor_000/");
    settings.setValue(sensor + "Name", SensorWord(setup.sensorSetup.type));
    for (int i = 0; i < setup.sensorSetup.items.size(); ++i) {
        settings.setValue(sensor + "AttributeName" + Suffix(i), setup.sensorSetup.items[i].name);
        settings.setValue(sensor + "AttributeUnits" + Suffix(i), UnitsWord(setup.sensorSetup.items[i].units));
    }
    return true;
}
