// The page's server (app/web/serve.mjs) on a folder made here: each file sent as the build
// compressed it when the request allows, else as it is; the right types and cache headers; HEAD;
// a 404 for what is missing and for anything outside the folder, however it is asked for.
// Usage: node serve.mjs
import assert from "node:assert/strict";
import { request } from "node:http";
import { mkdtemp, mkdir, rm, symlink, utimes, writeFile } from "node:fs/promises";
import { tmpdir } from "node:os";
import path from "node:path";
import { brotliCompressSync, brotliDecompressSync, gunzipSync, gzipSync } from "node:zlib";
import { serveFolder, accepted } from "../../app/web/serve.mjs";

// A raw request (no client-side path clean-up, so ".." reaches the server as written).
function get(base, target, { method = "GET", headers = {} } = {}) {
  const { hostname, port } = new URL(base);
  return new Promise((ok, fail) => {
    const req = request({ hostname, port, path: target, method, headers }, (res) => {
      const chunks = [];
      res.on("data", (c) => chunks.push(c));
      res.on("end", () => ok({ status: res.statusCode, headers: res.headers, body: Buffer.concat(chunks) }));
    });
    req.on("error", fail);
    req.end();
  });
}

const top = await mkdtemp(path.join(tmpdir(), "drakefeast-serve-"));
const web = path.join(top, "web"), outside = path.join(top, "outside"), scripts = path.join(top, "scripts");
const page = "<!doctype html><title>page</title>".repeat(20);
const wasm = Buffer.from("\0asm".repeat(500));
let server;
try {
  for (const dir of [web, outside, scripts, path.join(web, "bare")]) await mkdir(dir, { recursive: true });
  await writeFile(path.join(web, "index.html"), page);
  await writeFile(path.join(web, "index.html.br"), brotliCompressSync(page));
  await writeFile(path.join(web, "index.html.gz"), gzipSync(page));
  await writeFile(path.join(web, "drakefeast.wasm"), wasm);
  await writeFile(path.join(web, "drakefeast.wasm.gz"), gzipSync(wasm));
  await writeFile(path.join(web, "bare", "index.html"), "bare");
  for (const [name, text] of [["drakefeast.js", "js"], ["sw.js", "sw"], ["manifest.webmanifest", "{}"], ["icon.png", "png"],
                              ["drakefeast.data", "data"]])
    await writeFile(path.join(web, name), text);
  // A compressed copy older than its file was left by an earlier build: never sent.
  await writeFile(path.join(web, "drakefeast.js.br"), brotliCompressSync("old js"));
  const old = new Date(Date.now() - 3600e3);
  await utimes(path.join(web, "drakefeast.js.br"), old, old);
  await writeFile(path.join(web, "level.script"), "a script in the page's folder");
  await writeFile(path.join(scripts, "level.script"), "tap 1 2");
  await writeFile(path.join(outside, "secret.txt"), "secret");
  await symlink(path.join(outside, "secret.txt"), path.join(web, "link.txt"));
  await symlink(outside, path.join(web, "linkdir"));
  await symlink(path.join(web, "icon.png"), path.join(web, "inner.png"));

  ({ server } = await serveFolder(web, { also: { ".script": scripts } }));
  const base = `http://127.0.0.1:${server.address().port}/`;
  assert.equal(server.address().address, "127.0.0.1", "the server listens on 127.0.0.1 only");

  // Which coding each Accept-Encoding gets, and the bytes that come back decoded.
  const decode = { br: brotliDecompressSync, gzip: gunzipSync, plain: (b) => b };
  const codings = [
    ["/", "gzip, deflate, br", "br", page],
    ["/index.html", "gzip, deflate, br", "br", page],
    ["/index.html", "gzip", "gzip", page],
    ["/index.html", "br;q=0, gzip;q=0.5", "gzip", page],
    ["/index.html", "*", "br", page],
    ["/index.html", "*, br;q=0", "gzip", page],
    ["/index.html", "identity", "plain", page],
    ["/index.html", "", "plain", page],
    ["/drakefeast.wasm", "br, gzip", "gzip", wasm],  // no .br of it: the .gz
    ["/drakefeast.js", "br", "plain", "js"],         // its .br is stale
  ];
  for (const [target, accept, want, body] of codings) {
    const r = await get(base, target, { headers: accept ? { "accept-encoding": accept } : {} });
    const what = `${target} with Accept-Encoding "${accept}"`;
    assert.equal(r.status, 200, what);
    assert.equal(r.headers["content-encoding"] ?? "plain", want, `${what}: the coding`);
    assert.equal(r.headers.vary, "Accept-Encoding", `${what}: Vary`);
    assert.equal(Number(r.headers["content-length"]), r.body.length, `${what}: Content-Length`);
    assert.equal(decode[want](r.body).toString("latin1"), Buffer.from(body).toString("latin1"), `${what}: the bytes`);
  }
  assert.deepEqual(accepted("gzip;q=0.8, br;q=0.9"), ["br", "gzip"]);

  // The types a browser insists on, and the page and its service worker revalidated each time.
  const types = [["/index.html", "text/html; charset=utf-8"], ["/drakefeast.js", "text/javascript; charset=utf-8"],
                 ["/drakefeast.wasm", "application/wasm"], ["/drakefeast.data", "application/octet-stream"],
                 ["/manifest.webmanifest", "application/manifest+json"], ["/icon.png", "image/png"],
                 ["/sw.js", "text/javascript; charset=utf-8"], ["/inner.png", "image/png"]];
  for (const [target, type] of types) {
    const r = await get(base, target, { headers: { "accept-encoding": "br" } });
    assert.equal(r.status, 200, target);
    assert.equal(r.headers["content-type"], type, `${target}: Content-Type`);
    assert.match(r.headers["cache-control"], /no-cache/, `${target}: Cache-Control`);
    assert.equal(r.headers["x-content-type-options"], "nosniff", target);
  }

  // HEAD: the headers GET sends, no body.
  const head = await get(base, "/index.html", { method: "HEAD", headers: { "accept-encoding": "br" } });
  const full = await get(base, "/index.html", { headers: { "accept-encoding": "br" } });
  assert.equal(head.status, 200);
  assert.equal(head.body.length, 0, "HEAD sends no body");
  for (const name of ["content-type", "content-encoding", "content-length", "etag", "vary"])
    assert.equal(head.headers[name], full.headers[name], `HEAD's ${name}`);

  // A page the browser holds already: 304 with its ETag, which names the coding too.
  const again = await get(base, "/index.html", { headers: { "accept-encoding": "br", "if-none-match": full.headers.etag } });
  assert.equal(again.status, 304);
  assert.equal(again.body.length, 0);
  const gzipped = await get(base, "/index.html", { headers: { "accept-encoding": "gzip", "if-none-match": full.headers.etag } });
  assert.equal(gzipped.status, 200, "a brotli ETag does not stand for the gzip bytes");

  // The scripts come from their own folder; a folder gives its index.html.
  assert.equal((await get(base, "/level.script")).body.toString(), "tap 1 2");
  assert.equal((await get(base, "/bare/")).body.toString(), "bare");

  // Nothing outside the folder, nor anything missing: 404s, never the file.
  const secret = path.join(outside, "secret.txt");
  const refused = ["/missing.js", "/../outside/secret.txt", "/..%2foutside%2fsecret.txt", "/%2e%2e/outside/secret.txt",
                   "/bare/..%2F..%2Foutside/secret.txt", "/..\\outside\\secret.txt", "/..%5coutside%5csecret.txt",
                   secret, "/" + encodeURIComponent(secret), "//" + secret, "/link.txt", "/linkdir/secret.txt",
                   "/index.html%00.png", "/%E0%A4%A", "/../scripts/level.script"];
  for (const target of refused) {
    for (const method of ["GET", "HEAD"]) {
      const r = await get(base, target, { method, headers: { "accept-encoding": "br, gzip" } });
      assert.equal(r.status, 404, `${method} ${target}: status`);
      assert.ok(!r.body.toString().includes("secret"), `${method} ${target} sent the file outside`);
    }
  }
  assert.equal((await get(base, "/index.html", { method: "POST" })).status, 405);

  // Without compression (a plain static host) the same page, as it is.
  server.close();
  ({ server } = await serveFolder(web, { compress: false }));
  const plain = await get(base.replace(/:\d+/, `:${server.address().port}`), "/index.html", { headers: { "accept-encoding": "br" } });
  assert.equal(plain.headers["content-encoding"], undefined);
  assert.equal(plain.body.toString(), page);
  console.log(`serve: ${codings.length} codings, ${types.length} types, HEAD, 304 and ${refused.length} refused paths as they should be`);
} finally {
  server?.close();
  await rm(top, { recursive: true, force: true });
}
