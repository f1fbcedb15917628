// Whether web/content.tsv gives each level every package its scene loads. Each level is
// played headless from the title, once to its completion (the suites' own plays, through
// level_shot_scripts) and once rubbed and tapped about as a child would (the roads' visit),
// with an art pack folder holding only the files of the core group's packages and of the
// level's own: every picture or particle definition the game then finds missing is a
// package the page would not have fetched for that level, and is reported with its sheet.
//
//   node content_test.cjs --wedding W --level-scripts L --visit tests/roads/level_visit.script
//        --assets build/assets --manifest tools/art/manifest.tsv --content web/content.tsv --out DIR
'use strict';

const assert = require('assert');
const {execFileSync} = require('child_process');
const fs = require('fs');
const path = require('path');
const {options, run} = require('./harness.cjs');
const {sheetsOf, readGroups} = require('../../web/pack.cjs');

const kMissing = [/ log missing picture "([^"]+)"/, / log particle definition "([^"]+)": missing file/];
const kOwnScreens = new Set(['MainScreen', 'LevelScreen']);

// The files the trace reports missing up to the next button's press (after it the next
// level's scene is made), and whether a level's scene ran before that.
function readTrace(file) {
  const missing = new Set();
  let levelScene = null;
  for (const line of fs.readFileSync(file, 'utf8').split('\n')) {
    const [, kind, name, detail] = line.split(' ');
    if (kind === 'sfx' && name === 'next' && detail === 'level.mp3') break;
    if (kind === 'scene' && !kOwnScreens.has(name)) levelScene = levelScene || name;
    for (const pattern of kMissing) {
      const found = pattern.exec(line);
      if (found) missing.add(found[1]);
    }
  }
  return {missing, levelScene};
}

// A folder of links to the files of `sheets`, and nothing else.
function packFolder(folder, sheets, bySheet, assets) {
  fs.rmSync(folder, {recursive: true, force: true});
  fs.mkdirSync(folder, {recursive: true});
  for (const sheet of sheets) {
    for (const file of bySheet.get(sheet) || []) fs.symlinkSync(path.resolve(assets, file), path.join(folder, file));
  }
}

// The level's two roads: its play to completion (the shots left out), and its way to the
// level screen showing the level (the play up to its first shot, which is of that screen)
// followed by the child's visit, which opens the level (up to its dump: then it leaves).
function roads(levelScript, visitScript) {
  const play = fs.readFileSync(levelScript, 'utf8').split('\n');
  const wayIn = play.slice(0, play.findIndex((line) => line.startsWith('shot ')));
  const visit = fs.readFileSync(visitScript, 'utf8').split('\n');
  const rubbing = visit.slice(0, visit.indexOf('dump')).filter((line) => !line.startsWith('shot '));
  return {
    play: play.filter((line) => !line.startsWith('shot ')).join('\n') + '\n',
    visit: [...wayIn, ...rubbing].join('\n') + '\n',
  };
}

run(async () => {
  const args = options(['wedding', 'level-scripts', 'visit', 'assets', 'manifest', 'content', 'out']);
  const assets = fs.readdirSync(args.assets).filter((f) => fs.statSync(path.join(args.assets, f)).isFile());
  const bySheet = sheetsOf(args.manifest, assets);
  const sheetOf = new Map();
  for (const [sheet, files] of bySheet) for (const file of files) sheetOf.set(file, sheet);
  const groups = new Map(readGroups(args.content).map((g) => [g.name, g.sheets]));
  const core = groups.get('core');

  fs.rmSync(args.out, {recursive: true, force: true});
  fs.mkdirSync(args.out, {recursive: true});
  const scripts = path.join(args.out, 'scripts');
  fs.mkdirSync(scripts);
  execFileSync(args['level-scripts'], [scripts]);

  const levels = execFileSync(args.wedding, ['--levels'], {encoding: 'utf8'}).trim().split('\n').map((l) => l.split(' ')[0]);
  assert(levels.length > 0, `${args.wedding} --levels listed no level`);
  const faults = [];
  for (const level of levels) {
    const group = `level${level}`;
    if (!groups.has(group)) {
      faults.push(`${group}: web/content.tsv has no row for it`);
      continue;
    }
    const given = [...core, ...groups.get(group)];
    const folder = path.join(args.out, group);
    packFolder(path.join(folder, 'assets'), given, bySheet, args.assets);
    const stem = path.join(scripts, `level-${level.padStart(2, '0')}`);
    for (const [road, script] of Object.entries(roads(`${stem}.script`, args.visit))) {
      const scriptFile = path.join(folder, `${road}.script`), traceFile = path.join(folder, `${road}.trace`);
      fs.writeFileSync(scriptFile, script);
      execFileSync(args.wedding, ['--headless', '--assets', path.join(folder, 'assets'), '--script', scriptFile,
                                  '--trace', traceFile], {stdio: ['ignore', 'ignore', 'pipe']});
      const {missing, levelScene} = readTrace(traceFile);
      if (!levelScene) faults.push(`${group} ${road}: the level's scene never ran (${traceFile})`);
      for (const file of [...missing].sort()) {
        const sheet = sheetOf.get(file);
        faults.push(sheet ? `${group} ${road} (${levelScene}): ${file} is in the sheet "${sheet}", which ` +
                                `web/content.tsv gives neither core nor ${group}`
                          : `${group} ${road} (${levelScene}): ${file} is in no file of the art pack`);
      }
    }
    console.log(`${group}: ${given.join(' ')}`);
  }
  assert(faults.length === 0, `web/content.tsv misses what the levels load:\n  ${faults.join('\n  ')}`);
  console.log(`every level's pictures and particles are in its packages (${levels.length} levels, two roads each)`);
});
