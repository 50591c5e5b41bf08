// The browser build's own server: a folder on 127.0.0.1, each file sent as the build compressed it
// (name.br, name.gz beside it) when the browser accepts that, else as it is. Node only, no packages.
// Usage: node app/web/serve.mjs FOLDER [PORT]   (PORT 0 picks a free one; it prints the address)
import { createServer } from "node:http";
import { createReadStream } from "node:fs";
import { realpath, stat } from "node:fs/promises";
import path from "node:path";
import { fileURLToPath } from "node:url";

export const TYPES = {
  ".html": "text/html; charset=utf-8", ".js": "text/javascript; charset=utf-8", ".mjs": "text/javascript; charset=utf-8",
  ".css": "text/css; charset=utf-8", ".json": "application/json", ".webmanifest": "application/manifest+json",
  ".wasm": "application/wasm", ".data": "application/octet-stream", ".png": "image/png", ".svg": "image/svg+xml",
  ".ico": "image/x-icon", ".webp": "image/webp", ".ogg": "audio/ogg", ".wav": "audio/wav", ".txt": "text/plain; charset=utf-8",
  ".script": "text/plain; charset=utf-8",
};

// The build's compressed copies, best first.
const ENCODINGS = [["br", ".br"], ["gzip", ".gz"]];

// The codings an Accept-Encoding header allows ("br;q=0" refuses br; "*" allows what is not named).
export function accepted(header) {
  const q = new Map();
  for (const part of (header || "").split(",")) {
    const [name, ...params] = part.trim().toLowerCase().split(";");
    if (!name) continue;
    const p = params.map((s) => s.trim()).find((s) => s.startsWith("q="));
    q.set(name, p ? Number(p.slice(2)) || 0 : 1);
  }
  return ENCODINGS.map(([coding]) => coding).filter((coding) => (q.has(coding) ? q.get(coding) : q.get("*") || 0) > 0);
}

// The file a request path names inside `root` (a real path), or null: no "..", no NUL, nothing a
// symlink leads out to, a folder's index.html for a folder.
async function resolve(root, urlPath) {
  let name;
  try {
    name = decodeURIComponent(urlPath);
  } catch {
    return null;
  }
  if (name.includes("\0") || name.split(/[\\/]/).includes("..")) return null;
  let file = path.join(root, name);
  try {
    file = await realpath(file);
    if (file !== root && !file.startsWith(root + path.sep)) return null;
    let s = await stat(file);
    if (s.isDirectory()) {
      file = await realpath(path.join(file, "index.html"));
      if (!file.startsWith(root + path.sep)) return null;
      s = await stat(file);
    }
    return s.isFile() ? { file, stat: s } : null;
  } catch {
    return null;
  }
}

// A compressed copy is used only when it is as new as the file (a stale one would send old bytes).
async function compressed(found, codings) {
  for (const [coding, suffix] of ENCODINGS) {
    if (!codings.includes(coding)) continue;
    const copy = await resolve(path.dirname(found.file), path.basename(found.file) + suffix);
    if (copy && copy.stat.mtimeMs >= found.stat.mtimeMs) return { coding, ...copy };
  }
  return null;
}

// Serves `root` (and names ending in a key of `also` from that key's folder, e.g. { ".script": dir }).
// `compress: false` sends every file as it is, as a plain static server would. `site`, for tests,
// is changed as the server runs: `site.webDir` replaces `root`, `site.online` false cuts every
// connection as a network gone would, and `site.asked` collects the paths asked for.
export async function serveFolder(root, { also = {}, compress = true, port = 0, site = null } = {}) {
  const roots = { "": await realpath(root) };
  for (const [suffix, dir] of Object.entries(also)) roots[suffix] = await realpath(dir);
  const server = createServer(async (req, res) => {
    if (site) {
      const urlPath = new URL(req.url, "http://127.0.0.1").pathname;
      let name = urlPath;
      try { name = decodeURIComponent(urlPath); } catch {}
      site.asked.push(name.replace(/^\/+/, "") || "index.html");
      if (!site.online) {
        req.socket.destroy();
        return;
      }
      roots[""] = await realpath(site.webDir);
    }
    if (req.method !== "GET" && req.method !== "HEAD") {
      res.writeHead(405, { Allow: "GET, HEAD" });
      res.end();
      return;
    }
    const urlPath = new URL(req.url, "http://127.0.0.1").pathname;
    const suffix = Object.keys(also).find((s) => urlPath.endsWith(s)) ?? "";
    const found = await resolve(roots[suffix], urlPath);
    if (!found) {
      res.writeHead(404, { "Content-Type": "text/plain; charset=utf-8" });
      res.end(req.method === "HEAD" ? undefined : "not found\n");
      return;
    }
    const copy = compress ? await compressed(found, accepted(req.headers["accept-encoding"])) : null;
    const sent = copy || found;
    const tag = `"${found.stat.size.toString(16)}-${Math.floor(found.stat.mtimeMs).toString(16)}${copy ? "-" + copy.coding : ""}"`;
    const headers = {
      "Content-Type": TYPES[path.extname(found.file).toLowerCase()] || "application/octet-stream",
      // The parts keep their names from one build to the next, so a browser asks each time
      // whether they changed; an unchanged one costs a 304 and no bytes.
      "Cache-Control": "no-cache",
      "ETag": tag,
      "Last-Modified": found.stat.mtime.toUTCString(),
      "Vary": "Accept-Encoding",
      "X-Content-Type-Options": "nosniff",
    };
    if (copy) headers["Content-Encoding"] = copy.coding;
    if (req.headers["if-none-match"] === tag) {
      res.writeHead(304, headers);
      res.end();
      return;
    }
    headers["Content-Length"] = sent.stat.size;
    res.writeHead(200, headers);
    if (req.method === "HEAD") res.end();
    else createReadStream(sent.file).on("error", () => res.destroy()).pipe(res);
  });
  await new Promise((ok, fail) => server.once("error", fail).listen(port, "127.0.0.1", ok));
  return { server, base: `http://127.0.0.1:${server.address().port}/` };
}

if (process.argv[1] && path.resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const [dir, port = "8080"] = process.argv.slice(2);
  if (!dir || !/^\d+$/.test(port)) {
    console.error("usage: node app/web/serve.mjs FOLDER [PORT]");
    process.exit(2);
  }
  serveFolder(dir, { port: Number(port) }).then(({ base }) => {
    console.log(`Drakefeast in a browser: ${base}  (Ctrl+C stops)`);
  }, (e) => {
    const why = { EADDRINUSE: `port ${port} is taken`, ENOENT: "no such folder (make web builds it)" }[e.code] || e.message;
    console.error(`serve: ${dir}: ${why}`);
    process.exit(1);
  });
}
