// Compares what `accessdb` reads from an Access file with what independent readers read:
// table names with mdb-tables, column names with mdb-schema, and every user table's rows
// (`accessdb export --format json`) with mdb-reader, value by value and type-aware.
// Usage: node compare-export.mjs ACCESSDB_TOOL FILE
// Exit codes: 0 agree, 1 disagree, 77 a reader is missing (1 instead when CI is set).
import { execFileSync } from "node:child_process";
import { readFileSync } from "node:fs";
import { dateText } from "./format.mjs";

const [tool, file] = process.argv.slice(2);
if (!tool || !file) {
  console.error("usage: node compare-export.mjs ACCESSDB_TOOL FILE");
  process.exit(2);
}

function unavailable(what) {
  console.error(`oracle unavailable: ${what}`);
  process.exit(process.env.CI ? 1 : 77);
}

let MDBReader;
try {
  MDBReader = (await import("mdb-reader")).default;
} catch {
  unavailable("the mdb-reader package (run npm ci in tools/oracle)");
}

function run(command, args) {
  try {
    return execFileSync(command, args, { encoding: "utf8", maxBuffer: 1 << 30, stdio: ["ignore", "pipe", "pipe"] });
  } catch (error) {
    if (error.code === "ENOENT") unavailable(command);
    throw new Error(`${command} ${args.join(" ")} failed: ${error.stderr || error.message}`);
  }
}

const failures = [];
const fail = (message) => failures.push(message);

// The forms of a value that both readers must agree on, by mdb-reader's column type.
function canonical(value, type) {
  if (value === null || value === undefined) return null;
  if (value instanceof Date) return dateText(value);
  if (value instanceof Uint8Array) return Buffer.from(value).toString("hex").toUpperCase();
  switch (type) {
    case "float":
      return Number(value).toPrecision(6);
    case "double":
      return Number(value).toPrecision(14);
    case "currency":
    case "numeric": {
      let text = String(value);
      if (text.includes(".")) text = text.replace(/0+$/, "").replace(/\.$/, "");
      return text === "-0" ? "0" : text;
    }
    case "repid":
      return String(value).replace(/[{}]/g, "").toUpperCase();
    case "bigint":
    case "byte":
    case "integer":
    case "long":
      return String(value);
    case "complex":
    case "datetimextended":
      return "(not compared)";
    default:
      return value;
  }
}

// Columns that accessdb notes as not declarable (complex, calculated) are ones mdb-reader does
// not decode either; their values are not compared.
function rowKeys(rows, columns, skipped) {
  return rows
    .map((row) => JSON.stringify(columns.map((c) => (skipped.has(c.name) ? "(not compared)" : canonical(row[c.name], c.type)))))
    .sort();
}

const clip = (v) => { const t = JSON.stringify(v) ?? "(none)"; return t.length > 80 ? `${t.slice(0, 77)}...` : t; };

// The columns in which two canonical rows differ, each value clipped to stay readable.
function describeDifference(ourKey, theirKey, columns) {
  const ours = ourKey ? JSON.parse(ourKey) : [];
  const theirs = theirKey ? JSON.parse(theirKey) : [];
  return columns
    .map((c, i) => (JSON.stringify(ours[i]) === JSON.stringify(theirs[i]) ? null :
      `  ${c.name} (${c.type}): accessdb ${clip(ours[i])}, mdb-reader ${clip(theirs[i])}`))
    .filter(Boolean)
    .join("\n");
}

const ours = run(tool, ["tables", file]).split("\n").filter(Boolean);
const mdbTables = run("mdb-tables", ["-1", file]).split("\n").filter(Boolean);
if (JSON.stringify([...ours].sort()) !== JSON.stringify([...mdbTables].sort()))
  fail(`tables differ: accessdb ${JSON.stringify(ours)}, mdb-tables ${JSON.stringify(mdbTables)}`);

const reader = new MDBReader(readFileSync(file));
for (const name of reader.getTableNames()) {
  const table = reader.getTable(name);
  const columns = table.getColumns();
  const schema = run("mdb-schema", ["-T", name, file, "access"]);
  const schemaColumns = [...schema.matchAll(/^\t\[(.*?)\]/gm)].map((m) => m[1]);
  const ourRows = JSON.parse(run(tool, ["export", file, name, "--format", "json"]));
  const ourSchema = run(tool, ["schema", file, name]);
  const ourColumns = [...ourSchema.matchAll(/^ {2}\[(.*?)\]|^-- column \[(.*?)\]/gm)].map((m) => m[1] ?? m[2]);
  if (JSON.stringify([...ourColumns].sort()) !== JSON.stringify([...schemaColumns].sort()))
    fail(`${name}: columns differ: accessdb ${JSON.stringify(ourColumns)}, mdb-schema ${JSON.stringify(schemaColumns)}`);
  if (ourRows.length && JSON.stringify(Object.keys(ourRows[0])) !== JSON.stringify(columns.map((c) => c.name)))
    fail(`${name}: column order differs: ${JSON.stringify(Object.keys(ourRows[0]))}`);
  let theirRows;
  try {
    theirRows = table.getData();
  } catch (error) {
    console.log(`${name}: mdb-reader cannot read the rows (${error.message}); rows not compared`);
    continue;
  }
  const skipped = new Set([...ourSchema.matchAll(/^-- column \[(.*?)\]/gm)].map((m) => m[1]));
  const a = rowKeys(ourRows, columns, skipped);
  const b = rowKeys(theirRows, columns, skipped);
  if (a.length !== b.length) fail(`${name}: ${a.length} rows, mdb-reader ${b.length}`);
  let shown = 0;
  for (let i = 0; i < Math.max(a.length, b.length) && shown < 5; ++i) {
    if (a[i] !== b[i]) {
      fail(`${name}: row differs:\n${describeDifference(a[i], b[i], columns)}`);
      ++shown;
    }
  }
  console.log(`${name}: ${ourRows.length} rows, ${columns.length} columns compared`);
}

if (failures.length) {
  console.error(`${file}:\n${failures.join("\n")}`);
  process.exit(1);
}
