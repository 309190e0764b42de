// The picture of a pose: the SVG the library draws (matrix3DDrawSVGChecked,
// through m3dJsDrawSVG of matrix3d_js.c, which takes the view's two angles
// in place of the options record), the bytes `matrix3d draw` writes.
import { floatsOf } from "./args.js";
import { core, kMatrixBytes, kText, kTextBytes, messageAt, scratch, started } from "./core.js";
import { Matrix3DError } from "./errors.js";

// The view toSVG draws when none is asked for (matrix3DDrawOptionsInit):
// { azimuth, elevation } in degrees, a new object, for a page that turns it.
export function defaultView() {
  started();
  const at = scratch + 2 * kMatrixBytes;
  core._m3dJsDrawDefaults(at);
  return { azimuth: core.HEAPF64[at >> 3], elevation: core.HEAPF64[(at >> 3) + 1] };
}

function angleOf(value, name, fallback, call) {
  if (value === undefined) return fallback;
  if (typeof value !== "number") throw new TypeError(`matrix3d: ${call}: ${name} must be a number, not ${typeof value}`);
  return value;  // the library refuses one it cannot draw
}

// The points as a Float32Array of x y z triples: one given (a copy of one
// in the module's memory, which the call's allocation could detach), or one
// made of an array of numbers.
function pointsOf(points, call) {
  if (points === undefined || points === null) return null;
  let floats = floatsOf(points, call, "points as a Float32Array or an array of numbers");
  if (floats.buffer === core.HEAPF32.buffer) floats = floats.slice();
  if (floats.length % 3 !== 0) {
    throw new RangeError(`matrix3d: ${call}: points has ${floats.length} floats, not a multiple of 3`);
  }
  return floats;
}

// The SVG of poses (the elements of each), with { points, azimuth,
// elevation } (degrees). The poses, the points, the length and the message
// in memory of their own: the SVG of many points can be long, and the
// points and poses can be many.
export function svgOf(poses, options, call) {
  const module = started();
  if (options === undefined) options = {};
  if (options === null || typeof options !== "object") {
    throw new TypeError(`matrix3d: ${call}: the options must be an object`);
  }
  const view = defaultView();
  const azimuth = angleOf(options.azimuth, "azimuth", view.azimuth, call);
  const elevation = angleOf(options.elevation, "elevation", view.elevation, call);
  const points = pointsOf(options.points, call);
  const pointBytes = points === null ? 0 : points.byteLength;
  const poseBytes = poses.length * kMatrixBytes;
  const length = scratch + kMatrixBytes;  // the size_t the call sets
  const message = scratch + kText;
  const at = poseBytes + pointBytes > 0 ? module._malloc(poseBytes + pointBytes) : 0;
  if (poseBytes + pointBytes > 0 && at === 0) throw new RangeError(`matrix3d: ${call}: out of memory for ${poses.length} poses and the points`);
  try {
    poses.forEach((elements, k) => module.HEAPF32.set(elements, (at + k * kMatrixBytes) >> 2));
    if (pointBytes > 0) module.HEAPF32.set(points, (at + poseBytes) >> 2);
    const pointsAt = pointBytes > 0 ? at + poseBytes : 0;
    const pointCount = points === null ? 0 : points.length / 3;
    for (let size = 4 * kTextBytes; ;) {
      const svg = module._malloc(size);
      if (svg === 0) throw new RangeError(`matrix3d: ${call}: out of memory for ${size} bytes`);
      try {
        const status = module._m3dJsDrawSVG(at, poses.length, azimuth, elevation, pointsAt, pointCount,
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
