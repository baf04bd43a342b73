// Text forms shared by the oracle scripts, matching `accessdb export --format json`.

const pad = (n, w = 2) => String(n).padStart(w, "0");

/** A Date/Time as "yyyy-mm-dd hh:nn:ss", with ".fff" when there are milliseconds. */
export function dateText(d) {
  const text = `${d.getUTCFullYear()}-${pad(d.getUTCMonth() + 1)}-${pad(d.getUTCDate())} ` +
    `${pad(d.getUTCHours())}:${pad(d.getUTCMinutes())}:${pad(d.getUTCSeconds())}`;
  const ms = d.getUTCMilliseconds();
  return ms ? `${text}.${pad(ms, 3)}` : text;
}
