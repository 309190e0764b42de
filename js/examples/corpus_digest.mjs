// The corpus digest of tests/tools/corpus_digest.cpp computed through the
// JavaScript API: the same corpus (std::mt19937 seeded alike, the same hard
// floats), the same operations in the same order, the same FNV-1a digests,
// printed in the same lines. corpusDigest(matrix3d) returns that text.
// Not computed: inverseTrig, the library's private arcsine, arccosine and
// arctangent, which the package does not expose, and doubleText, the
// tool's writer of doubles, which it does not bind. The rigid inverse of any
// matrix (the line "inverse") is the module's matrix3DInverse: inverse()
// gives it for rotations only.
// The native program's lines and these agree as
// docs/exactness.md#nan-payloads says: every result bit with each NaN
// counted as one NaN, and raw where no arithmetic runs (the rotation
// import, the file bytes) and for the rotations (see
// test/native_digest.mjs for which lines, and why not the others).

// std::mt19937.
class Mt19937 {
  constructor(seed) {
    this.state = new Uint32Array(624);
    this.index = 624;
    this.state[0] = seed >>> 0;
    for (let i = 1; i < 624; i++) {
      const prev = this.state[i - 1] ^ (this.state[i - 1] >>> 30);
      // 1812433253 * prev + i, mod 2^32
      this.state[i] = (Math.imul(1812433253, prev) + i) >>> 0;
    }
  }
  twist() {
    const s = this.state;
    for (let i = 0; i < 624; i++) {
      const y = (s[i] & 0x80000000) | (s[(i + 1) % 624] & 0x7fffffff);
      s[i] = s[(i + 397) % 624] ^ (y >>> 1) ^ (y & 1 ? 0x9908b0df : 0);
    }
    this.index = 0;
  }
  next() {
    if (this.index >= 624) this.twist();
    let y = this.state[this.index++];
    y ^= y >>> 11;
    y ^= (y << 7) & 0x9d2c5680;
    y ^= (y << 15) & 0xefc60000;
    y ^= y >>> 18;
    return y >>> 0;
  }
}

// tests/support/reference.cpp's HardFloats: the bits of each float.
class HardFloats {
  constructor(seed) {
    this.random = new Mt19937(seed);
  }
  next() {
    const r = this.random;
    const kind = r.next() % 16;
    const bits = r.next();
    const sign = (bits & 0x80000000) >>> 0;
    switch (kind) {
      case 0: return sign;
      case 1: return (sign | (bits & 0x7fffff)) >>> 0;
      case 2: return (sign | 0x7f800000) >>> 0;
      case 3: return (sign | 0x7f800000 | ((bits & 0x3fffff) | 1)) >>> 0;
      case 4: return (sign | ((0xf0 + (bits % 15)) << 23) | ((bits >>> 9) & 0x7fffff)) >>> 0;
      case 5: return (sign | ((1 + (bits % 24)) << 23) | ((bits >>> 9) & 0x7fffff)) >>> 0;
      case 6: return (sign | 0x3f800000) >>> 0;
      default: {
        const exponent = 107 + (r.next() % 40);
        return (sign | (exponent << 23) | (bits & 0x7fffff)) >>> 0;
      }
    }
  }
  // 16 floats, their bits kept.
  fill(m) {
    const bits = new Uint32Array(m.buffer, m.byteOffset, m.length);
    for (let i = 0; i < m.length; i++) bits[i] = this.next();
    return m;
  }
}

// FNV-1a, 64 bits, as two 32-bit halves (the prime is 2^40 + 0x1b3),
// from the native program's start value 1469598103934665603.
class Fnv {
  constructor() {
    this.hi = 0x14650fb0;
    this.lo = 0x739d0383;
  }
  byte(b) {
    const lo = (this.lo ^ b) >>> 0;
    const low = lo * 0x1b3;  // < 2^41: exact
    const carry = Math.floor(low / 4294967296);
    this.hi = (Math.imul(this.hi, 0x1b3) + carry + (lo << 8)) >>> 0;
    this.lo = low >>> 0;
  }
  word(bits) {  // four bytes, least significant first
    this.byte(bits & 0xff);
    this.byte((bits >>> 8) & 0xff);
    this.byte((bits >>> 16) & 0xff);
    this.byte(bits >>> 24);
  }
  hex() {
    return this.hi.toString(16).padStart(8, "0") + this.lo.toString(16).padStart(8, "0");
  }
}

class Digest {
  constructor() {
    this.raw = new Fnv();
    this.nanCounted = new Fnv();
  }
  add(floats) {
    const bits = new Uint32Array(floats.buffer, floats.byteOffset, floats.length);
    for (let i = 0; i < bits.length; i++) {
      const b = bits[i];
      this.raw.word(b);
      this.nanCounted.word((b & 0x7fffffff) > 0x7f800000 ? 0x7fc00000 : b);
    }
  }
  // Doubles as eight bytes, least significant first; a NaN as 0x7ff8000000000000.
  addDoubles(doubles) {
    const words = new Uint32Array(doubles.buffer, doubles.byteOffset, 2 * doubles.length);
    for (let i = 0; i < doubles.length; i++) {
      const low = words[2 * i], high = words[2 * i + 1];
      const nan = Number.isNaN(doubles[i]);
      this.raw.word(low);
      this.raw.word(high);
      this.nanCounted.word(nan ? 0 : low);
      this.nanCounted.word(nan ? 0x7ff80000 : high);
    }
  }
  addText(text) {
    for (let i = 0; i < text.length; i++) {
      const c = text.charCodeAt(i);
      this.raw.byte(c);
      this.nanCounted.byte(c);
    }
  }
}

// The float x where |x| <= bound, else 0 (NaN included).
function within(x, bound) {
  return Math.abs(x) <= Math.fround(bound) ? x : 0;  // the bound a float, as in C
}

const kSequences = ["XYZ", "XZY", "YXZ", "YZX", "ZXY", "ZYX", "XYX", "XZX", "YXY", "YZY", "ZXZ", "ZYZ",
  "xyz", "xzy", "yxz", "yzx", "zxy", "zyx", "xyx", "xzx", "yxy", "yzy", "zxz", "zyz"];

function line(name, d) {
  return `${name.padEnd(16)} ${d.raw.hex()} ${d.nanCounted.hex()}`;
}

// The digest text, as the native corpus_digest prints it (without the
// final newline). cases: the native program's 200000 unless given.
// matrix3DInterpolate(out, A, B, t) on the module itself (A and B as 16
// floats each).
// matrix3DInverse(m) on the module itself: the rigid inverse of any
// matrix, which inverse() gives for rotations only.
function rigidInverse(module, m) {
  const at = module._malloc(64);
  try {
    module.HEAPF32.set(m, at >> 2);
    module._matrix3DInverse(at);
    return module.HEAPF32.slice(at >> 2, (at >> 2) + 16);
  } finally {
    module._free(at);
  }
}

// t's inverse, or the bytes of the line that refuses it.
function addInverse(matrix3d, digest, t) {
  let inverse;
  try {
    inverse = t.inverse();
  } catch (error) {
    if (!(error instanceof matrix3d.Matrix3DError)) throw error;
    digest.addText(error.message);
    return;
  }
  digest.add(inverse.toArray());
}

function plainInterpolate(module, a, b, t) {
  const at = module._malloc(3 * 64);
  try {
    module.HEAPF32.set(a, (at + 64) >> 2);
    module.HEAPF32.set(b, (at + 128) >> 2);
    module._matrix3DInterpolate(at, at + 64, at + 128, t);
    return module.HEAPF32.slice(at >> 2, (at >> 2) + 16);
  } finally {
    module._free(at);
  }
}

// Every tenth case: double points (a within-1e4 float times 1024 plus any
// hard float) from their origin through F (A's block within 1e3, its
// translation within 1e6), and the hard floats as normals. A refused call
// adds its line.
function addFarPoints(matrix3d, d, random, a, count) {
  const bits = new Uint32Array(2), floats = new Float32Array(bits.buffer);
  const points = new Float64Array(3 * count), normals = new Float32Array(3 * count);
  for (let k = 0; k < 3 * count; k++) {
    bits[0] = random.next();
    bits[1] = random.next();
    points[k] = within(floats[0], 1e4) * 1024 + floats[1];
    normals[k] = floats[1];
  }
  const f = new Float32Array(16);
  for (let c = 0; c < 4; c++) {
    for (let r = 0; r < 3; r++) f[4 * c + r] = within(a[4 * c + r], c === 3 ? 1e6 : 1e3);
  }
  f[15] = 1;
  const t = new matrix3d.Transform(f);
  const origin = matrix3d.pointsOrigin(points);
  d.pointsOrigin.addDoubles(origin);
  const refused = (digest, call) => {
    try {
      call();
    } catch (error) {
      if (!(error instanceof matrix3d.Matrix3DError)) throw error;
      digest.addText(error.message);
    }
  };
  refused(d.fromOrigin, () => d.fromOrigin.addDoubles(matrix3d.applyPoints(t, points, { origin })));
  refused(d.normals, () => d.normals.add(matrix3d.applyNormals(t, normals)));
}

export function corpusDigest(matrix3d, cases = 200000) {
  const { Transform } = matrix3d;
  const random = new HardFloats(20261222);
  const { applyPoints, applyDirections, applyVectors, composeMany } = matrix3d;
  const names = ["multiply", "multiplyInv", "multiplyVector", "inverse", "fromRotation",
    "translationSet", "fileWrite", "fileRead", "fileWriteExact", "fileReadExact", "multiplyPoints", "multiplyDirs", "multiplyVectors",
    "multiplyMany", "multiplyEach", "sinCos", "sinCosRadians", "rotationSet", "rotationSetRad",
    "quaternionSet", "quaternionGet", "eulerSet", "eulerGet", "interpolate", "orthonormalize",
    "inverseTransform", "fromOrigin", "pointsOrigin", "normals"];
  const d = Object.fromEntries(names.map((name) => [name, new Digest()]));
  const a = new Float32Array(16), b = new Float32Array(16), v = new Float32Array(4);
  // The array calls: every tenth case maps a few points, directions and
  // vectors through A (counts 0 to 39), and composes the last few matrices.
  const arrayRandom = new HardFloats(20261226);
  const farRandom = new HardFloats(20270104);
  const kArrayMax = 40;
  const arrayIn = new Float32Array(4 * kArrayMax);
  const recentA = new Float32Array(16 * kArrayMax), recentB = new Float32Array(16 * kArrayMax);
  // Angles: hard floats of their own generator, multiples of 15 and a sweep over +-730.
  const angles = new HardFloats(20261226);
  const angleBits = new Uint32Array(1), angleFloat = new Float32Array(angleBits.buffer);
  const nextAngle = () => {
    angleBits[0] = angles.next();
    return angleFloat[0];
  };
  for (let n = 0; n < cases; n++) {
    const A = new Transform(random.fill(a));
    const B = new Transform(random.fill(b));

    d.multiply.add(A.multiply(B).toArray());
    d.multiplyInv.add(B.premultiply(A).toArray());

    random.fill(v);
    d.multiplyVector.add(A.applyVector(v));

    d.inverse.add(rigidInverse(matrix3d._core(), a));
    // The inverse users get: of A here, of a rotation and of a drifted one
    // in the rotations' sample.
    addInverse(matrix3d, d.inverseTransform, A);

    // The rotation import reads B's first nine floats as three rows.
    let m = Transform.fromRotationMatrix(b.subarray(0, 9));
    d.fromRotation.add(m.toArray());
    // matrix3DTranslationSet(m, A[0][0], A[1][1], A[2][2], n % 3)
    m = n % 3 === 1 ? Transform.translation(a[0], a[5], a[10]) : m.withTranslation(a[0], a[5], a[10]);
    d.translationSet.add(m.toArray());

    recentA.set(a, 16 * (n % kArrayMax));
    recentB.set(b, 16 * (n % kArrayMax));
    if (n % 10 === 0) {
      const count = Math.floor(n / 10) % kArrayMax;
      const input = arrayRandom.fill(arrayIn.subarray(0, 4 * count));
      d.multiplyPoints.add(applyPoints(A, input.subarray(0, 3 * count)));
      d.multiplyDirs.add(applyDirections(A, input.subarray(0, 3 * count)));
      d.multiplyVectors.add(applyVectors(A, input, input));  // in place
      const matrices = n < 400 ? 0 : count;
      d.multiplyMany.add(composeMany(recentA.subarray(0, 16 * matrices), recentB.subarray(0, 16 * matrices)));
      d.multiplyEach.add(composeMany(B, recentA.subarray(0, 16 * matrices)));
      addFarPoints(matrix3d, d, farRandom, a, count);
    }

    const step = Math.fround(n - cases / 2);
    for (const x of [nextAngle(), Math.fround(15 * step), Math.fround(Math.fround(0.00731) * step)]) {
      d.sinCos.add(matrix3d.sinCos(x));
      d.sinCosRadians.add(matrix3d.sinCosRadians(x));
    }
    nextAngle();  // the inverse functions' second argument (their line is not computed here)

    if (n % 4 === 0) {  // the rotations: a sample of the corpus
      // The axis from A where it is a valid one, else a fixed one.
      const axis = [within(a[4], 1e30), within(a[5], 1e30), within(a[6], 1e30)];
      if (axis[0] === 0 && axis[1] === 0 && axis[2] === 0) axis[2] = -1.5;
      // Mode n % 3: 1 starts from the identity, else B's translation stays.
      const fresh = n % 3 === 1;
      m = fresh ? Transform.fromAxisAngle(axis, a[8]) : B.withAxisAngle(axis, a[8]);
      d.rotationSet.add(m.toArray());
      const turned = [axis[1], axis[2], axis[0]];
      m = fresh ? Transform.fromAxisAngleRadians(turned, a[9]) : m.withAxisAngleRadians(turned, a[9]);
      d.rotationSetRad.add(m.toArray());
      let w = within(b[0], 1e30);
      if (w === 0 && within(b[1], 1e30) === 0) w = 0.5;
      const q = [w, within(b[1], 1e30), within(b[2], 1e30), within(b[3], 1e30)];
      m = fresh ? Transform.fromQuaternion(...q) : m.withQuaternion(...q);
      d.quaternionSet.add(m.toArray());
      d.quaternionGet.add(m.asQuaternion());
      d.quaternionGet.add(A.asQuaternion());  // any block: NaNs and all
      const sequence = kSequences[Math.floor(n / 4) % 24];
      const angles = [a[10], Math.floor(n / 4) % 5 === 0 ? 90 : a[11], a[12]];
      m = fresh ? Transform.fromEuler(sequence, angles) : m.withEuler(sequence, angles);
      d.eulerSet.add(m.toArray());
      addInverse(matrix3d, d.inverseTransform, m);
      d.eulerGet.add(m.asEuler(sequence));
      d.eulerGet.add(B.asEuler(sequence));
      try {
        d.interpolate.add(A.interpolate(B, b[15]).toArray());
      } catch (error) {
        // The package refuses a fraction that is not finite; the native
        // program's plain call maps it to NaNs, taken from that C function.
        if (!(error instanceof matrix3d.Matrix3DError) || Number.isFinite(b[15])) throw error;
        d.interpolate.add(plainInterpolate(matrix3d._core(), a, b, b[15]));
      }
      // A rotation perturbed by less than 2^-8 per entry: det stays positive.
      const e = Transform.fromEuler(sequence, within(a[13], 1e6), within(a[14], 1e6), within(a[15], 1e6)).toArray();
      for (let i = 0; i < 3; i++) {
        for (let j = 0; j < 3; j++) e[4 * i + j] = Math.fround(e[4 * i + j] + Math.fround(within(b[4 * i + j], 1) * 2 ** -10));
      }
      const drifted = new Transform(e);
      addInverse(matrix3d, d.inverseTransform, drifted);
      d.orthonormalize.add(drifted.orthonormalize().toArray());
    }

    if (n % 20 === 0) {
      const text = A.toText({ exact: false });
      d.fileWrite.addText(text);
      d.fileRead.add(Transform.fromText(text).toArray());
      const exact = A.toText();
      d.fileWriteExact.addText(exact);
      d.fileReadExact.add(Transform.fromText(exact).toArray());
    }
  }
  const lines = [`${"operation".padEnd(16)} ${"raw".padEnd(16)} every-NaN-as-one`];
  for (const name of names) lines.push(line(name, d[name]));
  return lines.join("\n");
}
