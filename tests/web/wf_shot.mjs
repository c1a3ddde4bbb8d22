import * as h from "/work/wt-webform/tests/web/harness.mjs";
const server = await h.serve("/work/wt-webform/build-web/web");
const browser = await h.launch();
for (const [dev, name, lang] of [[h.PHONE, "phone", "en-GB"], [h.DESKTOP, "desktop", "ru-RU"]]) {
  const page = await h.openPage(browser, server.url + "?lab=labs/limit_cycle.toml", [], dev, lang);
  await h.typeKeys(page, ["x", "Down", "Down", "Enter", "Enter"]);
  await page.evaluate(() => document.getElementById("side").scrollTo(0, 0));
  await page.screenshot({ path: `/tmp/wf_${name}3.png`, clip: { x: 0, y: dev === h.PHONE ? 250 : 0, width: dev.viewport.width, height: 300 } });
}
await browser.close(); await server.close();
