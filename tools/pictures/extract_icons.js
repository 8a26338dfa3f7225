// Writes standalone SVG files for Fluent Emoji icons taken from the installed
// @iconify-json/fluent-emoji package.
// Usage: node extract_icons.js OUTDIR NAME...   (names may also come on stdin, one a line)
'use strict';
const fs = require('fs');
const path = require('path');

const set = require('@iconify-json/fluent-emoji/icons.json');

function resolve(name) {
  // Aliases point at a parent icon and may override its box.
  let icon = set.icons[name];
  let alias = set.aliases && set.aliases[name];
  if (!icon && alias) {
    icon = Object.assign({}, set.icons[alias.parent], alias);
  }
  return icon;
}

function toSvg(icon) {
  const left = icon.left || 0;
  const top = icon.top || 0;
  const width = icon.width || set.width || 16;
  const height = icon.height || set.height || 16;
  // The packaged umbrella drawings carry a skewY(-90) that librsvg renders as a
  // flat line; the intended transform is a quarter turn.
  const body = icon.body.replace(/skewY\(-90\)/g, 'rotate(-90)');
  return `<svg xmlns="http://www.w3.org/2000/svg" viewBox="${left} ${top} ${width} ${height}">${body}</svg>\n`;
}

function main() {
  const [outDir, ...args] = process.argv.slice(2);
  if (!outDir) {
    console.error('usage: node extract_icons.js OUTDIR NAME...');
    process.exit(2);
  }
  let names = args;
  if (names.length === 0) {
    names = fs.readFileSync(0, 'utf8').split('\n').map((s) => s.trim()).filter(Boolean);
  }
  fs.mkdirSync(outDir, { recursive: true });
  let missing = 0;
  for (const name of names) {
    const icon = resolve(name);
    if (!icon) {
      console.error(`unknown icon: ${name}`);
      missing++;
      continue;
    }
    fs.writeFileSync(path.join(outDir, `${name}.svg`), toSvg(icon));
  }
  process.exit(missing ? 1 : 0);
}

main();
