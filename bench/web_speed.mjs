// The web build's speed in a real browser (headless chromium, WebGL 2 on SwiftShader, which
// draws on the CPU): the time to the first frame drawn, and the frame rate of the table scene.
//   node bench/web_speed.mjs [FRAMES]       (after scripts/web.sh and npm ci in tests/web)
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { serve, launch, phonePage } from "../tests/web/browser.js";

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "..");
const frames = Number(process.argv[2] || 600);
const server = await serve(path.resolve(process.env.SOLOPOOL_WEB_BUILD || path.join(root, "build-web")));
const profile = fs.mkdtempSync(path.join(os.tmpdir(), "solopool-bench-"));
const browser = await launch(profile);
try {
    for (const scene of ["MenuScene", "GameScene"]) {
        const { page, lines } = await phonePage(browser);
        let firstDrawn = 0;
        page.on("console", (m) => { if (!firstDrawn && m.text().startsWith("start-up:")) firstDrawn = Date.now(); });
        const asked = Date.now();
        await page.goto(server.url + `index.html?scene=${scene}&seed=4&ads=off&frames=${frames}`);
        await page.waitForFunction(() => window.solopoolExitCode !== undefined, { timeout: 900000, polling: 50 });
        const ended = Date.now();
        const startup = lines.find((l) => l.startsWith("start-up:")) || "";
        const window = Number((startup.match(/(\d+) ms from asking/) || [])[1]);
        // The frames after the first, over the time they took.
        const rate = (frames - 1) / ((ended - firstDrawn) / 1000);
        console.log(`${scene}: first frame ${firstDrawn - asked} ms after the address was opened ` +
            `(${window} ms from asking for the window); then ${rate.toFixed(1)} frames a second over ${frames} frames`);
        await page.close();
    }
} finally {
    await browser.close();
    await server.stop();
    fs.rmSync(profile, { recursive: true, force: true });
}
