// The page in a real browser for the tests: a static server for build-web/ on 127.0.0.1 and
// Debian's chromium (headless, WebGL 2 on SwiftShader) as a touch phone held sideways.
import http from "node:http";
import fs from "node:fs";
import path from "node:path";
import { execFileSync } from "node:child_process";
import puppeteer from "puppeteer-core";

const types = {
    ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm", ".json": "application/json",
    ".webmanifest": "application/manifest+json", ".png": "image/png", ".txt": "text/plain",
};

// Serves `root` (the page) and `extra` (files by name, e.g. input scripts); stop() ends it.
export function serve(root, extra = {}) {
    return new Promise((resolve) => {
        const server = http.createServer((req, res) => {
            const name = decodeURIComponent(new URL(req.url, "http://x").pathname).replace(/^\/+/, "") || "index.html";
            if (name in extra) {
                res.writeHead(200, { "Content-Type": "text/plain" });
                res.end(extra[name]);
                return;
            }
            const file = path.join(root, path.normalize(name));
            if (!file.startsWith(root) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
                res.writeHead(404);
                res.end();
                return;
            }
            res.writeHead(200, { "Content-Type": types[path.extname(file)] || "application/octet-stream" });
            fs.createReadStream(file).pipe(res);
        });
        server.listen(0, "127.0.0.1", () => {
            const sockets = new Set();
            server.on("connection", (s) => { sockets.add(s); s.on("close", () => sockets.delete(s)); });
            resolve({
                url: `http://127.0.0.1:${server.address().port}/`,
                stop: () => new Promise((done) => { sockets.forEach((s) => s.destroy()); server.close(done); }),
            });
        });
    });
}

// Chromium from SOLOPOOL_CHROMIUM or the PATH.
export function chromiumPath() {
    if (process.env.SOLOPOOL_CHROMIUM) return process.env.SOLOPOOL_CHROMIUM;
    for (const name of ["chromium", "chromium-browser", "google-chrome"]) {
        try {
            return execFileSync("which", [name], { encoding: "utf8" }).trim();
        } catch { /* not this one */ }
    }
    throw new Error("no chromium on the PATH (set SOLOPOOL_CHROMIUM)");
}

export async function launch(userDataDir) {
    const args = [
        "--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--ignore-gpu-blocklist",
        "--disable-background-networking", "--disable-component-update", "--disable-sync", "--no-first-run",
        "--disable-quic", "--disable-dev-shm-usage", "--disable-default-apps", "--autoplay-policy=user-gesture-required",
        "--disable-background-timer-throttling", "--disable-renderer-backgrounding",
    ];
    // Chromium refuses to start as root with its sandbox; a player's machine keeps it.
    if (process.getuid?.() === 0) args.push("--no-sandbox");
    return puppeteer.launch({ executablePath: chromiumPath(), headless: true, args, userDataDir, protocolTimeout: 600000, dumpio: !!process.env.SOLOPOOL_BROWSER_LOG });
}

// A page in the touch phone viewport, with the console's lines collected.
export async function phonePage(browser) {
    const page = await browser.newPage();
    await page.setViewport({ width: 800, height: 480, hasTouch: true, isMobile: true, isLandscape: true, deviceScaleFactor: 1 });
    const lines = [];
    page.on("console", (m) => lines.push(m.text()));
    page.on("pageerror", (e) => lines.push("pageerror: " + (process.env.SOLOPOOL_BROWSER_LOG ? e.stack : e.message)));
    return { page, lines };
}

// Waits until `test(lines)` holds, or fails with the last lines seen.
export async function waitFor(lines, test, what, seconds) {
    const end = Date.now() + seconds * 1000;
    while (Date.now() < end) {
        if (test(lines)) return;
        await new Promise((r) => setTimeout(r, 200));
    }
    throw new Error(`no ${what} within ${seconds} s; the page said:\n` + lines.slice(-25).join("\n"));
}

export const traceEvents = (lines) => lines.filter((l) => l.startsWith("trace ")).map((l) => l.slice(6));
