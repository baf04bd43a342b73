// Prints a table of an Access file as JSON in the layout of `accessdb export --format json`,
// read by the independent mdb-reader package. Usage: node mdb-json.mjs FILE [TABLE]
// Without TABLE it prints the user table names, one a line.
import { readFileSync } from "node:fs";
import MDBReader from "mdb-reader";
import { dateText } from "./format.mjs";

const [file, table] = process.argv.slice(2);
const reader = new MDBReader(readFileSync(file));

if (!table) {
  for (const name of reader.getTableNames()) console.log(name);
  process.exit(0);
}

function value(v, type) {
  if (v === null || v === undefined) return null;
  if (v instanceof Date) return dateText(v);
  if (Buffer.isBuffer(v) || v instanceof Uint8Array) return Buffer.from(v).toString("hex").toUpperCase();
  if (type === "currency" || type === "numeric" || type === "bigint") return String(v);
  return v;
}

const t = reader.getTable(table);
const columns = t.getColumns();
const rows = t.getData().map((row) => {
  const out = {};
  for (const c of columns) out[c.name] = value(row[c.name], c.type);
  return out;
});
console.log(JSON.stringify({ columns: columns.map((c) => ({ name: c.name, type: c.type })), rows }));
