/*
 * Edits the job's crop record as six text rows. The constructor builds the rows in ERow order,
 * Restore refreshes them from the job information and Store writes them back, so ERow is the index
 * that ties the three together. The job information is used under its own lock: a read lock for
 * copying out, a write lock for storing. Without a job information object the rows start empty and
 * Store does nothing.
 */
#include "TJobCropSummary.h"

#include "JobSummaryRows.h"
#include "TInformation.h"
#include "TJobInfo.h"

#include <QReadLocker>
#include <QWriteLocker>

namespace {

// The rows in the order they are shown.
enum ERow
{
    CropNameRow,
    CropVarietyRow,
    GrowthStageRow,
    SoilTypeRow,
    SoilConditionsRow,
    ApplicationMethodRow,
};

// Both lookups use value(), which gives a null property or an empty string for an index outside
// the list, so a missing row reads as empty text.
QString RowText(const TPropertyBlock &block, int row)
{
    const TEditProperty *property = block.Properties().value(row);
    return property ? property->Texts.value(0) : QString();
}

} // namespace

TJobCropSummary::TJobCropSummary(QObject *parent)
    : TSummary(parent)
{
    SetName(tr("Crop"), QStringLiteral("Crop"));
    SetDescription(tr("Record the crop details."));
    QString texts[6];
    if (JobInfoPtr) {
        // The texts are copied inside this block so that the lock is released before the rows are
        // built.
        const QReadLocker locker(&JobInfoPtr->GetLock());
        texts[CropNameRow] = JobInfoPtr->GetCropName();
        texts[CropVarietyRow] = JobInfoPtr->GetCropVariety();
        texts[GrowthStageRow] = JobInfoPtr->GetGrowthStage();
        texts[SoilTypeRow] = JobInfoPtr->GetSoilType();
        texts[SoilConditionsRow] = JobInfoPtr->GetSoilConditions();
        texts[ApplicationMethodRow] = JobInfoPtr->GetApplicationMethod();
    }
    using JobSummaryRows::TextRow;
    // The calls must follow ERow: the third row added has index 2, GrowthStageRow, and Restore and
    // Store find it by that index alone.
    AddProperty(TextRow(tr("Crop Name"), QStringLiteral("Crop Name"), 0, 32767, texts[CropNameRow]));
    AddProperty(TextRow(tr("Crop Variety"), QStringLiteral("Crop Variety"), 0, 32767, texts[CropVarietyRow]));
    AddProperty(TextRow(tr("Growth Stage"), QStringLiteral("Growth Stage"), 1, 32767, texts[GrowthStageRow]));
    AddProperty(TextRow(tr("Soil Type"), QStringLiteral("Soil Type"), 0, 32767, texts[SoilTypeRow]));
    // The label is translated with its trailing blank, as the translations hold it.
    AddProperty(TextRow(tr("Soil Conditions "), QStringLiteral("Soil Conditions"), 0, 32767,
                        texts[SoilConditionsRow]));
    AddProperty(TextRow(tr("Application Method"), QStringLiteral("Application Method"), 0, 32767,
                        texts[ApplicationMethodRow]));
}

void TJobCropSummary::Restore()
{
    if (JobInfoPtr) {
        const QReadLocker locker(&JobInfoPtr->GetLock());
        const QList<TEditProperty *> &rows = Properties();
        rows[CropNameRow]->SetText(JobInfoPtr->GetCropName());
        rows[CropVarietyRow]->SetText(JobInfoPtr->GetCropVariety());
        rows[ApplicationMethodRow]->SetText(JobInfoPtr->GetApplicationMethod());
        rows[GrowthStageRow]->SetText(JobInfoPtr->GetGrowthStage());
        rows[SoilTypeRow]->SetText(JobInfoPtr->GetSoilType());
        rows[SoilConditionsRow]->SetText(JobInfoPtr->GetSoilConditions());
    }
    // The read lock ended with the block above, so the base class runs without it.
    TSummary::Restore();
}

void TJobCropSummary::Store()
{
    if (!JobInfoPtr)
        return;
    const QWriteLocker locker(&JobInfoPtr->GetLock());
    JobInfoPtr->SetCropName(RowText(*this, CropNameRow));
    JobInfoPtr->SetCropVariety(RowText(*this, CropVarietyRow));
    JobInfoPtr->SetApplicationMethod(RowText(*this, ApplicationMethodRow));
    JobInfoPtr->SetGrowthStage(RowText(*this, GrowthStageRow));
    JobInfoPtr->SetSoilType(RowText(*this, SoilTypeRow));
    JobInfoPtr->SetSoilConditions(RowText(*this, SoilConditionsRow));
}
