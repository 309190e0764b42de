// The picture of a pose: the SVG the library draws (matrix3DDrawSVGChecked,
// through m3dJsDrawSVG of matrix3d_js.c, which takes the view's two angles
// in place of the options record), the bytes `matrix3d draw` writes.
import { float32Array } from "./args.js";
import { core, kMatrixBytes, kTextBytes, load, messageAt, scratch, started } from "./core.js";
import { Matrix3DError } from "./errors.js";

// The view toSVG draws when none is asked for (matrix3DDrawOptionsInit):
// { azimuth, elevation } in degrees, a new object, for a page that turns it.
export function defaultView() {
  started();
  const at = scratch + 2 * kMatrixBytes;
  core._m3dJsDrawDefaults(at);
  return { azimuth: core.HEAPF64[at >> 3], elevation: core.HEAPF64[(at >> 3) + 1] };
}

function angleOf(value, name, fallback) {
  if (value === undefined) return fallback;
  if (typeof value !== "number") throw new TypeError(`matrix3d: toSVG: ${name} must be a number, not ${typeof value}`);
  return value;  // the library refuses one it cannot draw
}

// The points as a Float32Array of x y z triples: one given, or one made of
// an array of numbers.
function pointsOf(points) {
  if (points === undefined || points === null) return null;
  const floats = points instanceof Float32Array ? points : Float32Array.from(points);
  float32Array(floats, "points", "toSVG");
  if (floats.length % 3 !== 0) {
    throw new RangeError(`matrix3d: toSVG: points has ${floats.length} floats, not a multiple of 3`);
  }
  return floats;
}

// The SVG of the elements, with { points, azimuth, elevation } (degrees).
// The pose, the points, the length and the message in memory of their own:
// the SVG of many points can be long, and the points can be many.
export function svgOf(elements, options = {}) {
  const module = started();
  if (options === null || typeof options !== "object") {
    throw new TypeError("matrix3d: toSVG: the options must be an object");
  }
  const view = defaultView();
  const azimuth = angleOf(options.azimuth, "azimuth", view.azimuth);
  const elevation = angleOf(options.elevation, "elevation", view.elevation);
  const points = pointsOf(options.points);
  const pointBytes = points === null ? 0 : points.byteLength;
  const pose = load(0, elements);
  const length = scratch + kMatrixBytes;  // the size_t the call sets
  const message = scratch + 3 * kMatrixBytes;  // the text buffer
  const at = pointBytes > 0 ? module._malloc(pointBytes) : 0;
  if (pointBytes > 0 && at === 0) throw new RangeError(`matrix3d: toSVG: out of memory for ${points.length / 3} points`);
  try {
    if (pointBytes > 0) module.HEAPF32.set(points, at >> 2);
    for (let size = 4 * kTextBytes; ;) {
      const svg = module._malloc(size);
      if (svg === 0) throw new RangeError(`matrix3d: toSVG: out of memory for ${size} bytes`);
      try {
        const status = module._m3dJsDrawSVG(pose, 1, azimuth, elevation, at, points === null ? 0 : points.length / 3,
          svg, size, length, message, kTextBytes);
        if (status !== 0) throw new Matrix3DError(messageAt(message));
        const bytes = module.HEAPU32[length >> 2];
        if (bytes < size) return new TextDecoder().decode(module.HEAPU8.subarray(svg, svg + bytes));
        size = bytes + 1;  // cut: again, with room for all of it
      } finally {
        module._free(svg);
      }
    }
  } finally {
    if (at !== 0) module._free(at);
  }
}
