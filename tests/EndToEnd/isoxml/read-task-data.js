// Reads a task-data folder (TASKDATA.XML with its binary and external files) as another
// farm office would, with the isoxml package, and prints what it found as one JSON object:
//   node read-task-data.js FOLDER
// { warnings, tasks: [{ id, designator, status, customer, farm, partfield,
//   totals: { "<DDI hex>": value }, stamps, timeLogs: [{ file, records, positions, valueKeys,
//   lastValues, values, errors }] }], devices }
// where each of a time log's values tells how the device that logged it describes it
// (values: [{ key, processData, unit, scale, offset, decimals }]) and devices lists each
// device with the counts of its parts ({ designator, elements, processData, properties,
// presentations }), and stamps lists every moment the task carries (its times' starts and
// stops, its allocations' stamps, its time logs' first and last records) as
// { what, at } with at in "YYYY-MM-DDTHH:MM:SS", the task data's moments as written.
'use strict';

// Task data's moments carry no zone: read and written in UTC they stay as written.
process.env.TZ = 'UTC';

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
    const stamps = [];
    const stamp = (what, moment) => {
      if (moment !== undefined && moment !== null && moment !== '')
        stamps.push({ what, at: new Date(moment).toISOString().slice(0, 19) });
    };
    for (const time of a.Time || []) {
      stamp('time start', time.attributes.Start);
      stamp('time stop', time.attributes.Stop);
    }
    for (const allocation of [...(a.DeviceAllocation || []), ...(a.ProductAllocation || [])]) {
      for (const allocationStamp of allocation.attributes.AllocationStamp || [])
        stamp(`${allocation.tag || 'allocation'} stamp`, allocationStamp.attributes.Start);
    }
    const timeLogs = (a.TimeLog || []).map(log => {
      const info = log.parseBinaryFile ? log.parseBinaryFile() : { timeLogs: [], valuesInfo: [] };
      const records = info.timeLogs || [];
      if (records.length > 0) {
        stamp('first record', records[0].time);
        stamp('last record', records[records.length - 1].time);
      }
      const lastValues = {};
      for (const record of records)
        Object.assign(lastValues, record.values);
      const values = (info.valuesInfo || []).map(value => {
        const element = manager.getEntityByXmlId(value.deviceElementId);
        const data = element && element.getDataProcess ? element.getDataProcess(value.DDIString) : null;
        return {
          key: value.valueKey,
          processData: data ? data.attributes.DeviceProcessDataDesignator || '' : null,
          unit: value.unit,
          scale: value.scale,
          offset: value.offset,
          decimals: value.numberOfDecimals,
        };
      });
      return {
        file: log.attributes.Filename,
        records: records.length,
        positions: records.filter(record => record.isValidPosition).length,
        valueKeys: (info.valuesInfo || []).map(value => value.valueKey),
        lastValues,
        values,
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
      stamps,
      timeLogs,
    };
  });
  const devices = manager.getEntitiesOfTag(TAGS.Device).map(device => {
    const a = device.attributes;
    return {
      designator: a.DeviceDesignator,
      elements: (a.DeviceElement || []).length,
      processData: (a.DeviceProcessData || []).length,
      properties: (a.DeviceProperty || []).length,
      presentations: (a.DeviceValuePresentation || []).length,
    };
  });
  process.stdout.write(JSON.stringify({ warnings: manager.getWarnings(), tasks, devices }) + '\n');
}

main().catch(error => {
  process.stderr.write(`read-task-data: ${error.stack || error}\n`);
  process.exit(1);
});
