// Unpaced steps per second of each method on equation 4 in Chromium, the
// memory of the web page after the experiment on equation 4 with every
// method, and the accuracy view's redraw (PgDn: the runs again at half the
// step, and the view drawn) on the catalogue's slowest equations. Target
// of the redraw: under 200 ms.
//   node bench/web/run.mjs BUILD-WEB
import path from "node:path";
import * as h from "../../tests/web/harness.mjs";

const buildWeb = path.resolve(process.argv[2] || "build-web");
const server = await h.serve(buildWeb);
const browser = await h.launch();

const bench = await browser.newPage();
const done = new Promise((resolve) => {
  bench.on("console", (m) => {
    if (/^method /.test(m.text()))
      console.log(m.text());
    if (m.text() === "done")
      resolve();
  });
});
await bench.goto(server.url + "bench/");
await done;
await bench.close();

const problems = [];
const page = await h.openPage(browser, server.url + "web/", problems);
await h.typeKeys(page, [...h.equation(4), ...h.allRuns]);
const cdp = await page.context().newCDPSession(page);
await cdp.send("HeapProfiler.collectGarbage");
await cdp.send("Performance.enable");
const { metrics } = await cdp.send("Performance.getMetrics");
const metric = (name) => metrics.find((m) => m.name === name)?.value ?? 0;
const wasm = await page.evaluate(() => window.odelab.program.HEAP8.byteLength);
const mb = (b) => (b / 1048576).toFixed(1) + " MB";
console.log(`page memory: WebAssembly ${mb(wasm)}, JavaScript heap ${mb(metric("JSHeapUsedSize"))}`
  + ` of ${mb(metric("JSHeapTotalSize"))}, ${metric("Nodes")} DOM nodes`);
for (const eq of [3, 5, 7]) {
  await page.reload();
  await h.waitIdle(page);
  await h.typeKeys(page, [...h.equation(eq), "F2"]);
  const times = [];
  for (const key of ["PgDn", "PgUp", "PgDn", "PgUp"]) {
    const start = performance.now();
    await h.typeKeys(page, [key]);
    times.push(performance.now() - start);
  }
  times.sort((a, b) => a - b);
  console.log(`accuracy view redraw, equation ${eq}: ${times[0].toFixed(0)}-${times[3].toFixed(0)} ms`);
}
if (problems.length)
  console.log("problems:", problems);
await browser.close();
await server.close();
