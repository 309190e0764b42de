// The JavaScript API over the library's WebAssembly build. Every result is
// computed by the C library, so it has the bits a native build gives.
//
// Numbers that pass as JavaScript numbers become floats by rounding to
// nearest. A NaN number stored into a transform (a translation, the 16
// elements) becomes the quiet NaN 0x7fc00000 (a number has no float payload
// in every engine); a NaN angle is passed to the C call as the engine
// converts it. Float32Arrays are copied bit for bit, NaN payloads included.
export { version, ready, _core } from "./core.js";
export { Matrix3DError } from "./errors.js";
export { Transform, drawSVG } from "./transform.js";
export { gimbalLockWarning, sinCos, sinCosRadians } from "./rotations.js";
export { fileFormat } from "./text.js";
export { defaultView } from "./draw.js";
export { ModuleArray, applyPoints, applyDirections, applyNormals, applyVectors, composeMany, pointsOrigin } from "./arrays.js";
