'use strict';
// The operation mixes of bench/micro/IdleCurrencyBench.cpp, run with break_infinity.js's
// Decimal: same generator and seeds, same operands, same count, results summed the same way.
//
//   node idlecurrency.js                  prints the peer's ops/s
//   node idlecurrency.js --ours FILE      also reads Google Benchmark JSON of our side and
//                                         prints both, the ratio (ours / theirs) and the goal;
//                                         exits 1 when a goal is missed.
//   node idlecurrency.js --json           prints the peer's ops/s with each operation's
//                                         benchmark of ours and goal, as JSON (bench/table.py)

const fs = require('fs');
const Decimal = require('break_infinity.js');

const COUNT = 1024;
const REPETITIONS = 5;
const MIN_SECONDS = 0.3;

// Park-Miller minimal standard generator (every product stays below 2^53).
function operandStream(seed) {
  let state = seed;
  const next = () => {
    state = (state * 48271) % 2147483647;
    return state;
  };
  // Four digits d at exponent e: d / 1000 here, d / 10000 at e + 1 on our side.
  const amount = (exp10) => {
    const digits = 1000 + (next() % 9000);
    return { decimal: Decimal.fromMantissaExponent(digits / 1000, exp10), digits, exp10 };
  };
  return { next, amount };
}

function makePairs(mix, seed) {
  const stream = operandStream(seed);
  const pairs = [];
  for (let i = 0; i < COUNT; i++) {
    let ea;
    let eb;
    let a;
    switch (mix) {
      case 'addSmallGap':
        ea = 20 + (stream.next() % 280);
        a = stream.amount(ea);
        eb = ea - (stream.next() % 4);
        break;
      case 'addLargeGap':
        ea = 60 + (stream.next() % 240);
        a = stream.amount(ea);
        eb = ea - 20 - (stream.next() % 20);
        break;
      case 'subtract':
        ea = 20 + (stream.next() % 280);
        a = stream.amount(ea);
        eb = ea - 1 - (stream.next() % 3);
        break;
      case 'multiplyDivide':
        ea = stream.next() % 150;
        a = stream.amount(ea);
        eb = stream.next() % 150;
        break;
      case 'compare':
        ea = 100 + (stream.next() % 6);
        a = stream.amount(ea);
        eb = 100 + (stream.next() % 6);
        break;
      default:
        throw new Error(`unknown mix ${mix}`);
    }
    pairs.push([a.decimal, stream.amount(eb).decimal]);
  }
  return pairs;
}

function makeShownValues() {
  const stream = operandStream(17);
  const values = [];
  for (let i = 0; i < COUNT; i++) values.push(stream.amount(stream.next() % 481).decimal);
  return values;
}

// The stored texts our side reads: mantissa d / 10000, "-", exponent e + 1.
function makeStoredTexts() {
  const stream = operandStream(18);
  const texts = [];
  for (let i = 0; i < COUNT; i++) {
    const { digits, exp10 } = stream.amount(stream.next() % 481);
    texts.push(`${digits / 10000}-${exp10 + 1}`);
  }
  return texts;
}

// The short form with the peer's own numbers: up to 999 a whole number, above that two
// decimals at most and the suffix K M B T, aa..fz, or +e and the exponent.
const SHORT = ['K', 'M', 'B', 'T'];
const LETTERS = 'abcdefghijklmnopqrstuvwxyz';
function twoDecimals(v) {
  let text = v.toFixed(2);
  if (text.endsWith('00')) text = text.slice(0, -3);
  else if (text.endsWith('0')) text = text.slice(0, -1);
  return text.startsWith('0.') ? text.slice(1) : text;
}
function shortString(d) {
  const e = d.exponent;
  if (e < 3) {
    const v = d.toNumber();
    if (v < 0.001) return '0';
    if (v <= 999) {
      const whole = Math.round(v);
      return whole === 0 ? '' : String(whole);
    }
    return twoDecimals(v);
  }
  const r = e % 3;
  const n = e - r;
  const text = twoDecimals(d.mantissa * (r === 0 ? 1 : r === 1 ? 10 : 100));
  let suffix;
  if (n <= 14) {
    suffix = SHORT[n / 3 - 1];
  } else if (n <= 482) {
    suffix = LETTERS[Math.floor((n - 15) / 78)] + LETTERS[Math.floor(((n - 15) % 78) / 3)];
  } else {
    suffix = `+e${n}`;
  }
  return text + suffix;
}

// Reads "0.1234-57" as our stored-form reader does: split at "-", both pieces numbers.
function readStoredForm(text) {
  const pieces = text.split('-');
  if (pieces.length < 2) return Decimal.fromMantissaExponent(0, 0);
  const mantissa = Number(pieces[0]);
  const exponent = Number(pieces[1]);
  if (pieces[0] === '' || pieces[1] === '' || Number.isNaN(mantissa) ||
      !Number.isInteger(exponent)) {
    return Decimal.fromMantissaExponent(0, 0);
  }
  return Decimal.fromMantissaExponent(mantissa, exponent);
}

function pairRun(pairs, operation) {
  return () => {
    let mantissas = 0;
    let exponents = 0;
    for (let i = 0; i < COUNT; i++) {
      const result = operation(pairs[i][0], pairs[i][1]);
      mantissas += result.mantissa;
      exponents += result.exponent;
    }
    return mantissas + exponents;
  };
}

const OPERATIONS = [
  { name: 'add_small_gap', ours: 'BM_AddSmallGap', goal: 5,
    run: pairRun(makePairs('addSmallGap', 11), (a, b) => a.add(b)) },
  { name: 'add_large_gap', ours: 'BM_AddLargeGap', goal: 5,
    run: pairRun(makePairs('addLargeGap', 12), (a, b) => a.add(b)) },
  { name: 'subtract', ours: 'BM_Subtract', goal: 5,
    run: pairRun(makePairs('subtract', 13), (a, b) => a.sub(b)) },
  { name: 'multiply', ours: 'BM_Multiply', goal: 5,
    run: pairRun(makePairs('multiplyDivide', 14), (a, b) => a.mul(b)) },
  { name: 'divide', ours: 'BM_Divide', goal: 5,
    run: pairRun(makePairs('multiplyDivide', 15), (a, b) => a.div(b)) },
  { name: 'compare', ours: 'BM_Compare', goal: 5,
    run: (() => {
      const pairs = makePairs('compare', 16);
      return () => {
        let sum = 0;
        for (let i = 0; i < COUNT; i++) sum += pairs[i][0].cmp(pairs[i][1]);
        return sum;
      };
    })() },
  { name: 'to_short_string', ours: 'BM_ToShortString', goal: 3,
    run: (() => {
      const values = makeShownValues();
      return () => {
        let sum = 0;
        for (let i = 0; i < COUNT; i++) {
          const text = shortString(values[i]);
          sum += text.length + (text.length > 0 ? text.charCodeAt(0) : 0);
        }
        return sum;
      };
    })() },
  { name: 'read_stored_form', ours: 'BM_ReadStoredForm', goal: 3,
    run: (() => {
      const texts = makeStoredTexts();
      return () => {
        let mantissas = 0;
        let exponents = 0;
        for (let i = 0; i < COUNT; i++) {
          const value = readStoredForm(texts[i]);
          mantissas += value.mantissa;
          exponents += value.exponent;
        }
        return mantissas + exponents;
      };
    })() },
];

// Median ops/s of REPETITIONS timed runs of at least MIN_SECONDS each, after a warm-up.
let sink = 0;
function opsPerSecond(run) {
  const timed = (seconds) => {
    const start = process.hrtime.bigint();
    let rounds = 0;
    let elapsed = 0;
    while (elapsed < seconds) {
      sink += run();
      rounds++;
      elapsed = Number(process.hrtime.bigint() - start) / 1e9;
    }
    return (rounds * COUNT) / elapsed;
  };
  timed(0.2);
  const rates = [];
  for (let i = 0; i < REPETITIONS; i++) rates.push(timed(MIN_SECONDS));
  rates.sort((x, y) => x - y);
  return rates[Math.floor(REPETITIONS / 2)];
}

// items_per_second of each of our benchmarks (the median when repetitions were run).
function readOurs(file) {
  const report = JSON.parse(fs.readFileSync(file, 'utf8'));
  const rates = {};
  for (const entry of report.benchmarks) {
    const name = entry.run_name || entry.name;
    if (entry.aggregate_name && entry.aggregate_name !== 'median') continue;
    rates[name] = entry.items_per_second;
  }
  return rates;
}

function main() {
  if (process.argv.includes('--json')) {
    const rows = OPERATIONS.map((operation) => ({
      name: operation.name, ours: operation.ours, goal: operation.goal,
      peer_ops_per_second: opsPerSecond(operation.run),
    }));
    console.log(JSON.stringify(rows));
    if (sink === 0.5) console.log('');
    return;
  }
  const oursIndex = process.argv.indexOf('--ours');
  const ours = oursIndex > 0 ? readOurs(process.argv[oursIndex + 1]) : null;
  const mops = (rate) => `${(rate / 1e6).toFixed(1).padStart(7)} M/s`;
  let missed = 0;
  for (const operation of OPERATIONS) {
    const theirs = opsPerSecond(operation.run);
    if (!ours) {
      console.log(`${operation.name.padEnd(17)} break_infinity.js ${mops(theirs)}`);
      continue;
    }
    const mine = ours[operation.ours];
    if (mine === undefined) throw new Error(`no result for ${operation.ours}`);
    const ratio = mine / theirs;
    const pass = ratio >= operation.goal;
    if (!pass) missed++;
    console.log(`${operation.name.padEnd(17)} ours ${mops(mine)}   ` +
                `break_infinity.js ${mops(theirs)}   ratio ${ratio.toFixed(2).padStart(6)}x   ` +
                `goal ${operation.goal}x   ${pass ? 'PASS' : 'FAIL'}`);
  }
  if (sink === 0.5) console.log('');  // keeps every result alive
  process.exitCode = missed > 0 ? 1 : 0;
}

main();
