// Reads a task-data folder (TASKDATA.XML with its binary and external files) as another
// farm office would, with the isoxml package, and prints what it found as one JSON object:
//   node read-task-data.js FOLDER
// { warnings, tasks: [{ id, designator, status, customer, farm, partfield,
//   totals: { "<DDI hex>": value }, timeLogs: [{ file, records, positions, valueKeys,
//   lastValues, errors }] }] }
'use strict';

const fs = require('fs');
const path = require('path');
const JSZip = require('jszip');
const { ISOXMLManager, TAGS } = require('isoxml');

function designatorOf(reference, key) {
  const entity = reference && reference.entity;
  return entity ? entity.attributes[key] : undefined;
}

async function main() {
  const folder = process.argv[2];
  const zip = new JSZip();
  for (const name of fs.readdirSync(folder)) {
    const file = path.join(folder, name);
    if (fs.statSync(file).isFile())
      zip.file(`TASKDATA/${name}`, fs.readFileSync(file));
  }
  const manager = new ISOXMLManager();
  await manager.parseISOXMLFile(await zip.generateAsync({ type: 'uint8array' }), 'application/zip');
  const tasks = manager.getEntitiesOfTag(TAGS.Task).map(task => {
    const a = task.attributes;
    const totals = {};
    for (const time of a.Time || []) {
      for (const value of time.attributes.DataLogValue || [])
        totals[value.attributes.ProcessDataDDI] = value.attributes.ProcessDataValue;
    }
    const timeLogs = (a.TimeLog || []).map(log => {
      const info = log.parseBinaryFile ? log.parseBinaryFile() : { timeLogs: [], valuesInfo: [] };
      const records = info.timeLogs || [];
      const lastValues = {};
      for (const record of records)
        Object.assign(lastValues, record.values);
      return {
        file: log.attributes.Filename,
        records: records.length,
        positions: records.filter(record => record.isValidPosition).length,
        valueKeys: (info.valuesInfo || []).map(value => value.valueKey),
        lastValues,
        errors: log.parsingErrors || [],
      };
    });
    return {
      id: manager.getReferenceByEntity(task).xmlId,
      designator: a.TaskDesignator,
      status: a.TaskStatus,
      customer: designatorOf(a.CustomerIdRef, 'CustomerLastName'),
      farm: designatorOf(a.FarmIdRef, 'FarmDesignator'),
      partfield: designatorOf(a.PartfieldIdRef, 'PartfieldDesignator'),
      totals,
      timeLogs,
    };
  });
  process.stdout.write(JSON.stringify({ warnings: manager.getWarnings(), tasks }) + '\n');
}

main().catch(error => {
  process.stderr.write(`read-task-data: ${error.stack || error}\n`);
  process.exit(1);
});
