// The whole screen tour (tools/render-screens' key scripts) on the web page
// and on the scripted display: differing pixels per screen. Keys are typed
// on the page once the program waits for them and held back natively until
// a blocking read takes them; the screens whose scripts time a key by a
// count of polls (a run paused after N polls) cannot be typed and are listed
// apart.
//   node bench/web/tour_diff.mjs BUILD BUILD-WEB/web [OUT.tsv [NAME-REGEX]]
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import * as h from "../../tests/web/harness.mjs";

const [build, webDir, outFile] = process.argv.slice(2, 5).map((p) => p && path.resolve(p));
const only = new RegExp(process.argv[5] || "");
if (!build || !webDir)
  throw new Error("usage: tour_diff.mjs BUILD WEB_DIR [OUT.tsv]");
const root = path.resolve(path.dirname(new URL(import.meta.url).pathname), "../..");

// The tour's scripts, taken from render-screens itself: a stand-in program
// records each call.
const fake = fs.mkdtempSync(path.join(os.tmpdir(), "odelab-tour-"));
fs.symlinkSync(path.join(build, "data"), path.join(fake, "data"));
const log = path.join(fake, "calls");
fs.writeFileSync(path.join(fake, "odelab"), `#!/bin/sh
while [ $# -gt 0 ]; do
  case "$1" in --data) d=$2; shift;; --keys) k=$2; shift;; --out) o=$2; shift;; esac; shift
done
printf '%s\\t%s\\t%s\\n' "$(basename "$o" .png)" "$d" "$k" >> "${log}"
`, { mode: 0o755 });
execFileSync(path.join(root, "tools/render-screens"), [path.relative(root, fake), path.join(fake, "out")],
  { cwd: root });
const shots = fs.readFileSync(log, "utf8").trim().split("\n").map((line) => {
  const [name, data, keys] = line.split("\t");
  return { name, mono: name.endsWith("-mono"), tokens: keys.split(" ").filter(Boolean) };
});

const server = await h.serve(webDir);
const browser = await h.launch();
const problems = [];
const rows = [];
let total = 0;
for (const s of shots.filter((shot) => only.test(shot.name))) {
  const timed = s.tokens.filter((t) => t.startsWith("poll:") && Number(t.slice(5)) < 1e8);
  if (timed.length) {
    rows.push([s.name, "timed by polls: not typed"]);
    continue;
  }
  const tokens = s.tokens.filter((t) => !t.startsWith("poll:"));
  const page = await h.openPage(browser, server.url + (s.mono ? "?mono&pace=0" : "?pace=0"),
    problems);
  try {
    await h.typeKeys(page, tokens, 180000);
  } catch (e) {
    // The program computes on after the last key (it would on the scripted
    // display too, until its poll limit).
    rows.push([s.name, "no key wait after the script"]);
    console.error(s.name + ": no key wait after the script");
    await page.close();
    continue;
  }
  const web = await h.canvasColours(page);
  await page.close();
  const native = h.nativeColours(path.join(build, "odelab"),
    path.join(build, s.mono ? "data-mono" : "data"), tokens);
  const diff = h.compare(web, native);
  total += diff.count;
  rows.push([s.name, String(diff.count), diff.first || ""]);
  console.error(s.name + ": " + diff.count);
}
await browser.close();
await server.close();
fs.rmSync(fake, { recursive: true, force: true });
const text = rows.map((r) => r.join("\t")).join("\n") + `\ntotal\t${total}\nproblems\t${problems.length}\n`;
if (outFile)
  fs.writeFileSync(outFile, text);
process.stdout.write(text);
