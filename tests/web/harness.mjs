// What the browser tests share: a server of their own on a copy of a model, Debian's Chromium, and pages that are watched.
//
// A test fails if its page writes an error to the console, throws, or breaks the content policy. ZEV is the program; WEB is
// the folder of the page, if it is not beside the program.
import { chromium } from 'playwright-core';
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { once } from 'node:events';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:net';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { createInterface } from 'node:readline';
import { fileURLToPath } from 'node:url';

export const source = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
export const program = resolve(process.env.ZEV ?? join(source, 'build/release/bin/zev'));
const axeSource = readFileSync(join(source, 'tests/web/node_modules/axe-core/axe.min.js'), 'utf8');

export const flow = { rules: join(source, 'examples/flow/rules'), text: read('examples/flow/models/sound.tdf') };
export const heating = { rules: join(source, 'examples/heating/rules'), text: read('examples/heating/models/house.tdf') };

export function read(path) {
  return readFileSync(join(source, path), 'utf8');
}

async function freePort() {
  const probe = createServer().listen(0, '127.0.0.1');
  await once(probe, 'listening');
  const { port } = probe.address();
  probe.close();
  await once(probe, 'close');
  return port;
}

/** `zev serve` on a copy of a model, in a folder that `remove` deletes. Its address outlives the process. */
export class Server {
  static async start(model) {
    const server = new Server();
    server.folder = mkdtempSync(join(tmpdir(), 'web-'));
    server.rules = model.rules;
    server.file = join(server.folder, model.name ?? 'model.tdf');
    writeFileSync(server.file, model.text);
    server.tokenFile = join(server.folder, 'token');
    writeFileSync(server.tokenFile, 'a-token-for-tests-only', { mode: 0o600 });
    server.port = await freePort();
    await server.run();
    return server;
  }

  /** Starts the process, again after `stop` or `kill`: with the same port, token and recovery folder. */
  async run() {
    const options = ['--http', String(this.port), '--token-file', this.tokenFile];
    const recovery = ['--recovery', join(this.folder, 'recovery')];
    const web = process.env.WEB ? ['--web', process.env.WEB] : [];
    this.process = spawn(program, ['serve', '--rules', this.rules, ...options, ...recovery, ...web, this.file], {
      stdio: ['ignore', 'pipe', 'pipe'],
    });
    this.errors = '';
    this.process.stderr.on('data', (bytes) => {
      this.errors += bytes;
    });
    const ended = once(this.process, 'exit').then(([status]) => {
      throw new Error(`zev serve ended with ${status}: ${this.errors}`);
    });
    ended.catch(() => {});
    [this.url] = await Promise.race([once(createInterface(this.process.stdout), 'line'), ended]);
  }

  async end(signal) {
    const exited = once(this.process, 'exit');
    this.process.kill(signal);
    return (await exited)[0];
  }

  kill() {
    return this.end('SIGKILL');
  }

  stop() {
    return this.end('SIGTERM');
  }

  /** What the file has now. */
  saved() {
    return readFileSync(this.file, 'utf8');
  }

  /** A call of the protocol, as another client makes it. */
  async call(method, params) {
    const answer = await fetch(`http://127.0.0.1:${this.port}/rpc`, {
      method: 'POST',
      headers: { Authorization: 'Bearer a-token-for-tests-only', 'Content-Type': 'application/json' },
      body: JSON.stringify({ jsonrpc: '2.0', id: 1, method, params }),
    });
    const { result, error } = await answer.json();
    assert.equal(error, undefined, JSON.stringify(error));
    return result;
  }

  async document() {
    return (await this.call('documents', {})).documents[0];
  }

  async remove() {
    if (this.process.exitCode === null && this.process.signalCode === null) await this.stop();
    rmSync(this.folder, { recursive: true });
  }
}

/** For a machine that is busy. Nothing is timed. */
export const patience = Number(process.env.PATIENCE ?? 60_000);

let browser;

export async function openBrowser() {
  browser = await chromium.launch({
    executablePath: process.env.CHROMIUM ?? '/usr/bin/chromium',
    args: ['--font-render-hinting=none', '--disable-gpu'],
  });
}

export async function closeBrowser() {
  await browser.close();
}

/** Things that a page may do while the server is away. */
const whileAway = /ERR_CONNECTION_REFUSED|ERR_INCOMPLETE_CHUNKED|ERR_CONTENT_LENGTH_MISMATCH|ERR_CONNECTION_RESET|ERR_CONNECTION_CLOSED|ERR_CONNECTION_ABORTED|ERR_SOCKET_NOT_CONNECTED|ERR_EMPTY_RESPONSE/;

/** A page that is at the server. `wrong` has what it has written as errors. */
export async function openPage(server, { width = 1280, height = 800, theme = 'light', context } = {}) {
  context ??= await browser.newContext({
    viewport: { width, height },
    colorScheme: theme,
    reducedMotion: 'reduce',
    locale: 'en-GB',
  });
  const page = await context.newPage();
  page.setDefaultTimeout(patience);
  page.wrong = [];
  page.on('console', (message) => {
    if (message.type() === 'error' && !whileAway.test(message.text())) page.wrong.push(message.text());
  });
  page.on('pageerror', (error) => page.wrong.push(String(error)));
  await page.goto(server.url);
  return page;
}

/** Runs `body` with a server on the model and a page that shows it. */
export function withPage(model, options, body) {
  return async (t) => {
    const server = await Server.start(model);
    const page = await openPage(server, options);
    try {
      await body({ t, server, page });
      await page.close();
    } finally {
      await server.remove();
    }
    assert.deepEqual(page.wrong, []);
  };
}

/** Keeps requests of a method from the server until `release`, so that a test acts before the answer on any machine. */
export async function hold(page, method) {
  let release;
  const released = new Promise((resolve) => {
    release = resolve;
  });
  await page.route('**/rpc', async (route) => {
    if (route.request().postData().includes(`"method":"${method}"`)) await released;
    await route.continue();
  });
  return release;
}

/** Fails if axe finds anything on the page as it is now. */
export async function assertAccessible(page, state) {
  // Evaluated by the debugger, so the content policy of the page need not allow it.
  await page.evaluate(`if (!window.axe) { ${axeSource} }`);
  const { violations } = await page.evaluate(() =>
    window.axe.run(document, { resultTypes: ['violations'], runOnly: { type: 'tag', values: ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa', 'wcag22aa', 'best-practice'] } }),
  );
  const found = violations.map(({ id, help, nodes }) => `${id}: ${help}\n${nodes.slice(0, 5).map((node) => `    ${node.html.slice(0, 200)}\n      ${node.failureSummary}`).join('\n')}`);
  assert.equal(found.join('\n'), '', `axe in ${state}`);
}

// The page, as people see it.

export const tree = (page) => page.getByRole('tree', { name: 'Objects' });
export const treeItem = (page, name) => tree(page).getByRole('treeitem', { name });
/** The tree of a search. */
export const hits = (page) => page.getByRole('tree', { name: 'Hits' });
export const form = (page) => page.getByRole('region', { name: 'Form' });
export const title = (page, name) => form(page).getByRole('heading', { level: 2, name, exact: true });
export const field = (page, name) => form(page).getByRole('group', { name, exact: true }).or(form(page).getByRole('group', { name: `${name} required`, exact: true }));
export const side = (page) => page.getByRole('region', { name: 'Effects, reasons and findings' });
export const tab = (page, name) => side(page).getByRole('tab', { name });
export const status = (page) => page.getByRole('contentinfo').getByRole('status');

/** Waits until the page shows an object. */
export async function shows(page, name) {
  await title(page, name).waitFor();
}

/** A value as the server has it. */
export async function valueAt(server, path, name) {
  const { document } = await server.document();
  return (await server.call('lookParam', { document, path, name })).param.value;
}

/** Waits until `look` returns what is expected. Fails with the last that it has returned. */
export async function eventually(look, expected) {
  const end = Date.now() + patience;
  let got = await look();
  while (got !== expected && Date.now() < end) {
    await new Promise((resolve) => setTimeout(resolve, 50));
    got = await look();
  }
  assert.deepEqual(got, expected);
}
