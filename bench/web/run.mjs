// Unpaced steps per second of each method on equation 4 in Chromium, and
// the memory of the web page after the experiment on equation 4 with every
// method.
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
if (problems.length)
  console.log("problems:", problems);
await browser.close();
await server.close();
