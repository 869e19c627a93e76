// The program's runs in one page (web/program.js): the first run compiles the WebAssembly,
// every later one makes an instance of that module. Runs started together, before the
// module is compiled, and the runs after them must each be the program's own run, as its
// golden transcript has it.
import {after, before, test} from 'node:test';
import assert from 'node:assert/strict';
import {launch, load, read, shown, typedText} from './support.mjs';

let browser, page;
before(async () => ({browser, page} = await launch()));
after(async () => { await browser?.close(); });

// Transcripts without a bell, so that every line of the .in file is an answer taken.
const names = ['defaults_n', 'two_solutions', 'compass', 'date_default', 'guide_stick', 'guide_instants'];

function runOf(name) {
  const args = (read(name, '.args')?.toString() ?? '').split('\n').filter(a => a);
  // Each line as the characters its bytes are in code page 437, as typed at the page.
  const answers = read(name, '.in').toString('latin1').split('\n').slice(0, -1)
                      .map(line => typedText(Buffer.from(line, 'latin1')));
  return {name, args, answers, output: shown(read(name, '.out')),
          status: Number(read(name, '.status')?.toString() ?? 0)};
}

test('runs together while the module compiles, and after it, are each their transcript', async () => {
  await load(page);
  const runs = names.map(runOf);
  const results = await page.evaluate(async runs => {
    // A program of its own, which has compiled nothing yet.
    const program = earthradiusProgram(window);
    const together = await Promise.all(runs.map(r => program.answer(r.args, r.answers)));
    const afterwards = [];
    for (const r of [...runs].reverse())
      afterwards.unshift(await program.answer(r.args, r.answers));
    const usage = await program.answer(['--samples=0'], []);
    const last = await program.answer(runs[0].args, runs[0].answers);
    return {together, afterwards, usage, last};
  }, runs);
  runs.forEach((r, i) => {
    for (const [when, result] of [['together', results.together[i]], ['afterwards', results.afterwards[i]]]) {
      assert.equal(result.output, r.output, `${r.name}, ${when}`);
      assert.equal(result.status, r.status, `${r.name}, ${when}`);
      assert.equal(result.errors, '', `${r.name}, ${when}`);
    }
  });
  assert.equal(results.usage.status, 2);
  assert.match(results.usage.errors, /^earthradius: .*\nTry 'earthradius --help'\.\n$/);
  assert.equal(results.last.output, runs[0].output, 'a run after a usage error');
});
