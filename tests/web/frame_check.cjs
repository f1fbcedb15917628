// Reads where the game's screen lies on the page and what a screenshot shows of it: the
// play button's face measured across and down (a round picture must measure round), and
// the bands beside the frame (they must show the scene carried on, not black).
'use strict';

// The game's screen in CSS pixels, from the frame the game placed on the canvas.
async function screenBox(page) {
  return page.evaluate(() => {
    const canvas = document.getElementById('game'), r = canvas.getBoundingClientRect();
    const [x0, y0, x1, y1] = Module.kite.screen();
    const sx = r.width / canvas.width, sy = r.height / canvas.height;
    return {left: r.left + x0 * sx, top: r.top + y0 * sy, width: (x1 - x0) * sx, height: (y1 - y0) * sy,
            page: {width: r.width, height: r.height}};
  });
}

// A place of the design space (768 x 1024, origin at the bottom left) in CSS pixels.
function designToCss(box, place) {
  return {x: box.left + place.x / 768 * box.width, y: box.top + (1024 - place.y) / 1024 * box.height};
}

// The play button's face is pink (green well under red) inside a white triangle and a gold
// rim (green near red). From the centre outwards along each axis: past the triangle, the
// face ends where green climbs back over the threshold, found between two pixels.
function faceExtent(image, cx, cy, dx, dy) {
  const ratio = (x, y) => {
    const i = (y * image.width + x) * 4;
    return image.rgba[i + 1] / Math.max(1, image.rgba[i]);
  };
  const kPink = 0.6;
  let x = Math.round(cx), y = Math.round(cy), steps = 0, inFace = false;
  for (;;) {
    const nx = x + dx, ny = y + dy;
    if (nx < 0 || ny < 0 || nx >= image.width || ny >= image.height || ++steps > 2000) return NaN;
    const here = ratio(x, y), next = ratio(nx, ny);
    if (!inFace && next < kPink) inFace = true;
    else if (inFace && next >= kPink) return steps - 1 + (kPink - here) / Math.max(1e-6, next - here);
    x = nx;
    y = ny;
  }
}

function faceSize(image, centre) {
  const across = faceExtent(image, centre.x, centre.y, 1, 0) + faceExtent(image, centre.x, centre.y, -1, 0);
  const down = faceExtent(image, centre.x, centre.y, 0, 1) + faceExtent(image, centre.x, centre.y, 0, -1);
  return {across, down, ratio: across / down};
}

// The share of the bands' pixels (the screenshot outside `frame`, in its pixels) that are
// near black; null where there are no bands.
function darkBandShare(image, frame) {
  let band = 0, dark = 0;
  for (let y = 0; y < image.height; ++y) {
    for (let x = 0; x < image.width; ++x) {
      if (x >= frame.x0 && x < frame.x1 && y >= frame.y0 && y < frame.y1) continue;
      const i = (y * image.width + x) * 4;
      band += 1;
      if (Math.max(image.rgba[i], image.rgba[i + 1], image.rgba[i + 2]) < 24) dark += 1;
    }
  }
  return band ? dark / band : null;
}

module.exports = {screenBox, designToCss, faceSize, darkBandShare};
